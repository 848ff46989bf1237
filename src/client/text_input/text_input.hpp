#pragma once
// A line of text the player types into, and the login form's two fields
// with the rules a name and a password must pass.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dm::client {

using CharFilter = bool (*)(char32_t);

// "_", "0".."9", "A".."Z", "a".."z".
bool name_char_ok(char32_t c);
// Anything but the control characters below 32 and 127..159.
bool printable_char_ok(char32_t c);

struct TextInput {
  std::string text;  // UTF-8
  CharFilter filter = printable_char_ok;
  std::uint64_t caret = 0;  // characters before the caret
  std::uint64_t limit = 0;  // most characters the text may hold
};

// Applies one typed key (a character, or an edit key above 0x10FFFF).
void edit_text_input(TextInput& field, std::uint32_t key);

// Number of characters (Unicode scalar values) of a UTF-8 text.
std::uint64_t character_count(std::string_view text);

struct LoginInputs {
  TextInput name_field;
  TextInput password_field;
  std::optional<std::string> message;
  bool focus = false;  // false: the name field has the focus

  LoginInputs() = default;
  LoginInputs(const LoginInputs&) = delete;
  LoginInputs& operator=(const LoginInputs&) = delete;
  LoginInputs(LoginInputs&&) noexcept = default;
  LoginInputs& operator=(LoginInputs&&) noexcept = default;
  ~LoginInputs();  // wipes the password
};

struct Credentials {
  std::string name;
  std::string password;

  Credentials() = default;
  Credentials(const Credentials&) = delete;
  Credentials& operator=(const Credentials&) = delete;
  Credentials(Credentials&&) noexcept = default;
  Credentials& operator=(Credentials&&) noexcept = default;
  ~Credentials();  // wipes the password
};

// The name typed through the field's filter and limit; the focus on the
// password field when a name remains.
LoginInputs new_login_inputs(std::string_view name);

// The credentials when both fields pass; otherwise the refusal goes into the
// message and the focus onto the faulty field.
std::optional<Credentials> check_login_form(LoginInputs& inputs);

}  // namespace dm::client
