#pragma once
// The login form: its two fields, the rules a name and a password must pass,
// and a click on the form.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/text/line_edit.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The form's message line, read as an optional text. Every setting gives it
// a mark no other setting in the process has, so that a frame knows a
// changed text without reading it, however long it is.
class MessageLine {
 public:
  MessageLine() = default;
  MessageLine(const MessageLine&) = default;
  MessageLine& operator=(const MessageLine&) = default;
  // The mark goes with the text; what is left behind is another text.
  MessageLine(MessageLine&& other) noexcept;
  MessageLine& operator=(MessageLine&& other) noexcept;
  ~MessageLine() = default;

  MessageLine& operator=(std::string text);
  void reset();

  bool has_value() const { return text_.has_value(); }
  explicit operator bool() const { return text_.has_value(); }
  const std::string& operator*() const { return *text_; }
  const std::string* operator->() const { return &*text_; }
  operator const std::optional<std::string>&() const { return text_; }
  std::uint64_t mark() const { return mark_; }

  friend bool operator==(const MessageLine& line, const std::optional<std::string>& text) { return line.text_ == text; }
  template <class T>
  friend bool operator==(const MessageLine& line, const T& text) {
    return line.text_ == text;
  }

 private:
  static std::uint64_t next_mark();

  std::optional<std::string> text_;
  std::uint64_t mark_ = next_mark();
};

struct LoginInputs {
  TextInput name_field;
  TextInput password_field;
  MessageLine message;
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

// The credentials when both fields pass, the password field then holding
// only its stars; otherwise the refusal goes into the message and the focus
// onto the field at fault.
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
