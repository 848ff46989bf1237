#pragma once
// A line of text the player types into, and the login form: its two fields,
// the rules a name and a password must pass, and a click on the form.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shapes/list.hpp"

namespace dm::client {

using CharFilter = bool (*)(char32_t);

// "_", "0".."9", "A".."Z", "a".."z" (ASCII only).
bool name_char_ok(char32_t c);
// Anything but the control characters below 32 and 127..159.
bool printable_char_ok(char32_t c);
// '0' to '9'.
bool digit_char_ok(char32_t c);
// Printable ASCII, 0x20 to 0x7E.
bool ascii_char_ok(char32_t c);

struct TextInput {
  std::string text;  // UTF-8
  CharFilter filter = printable_char_ok;
  std::uint64_t caret = 0;  // characters before the caret
  std::uint64_t limit = 0;  // most characters the text may hold
  std::uint8_t flag = 0;    // a number field: the program wrote the number, which typing replaces
};

// Applies one typed key: a character (below 0x110000) or an edit key.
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
  LoginInputs(LoginInputs&& other) noexcept = default;
  LoginInputs& operator=(LoginInputs&& other) noexcept;
  ~LoginInputs();  // wipes the password
};

struct Credentials {
  std::string name;
  std::string password;

  Credentials() = default;
  Credentials(const Credentials&) = delete;
  Credentials& operator=(const Credentials&) = delete;
  Credentials(Credentials&& other) noexcept = default;
  Credentials& operator=(Credentials&& other) noexcept;
  ~Credentials();  // wipes the password
};

// The most characters of each field.
inline constexpr std::uint64_t NAME_LIMIT = 12;
inline constexpr std::uint64_t PASSWORD_LIMIT = 64;

// The name typed through the name field's filter and limit; the focus on the
// password field when some of it remains.
LoginInputs new_login_inputs(std::string_view name);

// The credentials when both fields pass; otherwise the refusal goes into the
// message and the focus onto the field at fault.
std::optional<Credentials> check_login_form(LoginInputs& inputs);

// As many "*" as the text has characters.
std::string mask_password(std::string_view text);

// The login screen's rectangles, in logical units.
struct LoginLayout {
  shapes::Rect panel;
  shapes::Rect name_field;
  shapes::Rect password_field;
  shapes::Rect button;
  shapes::Rect progress_bar;
};

// A click at (x, y): into a field it moves that field's caret and focus; on
// the button it checks the form.
std::optional<Credentials> run_login_form(const LoginLayout& layout, LoginInputs& inputs, float x, float y);

}  // namespace dm::client
