/*
 * Checks a list of keys typed into a search field in one go. A change of text sends the results
 * back to the top, while submit and cancel end editing, and the b after them must not arrive.
 */
#include "client/widgets/text_entry_keys.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace dm::client {
namespace {

TEST(SearchField, SubmitAndCancelEndEditingAndDropTheKeysAfterThem) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> keys;
    const char* text;
    bool reset;
  };
  const std::vector<Case> cases = {
      {"typing", {'a', 0x110008, 'b'}, "xab", true},
      {"submit", {'a', 0x110006, 'b'}, "xa", true},
      {"cancel", {0x110007, 'b'}, "", true},
      {"only submit", {0x110006, 'b'}, "x", false},
  };
  for (const Case& c : cases) {
    TextEntry field = printable_entry(32);
    field.text = "x";
    field.caret = 1;
    bool editing = true;
    float scroll = 40.0f;
    type_into_text_search(field, editing, scroll, c.keys);
    EXPECT_EQ(field.text, c.text) << c.name;
    EXPECT_EQ(scroll == 0.0f, c.reset) << c.name;
    EXPECT_EQ(editing, std::string_view(c.name) == "typing") << c.name;
  }
}

}  // namespace
}  // namespace dm::client
