/*
 * Feeds the form first and draws second, so the picture shows what this frame's keys and click did
 * to the inputs.
 */
#include "client/login/login_screen.hpp"

#include "shapes/frame.hpp"

namespace dm::client {

std::optional<Credentials> run_login_screen(LoginInputs& inputs, const LoginFrameFacts& facts) {
  std::optional<Credentials> credentials;
  // In any other state the frame's keys and click are dropped.
  if (facts.display.state == LoginDisplay::State::Ready)
    credentials = handle_login_input(inputs, facts.keys, login_layout(shapes::current_view().logical_width(),
                                                                      shapes::current_view().logical_height()),
                                     facts.left_pressed, facts.pointer_x, facts.pointer_y);
  // Drawn even when credentials were found, by then with the password starred.
  draw_login_screen({facts.display, &inputs, facts.players_online, facts.server, facts.pointer_x, facts.pointer_y});
  return credentials;
}

}  // namespace dm::client
