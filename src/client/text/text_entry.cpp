#include "client/text/text_entry.hpp"

#include <optional>

#include "base/utf8.hpp"
#include "client/text/amount.hpp"

namespace dm::client {

namespace {

struct Decoded {
  char32_t c;
  std::size_t size;
};

// The character at `at`; a byte that starts no well-formed character stands alone.
Decoded decode_at(std::string_view s, std::size_t at) {
  const auto b0 = static_cast<std::uint8_t>(s[at]);
  if (b0 < 0x80) return {b0, 1};
  std::size_t n = 0;
  char32_t c = 0;
  char32_t least = 0;
  if (b0 >= 0xc2 && b0 <= 0xdf) {
    n = 2, c = b0 & 0x1fu, least = 0x80;
  } else if (b0 >= 0xe0 && b0 <= 0xef) {
    n = 3, c = b0 & 0x0fu, least = 0x800;
  } else if (b0 >= 0xf0 && b0 <= 0xf4) {
    n = 4, c = b0 & 0x07u, least = 0x10000;
  } else {
    return {0xfffd, 1};
  }
  if (at + n > s.size()) return {0xfffd, 1};
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<std::uint8_t>(s[at + i]);
    if ((b & 0xc0) != 0x80) return {0xfffd, 1};
    c = (c << 6) | (b & 0x3fu);
  }
  if (c < least || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return {0xfffd, 1};
  return {c, n};
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = 0;  // past the last character that is not white space
  bool seen = false;
  for (std::size_t at = 0; at < text.size();) {
    const Decoded d = decode_at(text, at);
    if (!base::is_white_space(d.c)) {
      if (!seen) begin = at;
      seen = true;
      end = at + d.size;
    }
    at += d.size;
  }
  return seen ? text.substr(begin, end - begin) : std::string_view{};
}

std::uint64_t count_characters(std::string_view text) {
  std::uint64_t n = 0;
  for (std::size_t at = 0; at < text.size(); at += decode_at(text, at).size) ++n;
  return n;
}

}  // namespace dm::client
