/*
 * Holds the login form's state and rules: typed keys edit its two fields, and a check turns them
 * into credentials or a refusal. A remembered name is replayed through the same key handler as
 * live typing, so it meets the same filter and limit. Carets count characters, and byte_offset
 * converts them to positions in the UTF-8 text. The form and the credentials each hold their own
 * copy of the password and overwrite it on destruction.
 */
#include "client/text_input/text_input.hpp"

#include <sodium.h>

#include "protocol/login_refusal.hpp"

namespace dm::client {

namespace {

// The edit keys start just above the last Unicode code point, 0x10FFFF, so one 32-bit value can
// carry either a character or an edit key.
constexpr std::uint32_t KEY_BACKSPACE = 0x110000, KEY_DELETE = 0x110001, KEY_LEFT = 0x110002,
                        KEY_RIGHT = 0x110003, KEY_HOME = 0x110004, KEY_END = 0x110005;

constexpr std::uint64_t NAME_LIMIT = 12;
constexpr std::uint64_t PASSWORD_LIMIT = 64;

// Bytes after the first in a UTF-8 character have the form 10xxxxxx: é is C3 A9, and A9 & C0 = 80.
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte offset of the character at position `index` (the end when past it).
std::size_t byte_offset(std::string_view text, std::uint64_t index) {
  // Each turn takes a lead byte and then its continuation bytes, so the offset never lands inside
  // a character.
  std::size_t at = 0;
  for (std::uint64_t n = 0; n < index && at < text.size(); ++n) {
    ++at;
    while (at < text.size() && is_continuation(text[at])) ++at;
  }
  return at;
}

// The caller must keep surrogates out, as they would be encoded like any other value here. U+00E9
// takes the two-byte branch: E9 >> 6 = 3 gives C3, and E9 & 3F = 29 gives A9.
std::string encode_utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

void wipe(std::string& text) {
  // Growing to the full capacity first brings bytes left over from a longer, earlier text into
  // reach. It does not reallocate, and sodium_memzero is a write the compiler may not drop, unlike
  // a plain fill before destruction.
  text.resize(text.capacity());
  sodium_memzero(text.data(), text.size());
  text.clear();
}

}  // namespace

bool name_char_ok(char32_t c) {
  return c == U'_' || (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

bool printable_char_ok(char32_t c) { return !(c < 32 || (c >= 127 && c <= 159)); }

std::uint64_t character_count(std::string_view text) {
  std::uint64_t count = 0;
  for (char c : text)
    if (!is_continuation(c)) ++count;
  return count;
}

void edit_text_input(TextInput& field, std::uint32_t key) {
  const std::uint64_t count = character_count(field.text);
  // Everything below relies on the caret being at most the character count.
  if (field.caret > count) field.caret = count;
  if (key < 0x110000) {
    const auto c = static_cast<char32_t>(key);
    // The field's filter must be set, as it is called for each printable character. A full field
    // ignores the key without moving the caret.
    if (!printable_char_ok(c) || (c >= 0xD800 && c <= 0xDFFF) || !field.filter(c) || count >= field.limit) return;
    field.text.insert(byte_offset(field.text, field.caret), encode_utf8(c));
    field.caret += 1;
    return;
  }
  switch (key) {
    case KEY_BACKSPACE:
      if (field.caret > 0) {
        field.caret -= 1;
        const std::size_t from = byte_offset(field.text, field.caret);
        field.text.erase(from, byte_offset(field.text, field.caret + 1) - from);
      }
      break;
    case KEY_DELETE:
      if (field.caret < count) {
        const std::size_t from = byte_offset(field.text, field.caret);
        field.text.erase(from, byte_offset(field.text, field.caret + 1) - from);
      }
      break;
    case KEY_LEFT:
      if (field.caret > 0) field.caret -= 1;
      break;
    case KEY_RIGHT:
      if (field.caret < count) field.caret += 1;
      break;
    case KEY_HOME: field.caret = 0; break;
    case KEY_END: field.caret = count; break;
    default: break;  // submit, cancel, switch and space change no field
  }
}

LoginInputs::~LoginInputs() { wipe(password_field.text); }
Credentials::~Credentials() { wipe(password); }

LoginInputs new_login_inputs(std::string_view name) {
  LoginInputs inputs;
  inputs.name_field = TextInput{{}, name_char_ok, 0, NAME_LIMIT};
  inputs.password_field = TextInput{{}, printable_char_ok, 0, PASSWORD_LIMIT};
  for (std::size_t at = 0; at < name.size();) {
    // Bytes that are no valid character are refused like any other.
    const auto b = static_cast<unsigned char>(name[at]);
    // The lead byte gives the character's length, so a well-formed multi-byte one is stepped over
    // whole: "Aé7" fills the field with "A7".
    std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    if (at + length > name.size()) length = name.size() - at;
    if (length == 1) edit_text_input(inputs.name_field, b < 0x80 ? b : 0xFFFD);
    at += length;
  }
  // True puts the focus on the password field, so a name of which nothing passed the filter leaves
  // it on the name.
  inputs.focus = !inputs.name_field.text.empty();
  return inputs;
}

std::optional<Credentials> check_login_form(LoginInputs& inputs) {
  const std::string& name = inputs.name_field.text;
  // The size counts bytes, but the filter admits only ASCII, so for a name that passes, bytes and
  // characters are the same.
  const bool name_ok = !name.empty() && name.size() <= NAME_LIMIT &&
                       [&] {
                         for (char c : name)
                           if (!name_char_ok(static_cast<unsigned char>(c))) return false;
                         return true;
                       }();
  if (!name_ok) {
    inputs.message = protocol::text(protocol::LoginRefusal{protocol::LoginRefusal::BadUsername{}});
    // The name is checked first, so with both fields wrong the player is sent to the name and sees
    // only its refusal.
    inputs.focus = false;
    return std::nullopt;
  }
  const std::uint64_t password_length = character_count(inputs.password_field.text);
  if (password_length < 1 || password_length > PASSWORD_LIMIT) {
    inputs.message = protocol::text(protocol::LoginRefusal{protocol::LoginRefusal::BadPassword{}});
    inputs.focus = true;
    return std::nullopt;
  }
  // A refusal from an earlier try is cleared only once both fields pass.
  inputs.message.reset();
  Credentials credentials;
  credentials.name = name;
  // A copy: the field keeps its text.
  credentials.password = inputs.password_field.text;
  return credentials;
}

}  // namespace dm::client
