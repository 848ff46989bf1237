/*
 * Checks typing into a number field that the program filled in. While filled is 1, the first key
 * that has an effect treats the whole text as selected and clears the flag; after that, keys edit
 * at the caret as usual.
 */
#include "client/widgets/prefilled_field.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/input/frame_input.hpp"

namespace dm::client {
namespace {

struct PrefilledCase {
  const char* name;
  std::uint32_t key;
  std::string text;
  std::uint64_t caret;
  std::uint8_t filled;
};

TEST(TypeIntoPrefilled, FirstKeyReplacesTheProgramsNumber) {
  const std::vector<PrefilledCase> cases = {
      {"a digit replaces the text", '5', "5", 1, 0},
      {"a multiplier letter replaces it", 'k', "k", 1, 0},
      {"another letter is ignored", 'x', "1,250", 2, 1},
      {"a named key is ignored", KEY_SUBMIT, "1,250", 2, 1},
      {"backspace empties it", KEY_BACKSPACE, "", 0, 0},
      {"delete empties it", KEY_DELETE, "", 0, 0},
      {"caret left goes to the start", KEY_LEFT, "1,250", 0, 0},
      {"caret right goes to the end", KEY_RIGHT, "1,250", 5, 0},
  };
  for (const PrefilledCase& c : cases) {
    // The caret starts at 2, inside the text, so jumps to 0 and 5 differ from a single step.
    MarketTextField field{"1,250", 2, 1};
    type_into_prefilled(field, c.key);
    EXPECT_EQ(field.text, c.text) << c.name;
    EXPECT_EQ(field.caret, c.caret) << c.name;
    EXPECT_EQ(field.filled, c.filled) << c.name;
  }
  MarketTextField typed{"12", 2, 0};
  // The x is ignored, 5 gives "125", left moves the caret to 2, and backspace removes the 2.
  for (const std::uint32_t key : {std::uint32_t{'x'}, std::uint32_t{'5'}, KEY_LEFT, KEY_BACKSPACE})
    type_into_prefilled(typed, key);
  EXPECT_EQ(typed.text, "15");
  EXPECT_EQ(typed.caret, 1u);
}

}  // namespace
}  // namespace dm::client
