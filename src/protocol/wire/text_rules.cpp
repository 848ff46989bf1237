/*
 * Checks typed texts and user names before they are sent. Chat-like texts are decoded into code
 * points that remember their byte positions, so that trimming and length limits work on characters
 * while the result is still cut from the original bytes. User names skip the decoding and are
 * compared byte by byte.
 */
#include "protocol/wire/text_rules.hpp"

#include <cstdint>
#include <vector>

#include "base/utf8.hpp"
#include "protocol/wire/codec.hpp"

namespace dm::protocol {

namespace {

struct Char {
  char32_t code;
  std::size_t offset;  // first byte in the text
  std::size_t length;  // bytes
};

// The text as Unicode scalar values; nothing when it is not valid UTF-8.
std::optional<std::vector<Char>> scalar_values(std::string_view text) {
  // The decoding below reads continuation bytes without bounds checks and picks the length from
  // the lead byte alone; both rely on this validation.
  if (!is_valid_utf8(text)) return std::nullopt;
  std::vector<Char> out;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char b = p[i];
    std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    // Each continuation byte adds six bits: 0xC3 0xA9 gives (3 << 6) | 0x29 = 0xE9.
    for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (p[i + k] & 0x3F);
    out.push_back({c, i, len});
    i += len;
  }
  return out;
}

bool is_control(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F); }

// Trims white space at both ends, then checks the length in characters and
// refuses control characters.
std::optional<std::string> check_text(std::string_view text, std::size_t min_chars, std::size_t max_chars) {
  const auto chars = scalar_values(text);
  if (!chars) return std::nullopt;
  std::size_t first = 0, last = chars->size();
  while (first < last && base::is_white_space((*chars)[first].code)) ++first;
  while (last > first && base::is_white_space((*chars)[last - 1].code)) --last;
  const std::size_t count = last - first;
  if (count < min_chars || count > max_chars) return std::nullopt;
  for (std::size_t i = first; i < last; ++i) {
    if (is_control((*chars)[i].code)) return std::nullopt;
  }
  // Reached only with a minimum of 0; without it, last - 1 would index before the first character
  // of an empty text.
  if (count == 0) return std::string();
  const std::size_t begin = (*chars)[first].offset;
  const std::size_t end = (*chars)[last - 1].offset + (*chars)[last - 1].length;
  return std::string(text.substr(begin, end - begin));
}

}  // namespace

std::optional<std::string> check_short_text(std::string_view text) {
  return check_text(text, 1, MAX_SHORT_TEXT_CHARS);
}

std::optional<std::string> check_long_text(std::string_view text) {
  return check_text(text, MIN_LONG_TEXT_CHARS, MAX_LONG_TEXT_CHARS);
}

std::optional<LoginRefusal> check_username(std::string_view name) {
  // The length counts bytes, which equals characters here, as any byte outside ASCII fails the
  // loop below.
  const bool fits = !name.empty() && name.size() <= MAX_USERNAME_LENGTH;
  bool allowed = fits;
  for (const char ch : name) {
    const bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
    allowed = allowed && ok;
  }
  if (allowed) return std::nullopt;
  return LoginRefusal{LoginRefusal::BadUsername{}};
}

}  // namespace dm::protocol
