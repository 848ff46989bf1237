/*
 * Applies a frame's keys and click to the caller's LoginInputs in place, with the focus flag
 * picking the field that each edit lands in.
 */
#include "client/login/login_form_input.hpp"

#include "client/input/frame_input.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

void set_login_message(LoginInputs& inputs, std::string text) {
  inputs.message = std::move(text);
  // The caret is set back by hand because it is kept apart from the text, and would otherwise
  // point past the end of the emptied field.
  protocol::wipe_text(inputs.password_field.text);
  inputs.password_field.caret = 0;
  inputs.focus = !inputs.name_field.text.empty();
}

std::optional<Credentials> handle_login_input(LoginInputs& inputs, std::span<const std::uint32_t> keys,
                                              const LoginLayout& layout, bool left_pressed, float x, float y) {
  for (const std::uint32_t key : keys) {
    if (key == KEY_SUBMIT) {
      // A refused submit does not stop the loop: later keys of the same frame still edit, now in
      // the field at fault.
      if (auto credentials = check_login_form(inputs)) return credentials;
    } else if (key == KEY_CANCEL) {
      // Nothing to cancel on this screen.
    } else if (key == KEY_SWITCH) {
      inputs.focus = !inputs.focus;
    } else {
      edit_text_input(inputs.focus ? inputs.password_field : inputs.name_field, key);
    }
  }
  // The click comes last, so it acts on the text those keys left.
  if (left_pressed) return run_login_form(layout, inputs, x, y);
  return std::nullopt;
}

}  // namespace dm::client
