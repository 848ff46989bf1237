/*
 * Maps case by taking UTF-8 into ICU's UTF-16 strings, mapping there and converting back. The root
 * locale is named in each call, so the results do not change with the player's system language.
 */
#include "client/text/case_mapping.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace dm::client {

namespace {

std::string to_utf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

icu::UnicodeString from_utf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

}  // namespace

std::string to_upper_case(std::string_view text) {
  icu::UnicodeString s = from_utf8(text);
  return to_utf8(s.toUpper(icu::Locale::getRoot()));
}

std::string to_lower_case(std::string_view text) {
  icu::UnicodeString s = from_utf8(text);
  return to_utf8(s.toLower(icu::Locale::getRoot()));
}

std::u32string upper_case_of(char32_t c) {
  icu::UnicodeString s(static_cast<UChar32>(c));
  s.toUpper(icu::Locale::getRoot());
  std::u32string out;
  // Steps by whole characters, not UTF-16 units: one above U+FFFF takes two units, and char32At
  // joins them into a single code point.
  for (std::int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) out += static_cast<char32_t>(s.char32At(i));
  return out;
}

}  // namespace dm::client
