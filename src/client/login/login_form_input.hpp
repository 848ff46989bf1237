#pragma once
// What the login frame does with the form: the frame's typed keys and click
// while the form is live, and the message line it sets.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "client/login/login_form.hpp"

namespace dm::client {

// Puts a text in the message line; the password is emptied and the focus
// goes to the password when a name is typed, else to the name.
void set_login_message(LoginInputs& inputs, std::string text);

// The frame's keys in order (submit checks the form, switch moves the focus,
// the rest edit the focused field), then the click when the left button went
// down. Credentials from a submit end the frame's handling at once.
std::optional<Credentials> handle_login_input(LoginInputs& inputs, std::span<const std::uint32_t> keys,
                                              const LoginLayout& layout, bool left_pressed, float x, float y);

}  // namespace dm::client
