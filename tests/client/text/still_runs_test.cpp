#include "client/text/still_runs.hpp"

#include <gtest/gtest.h>

#include <string>

namespace dm::client {
namespace {

// A run of soft hyphens is cut to its first wherever it stands; every other
// byte stays, an ill-formed one too, and one between two soft hyphens parts
// their runs.
TEST(StillRuns, EachRunIsCutToItsFirst) {
  struct Case {
    std::string text;
    std::string kept;
  };
  const Case cases[] = {
      {"", ""},
      {"hithere", "hithere"},
      {"hi\u00AD\u00AD\u00ADthere", "hi\u00ADthere"},
      {"\u00AD\u00AD\u00ADhi\u00ADthere\u00AD\u00AD", "\u00ADhi\u00ADthere\u00AD"},
      {"\u00AD\xAD\u00AD\u00AD\xC2", "\u00AD\xAD\u00AD\xC2"},
      {"\xC2\u00AD\u00AD\xE2\x80", "\xC2\u00AD\xE2\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(without_still_runs(c.text), c.kept) << c.text;
    std::string out = "Bob: ";
    append_without_still_runs(out, c.text);
    EXPECT_EQ(out, "Bob: " + c.kept);
  }
}

}  // namespace
}  // namespace dm::client
