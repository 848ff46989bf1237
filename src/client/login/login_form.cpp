/*
 * Handles the login form's data: clicks move the caret and focus or submit, and a submit checks
 * the name and then the password before handing out credentials. Refusals are written to the
 * message line, whose mark changes with each new content so that the drawing can tell messages
 * apart without comparing text. Passwords are wiped whenever their holder is overwritten or
 * destroyed.
 */
#include "client/login/login_form.hpp"

#include <algorithm>
#include <atomic>

#include "client/art/text.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/caret.hpp"
#include "protocol/messages/client_message.hpp"
#include "protocol/messages/login_refusal.hpp"

namespace dm::client {

using protocol::wipe_text;

namespace {

// A click into a field's text box: the caret goes where the click points.
void place_caret(TextInput& field, const shapes::Rect& rect, std::string_view shown, float x) {
  // The text area is inset by 10 on both sides; the clamp stops a narrow field from getting a
  // negative width.
  const shapes::Rect box{rect.x + 10, rect.y, std::max(rect.w - 20, 0.0f), rect.h};
  const TextStyle style{{}, 16, false};
  // The index is found in the shown text but bounded by the real text's character count.
  field.caret = std::min(character_count(field.text), caret_index_at(box, style, shown, field.caret, x));
}

}  // namespace

MessageLine::MessageLine(MessageLine&& other) noexcept : text_(std::move(other.text_)), mark_(other.mark_) {
  // The content left behind has changed, so the source needs a fresh mark; keeping the old one
  // would let two lines share a mark.
  other.mark_ = next_mark();
}

MessageLine& MessageLine::operator=(MessageLine&& other) noexcept {
  // Without this test a self-move would give the line a new mark and might lose its text.
  if (this != &other) {
    text_ = std::move(other.text_);
    mark_ = other.mark_;
    other.mark_ = next_mark();
  }
  return *this;
}

MessageLine& MessageLine::operator=(std::string text) {
  text_ = std::move(text);
  // Assigning the same text again still counts as a new message.
  mark_ = next_mark();
  return *this;
}

void MessageLine::reset() {
  text_.reset();
  mark_ = next_mark();
}

std::uint64_t MessageLine::next_mark() {
  static std::atomic<std::uint64_t> marks{0};
  // Relaxed order is enough because only the uniqueness of the number matters, also across
  // threads.
  return marks.fetch_add(1, std::memory_order_relaxed);
}

LoginInputs& LoginInputs::operator=(LoginInputs&& other) noexcept {
  if (this != &other) {
    // The old password is wiped before the move, which could otherwise release its buffer with the
    // characters still in it.
    wipe_text(password_field.text);
    name_field = std::move(other.name_field);
    password_field = std::move(other.password_field);
    message = std::move(other.message);
    focus = other.focus;
  }
  return *this;
}

LoginInputs::~LoginInputs() { wipe_text(password_field.text); }

Credentials& Credentials::operator=(Credentials&& other) noexcept {
  if (this != &other) {
    wipe_text(password);
    name = std::move(other.name);
    password = std::move(other.password);
  }
  return *this;
}

Credentials::~Credentials() { wipe_text(password); }

LoginInputs new_login_inputs(std::string_view name) {
  LoginInputs inputs;
  inputs.name_field = TextInput{{}, name_char_ok, 0, NAME_LIMIT};
  inputs.password_field = TextInput{{}, printable_char_ok, 0, PASSWORD_LIMIT};
  // Room for the longest password up front, so typing never leaves a copy
  // behind in a buffer given up by a reallocation.
  inputs.password_field.text.reserve(PASSWORD_LIMIT * 4);
  // The remembered name goes in through the same editing call as typed characters, one code point
  // at a time, under the field's filter and limit.
  for (std::size_t at = 0; at < name.size();) edit_text_input(inputs.name_field, next_code_point(name, at));
  // With a name filled in, the focus starts on the password.
  inputs.focus = !inputs.name_field.text.empty();
  return inputs;
}

std::optional<Credentials> check_login_form(LoginInputs& inputs) {
  const std::string& name = inputs.name_field.text;
  // The size counts bytes, and the name must pass the character test byte by byte.
  const bool name_ok = !name.empty() && name.size() <= NAME_LIMIT &&
                       std::all_of(name.begin(), name.end(),
                                   [](char c) { return name_char_ok(static_cast<unsigned char>(c)); });
  if (!name_ok) {
    inputs.message = protocol::text(protocol::LoginRefusal{protocol::LoginRefusal::BadUsername{}});
    inputs.focus = false;
    return std::nullopt;
  }
  // The password is measured in characters, not bytes, so a multi-byte character counts once.
  const std::uint64_t length = character_count(inputs.password_field.text);
  if (length < 1 || length > PASSWORD_LIMIT) {
    inputs.message = protocol::text(protocol::LoginRefusal{protocol::LoginRefusal::BadPassword{}});
    inputs.focus = true;
    return std::nullopt;
  }
  inputs.message.reset();
  Credentials credentials;
  credentials.name = name;
  // The field's own buffer goes on whole, so no copy is made; the form keeps
  // only what it shows: as many stars, in room of its own, the caret where it was.
  std::string shown = mask_password(inputs.password_field.text);
  credentials.password = std::move(inputs.password_field.text);
  // A moved-from string has unspecified content, so it is wiped before the stars replace it.
  wipe_text(inputs.password_field.text);
  inputs.password_field.text = std::move(shown);
  // The stars arrived with a buffer of their own, so the room for typing has to be reserved again.
  inputs.password_field.text.reserve(PASSWORD_LIMIT * 4);
  return credentials;
}

std::string mask_password(std::string_view text) { return std::string(character_count(text), '*'); }

std::optional<Credentials> run_login_form(const LoginLayout& layout, LoginInputs& inputs, float x, float y) {
  if (point_in_rect(layout.name_field, x, y)) {
    place_caret(inputs.name_field, layout.name_field, inputs.name_field.text, x);
    inputs.focus = false;
    return std::nullopt;
  }
  if (point_in_rect(layout.password_field, x, y)) {
    std::string masked = mask_password(inputs.password_field.text);
    // The click is measured against the stars, since those are what is drawn; the plain text has
    // other widths.
    place_caret(inputs.password_field, layout.password_field, masked, x);
    inputs.focus = true;
    return std::nullopt;
  }
  if (point_in_rect(layout.button, x, y)) return check_login_form(inputs);
  // A click elsewhere leaves focus, carets and message as they are.
  return std::nullopt;
}

}  // namespace dm::client
