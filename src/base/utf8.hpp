#pragma once
// UTF-8 encoding of one code point, and the one decoder every module reads
// text through. Well-formed means the shortest form of a Unicode scalar
// value: overlong forms, surrogates and code points past U+10FFFF are not.
// The strict form refuses a text that is not well-formed; the lossy form
// puts U+FFFD in place of each maximal ill-formed subpart (the longest
// start of a well-formed sequence, or else one byte), as Unicode recommends.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dm::base {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Unicode White_Space: what every text is trimmed of and split at.
constexpr bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Appends `c` as one to four bytes; callers pass code points they have checked.
inline void append_utf8(std::string& out, char32_t c) {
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
}

// One step of the decoder: the sequence that starts at a byte.
struct Utf8Step {
  char32_t code = REPLACEMENT_CHARACTER;  // U+FFFD when not well-formed
  std::size_t length = 1;                 // bytes taken: the sequence, or its maximal ill-formed subpart
  bool well_formed = false;
};

// Decodes the sequence at `at` (which must be below `text.size()`).
constexpr Utf8Step utf8_step(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = 0;
  char32_t code = 0;
  // The second byte's range is narrowed where it would give an overlong
  // form (E0, F0), a surrogate (ED) or a code point past U+10FFFF (F4).
  std::uint8_t low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};  // a continuation byte, C0, C1 or F5..FF starts nothing
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (at + k >= text.size()) return {REPLACEMENT_CHARACTER, k, false};
    const std::uint8_t next = byte(at + k);
    if (next < low || next > high) return {REPLACEMENT_CHARACTER, k, false};
    code = (code << 6) | (next & 0x3Fu);
    low = 0x80, high = 0xBF;
  }
  return {code, length, true};
}

// Lossy: the character at `at`, or U+FFFD for the ill-formed subpart there;
// `at` moves past what was read.
constexpr char32_t next_utf8_lossy(std::string_view text, std::size_t& at) {
  const Utf8Step step = utf8_step(text, at);
  at += step.length;
  return step.code;
}

// Strict: whether the whole text is well-formed.
[[nodiscard]] bool is_valid_utf8(std::string_view text);

// Strict: the text's characters, or nothing when it is not well-formed.
[[nodiscard]] std::optional<std::u32string> decode_utf8(std::string_view text);

// Lossy: the text's characters, U+FFFD for each ill-formed subpart.
[[nodiscard]] std::u32string decode_utf8_lossy(std::string_view text);

// Lossy: the text made well-formed, U+FFFD for each ill-formed subpart.
[[nodiscard]] std::string to_valid_utf8(std::string_view text);

}  // namespace dm::base
