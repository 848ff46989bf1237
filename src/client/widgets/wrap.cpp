#include "client/widgets/wrap.hpp"

#include "base/utf8.hpp"
#include "client/art/text.hpp"

namespace dm::client {

namespace {

using base::append_utf8;

// The upper-case form of the scripts the game's texts use: Latin (with its
// extensions A and B's common letters), Greek, Cyrillic, Armenian and the
// full-width Latin letters; other characters are their own upper case.
std::u32string upper_case(char32_t c) {
  if (c >= U'a' && c <= U'z') return {static_cast<char32_t>(c - 32)};
  switch (c) {
    case U'\u00DF': return U"SS";
    case U'\u00B5': return U"\u039C";
    case U'\u00FF': return U"\u0178";
    case U'\u0131': return U"I";
    case U'\u0149': return U"\u02BCN";
    case U'\u017F': return U"S";
    case U'\u01F0': return U"J\u030C";
    case U'\u0390': return U"\u0399\u0308\u0301";
    case U'\u03B0': return U"\u03A5\u0308\u0301";
    case U'\u03C2': return U"\u03A3";
    case U'\u03AC': return U"\u0386";
    case U'\u03CC': return U"\u038C";
    case U'\u0587': return U"\u0535\u0552";
    case U'\uFB00': return U"FF";
    case U'\uFB01': return U"FI";
    case U'\uFB02': return U"FL";
    default: break;
  }
  if ((c >= U'\u00E0' && c <= U'\u00FE' && c != U'\u00F7') || (c >= U'\u03B1' && c <= U'\u03CB') ||
      (c >= U'\u0430' && c <= U'\u044F'))
    return {static_cast<char32_t>(c - 32)};
  if (c >= U'\u03AD' && c <= U'\u03AF') return {static_cast<char32_t>(c - 37)};
  if (c >= U'\u03CD' && c <= U'\u03CE') return {static_cast<char32_t>(c - 63)};
  if (c >= U'\u0450' && c <= U'\u045F') return {static_cast<char32_t>(c - 80)};
  if (c >= U'\u0561' && c <= U'\u0586') return {static_cast<char32_t>(c - 48)};
  if (c >= U'\uFF41' && c <= U'\uFF5A') return {static_cast<char32_t>(c - 32)};
  // Pairs of a capital then its small letter, from an even position.
  const auto small_in_pairs = [c](char32_t from, char32_t to) { return c >= from && c <= to && (c - from) % 2 == 1; };
  if (small_in_pairs(U'\u0100', U'\u0137') || small_in_pairs(U'\u014A', U'\u0177') || small_in_pairs(U'\u0460', U'\u0481') ||
      small_in_pairs(U'\u048A', U'\u04BF') || small_in_pairs(U'\u04D0', U'\u052F') || small_in_pairs(U'\u1E00', U'\u1E95') ||
      small_in_pairs(U'\u1EA0', U'\u1EFF') || small_in_pairs(U'\u01DE', U'\u01EF') || small_in_pairs(U'\u01F8', U'\u021F'))
    return {static_cast<char32_t>(c - 1)};
  // The same, from an odd position.
  if (small_in_pairs(U'\u0139', U'\u0148') || small_in_pairs(U'\u0179', U'\u017E') || small_in_pairs(U'\u04C1', U'\u04CE') ||
      small_in_pairs(U'\u01CD', U'\u01DC'))
    return {static_cast<char32_t>(c - 1)};
  if (c == U'\u04CF') return {U'\u04C0'};
  return {c};
}

}  // namespace

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::vector<std::string> wrap_text(std::string_view text, std::uint16_t size, bool bold, float max_width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t word_start = at;
    std::size_t next = at;
    if (is_white_space(next_code_point(text, next))) {
      at = next;
      continue;
    }
    std::size_t word_end = next;
    at = next;
    while (at < text.size()) {
      next = at;
      if (is_white_space(next_code_point(text, next))) break;
      at = next;
      word_end = at;
    }
    const std::string_view word = text.substr(word_start, word_end - word_start);
    if (line.empty()) {
      line = word;
      continue;
    }
    std::string candidate = line + " ";
    candidate += word;
    if (text_width(candidate, size, bold) > max_width) {
      lines.push_back(std::move(line));
      line = word;
    } else {
      line = std::move(candidate);
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::string capitalize_first(std::string_view text) {
  if (text.empty()) return {};
  std::size_t at = 0;
  const char32_t first = next_code_point(text, at);
  std::string out;
  if (first == 0xFFFD && text.substr(0, at) != "\xEF\xBF\xBD") {
    out = text.substr(0, at);  // a byte that is no character stays as it was
  } else {
    for (char32_t c : upper_case(first)) append_utf8(out, c);
  }
  out += text.substr(at);
  return out;
}

}  // namespace dm::client
