#pragma once
// One frame of the login screen as far as the form and the drawing go: the
// form takes the frame's keys and click only while it is live, then the
// whole screen is drawn.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "client/login/login_draw.hpp"
#include "client/login/login_form_input.hpp"
#include "client/login/login_form.hpp"

namespace dm::client {

struct LoginFrameFacts {
  LoginDisplay display;                        // Ready leaves the form live
  std::optional<std::uint32_t> players_online;
  std::string_view server;                     // the options' server address
  std::span<const std::uint32_t> keys;         // the frame's typed keys
  float pointer_x = 0, pointer_y = 0;          // logical units
  bool left_pressed = false;
};

// The credentials when the player submitted a passing form this frame.
std::optional<Credentials> run_login_screen(LoginInputs& inputs, const LoginFrameFacts& facts);

}  // namespace dm::client
