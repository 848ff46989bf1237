/*
 * Holds two character filters to the edges of their ranges: '0' to '9' for digits, space to '~'
 * for printable ASCII, with the neighbours just outside refused.
 */
#include "client/text/line_edit.hpp"

#include <gtest/gtest.h>

namespace dm::client {
namespace {

TEST(CharFilters, DigitsAndPrintableAscii) {
  for (char32_t c : {U'0', U'9'}) EXPECT_TRUE(digit_char_ok(c));
  for (char32_t c : {U'/', U':', U'a', U' '}) EXPECT_FALSE(digit_char_ok(c));
  for (char32_t c : {U' ', U'~', U'a'}) EXPECT_TRUE(ascii_char_ok(c));
  for (char32_t c : {char32_t{0x1F}, char32_t{0x7F}, U'é'}) EXPECT_FALSE(ascii_char_ok(c));
}

}  // namespace
}  // namespace dm::client
