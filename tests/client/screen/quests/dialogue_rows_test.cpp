#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "client/art/text.hpp"
#include "client/screen/quests/draw_dialogue.hpp"
#include "client/session/quest_book.hpp"
#include "kept_rows.hpp"

namespace dm::client {
namespace {

using testing::rows_of;

// The rows a dialogue that has drawn nothing yet makes of the text.
std::vector<std::string> fresh_rows(std::string_view text) { return rows_of(dialogue_text_rows(DialogueState{}, text)); }

// Many words, so that the text wraps well past three rows.
std::string long_text(std::size_t words) {
  std::string text;
  for (std::size_t k = 0; k < words; ++k) text += std::string(1 + k % 9, static_cast<char>('a' + k % 26)) + ' ';
  return text;
}

TEST(DialogueTextRows, AtMostThreeRowsTheRestJoinedToTheThirdAndCut) {
  const std::string text = long_text(400);
  const std::vector<std::string> rows = fresh_rows(text);
  ASSERT_EQ(rows.size(), 3u);
  for (const std::string& row : rows) EXPECT_LE(text_width(row, 15, false), 666.01f) << row;
  EXPECT_TRUE(text.starts_with(rows[0]));
  EXPECT_TRUE(rows[2].ends_with("\u2026")) << rows[2];
  EXPECT_EQ(fresh_rows("Hello there."), (std::vector<std::string>{"Hello there."}));
}

TEST(DialogueTextRows, KeptRowsFollowTheShownText) {
  // Kept rows of another text would show the line or the page before.
  std::vector<game::DialoguePage> pages(2);
  pages[0].lines = {long_text(300), "Short.", "", std::string(200, 'w')};
  // The second page's text is as long as the first's, in other words.
  pages[1].lines = {long_text(300)};
  for (char& c : pages[1].lines[0])
    if (c != ' ') c = 'z';
  std::optional<DialogueState> open;
  open_dialogue(open, pages, DialogueFollowUp{}, false, 0, 0);
  DialogueState& dialogue = *open;
  const auto expect_fresh = [&](std::string_view text, const char* step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(rows_of(dialogue_text_rows(dialogue, text)), fresh_rows(text));
  };
  for (const std::string& line : dialogue.pages[0].lines) expect_fresh(line, "each line of the first page");
  expect_fresh(dialogue.pages[1].lines[0], "the second page");
  expect_fresh(dialogue.pages[0].lines[0], "back to the first");
  expect_fresh(dialogue.pages[0].lines[0], "the same text again");
}

}  // namespace
}  // namespace dm::client
