/*
 * Checks the text editor's layout and drawing, then the row layout of the town book. The wrapping
 * tests compare character ranges, one of them against a slow reference that measures every
 * candidate line in full. The drawing tests set the frame clock, draw into the shared shape list
 * and find glyphs and caret again by their colour, so the list has to be emptied between two
 * drawings. The book tests compare rectangles worked out from the panel, the scroll offset and the
 * entries.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/art/text.hpp"
#include "client/widgets/book_rows.hpp"
#include "client/widgets/colour_bounds.hpp"
#include "client/widgets/editor.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/wrapped.hpp"
#include "shapes/frame.hpp"

namespace dm::client {
namespace {

using shapes::testing::vertices_in;
using testing::bounds_in;

class Editor : public testing::WidgetTest {};

float w14(std::string_view text) { return text_width(text, 14, false); }

TEST_F(Editor, WrapMessageBreaksOverlongWords) {
  // Room for four of the ten m's, so the long word has to be split over several lines.
  const float width = w14("mmmm");
  const std::vector<std::string> lines = wrap_message("ab mmmmmmmmmm cd", width);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front(), "ab");
  EXPECT_EQ(lines.back(), "cd");
  // The lines between the first and the last, put together again, must give the word back: no
  // character lost and no hyphen added at a break.
  std::string joined;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    EXPECT_LE(w14(lines[i]), width) << lines[i];
    joined += lines[i];
  }
  EXPECT_EQ(joined, "mmmmmmmmmm");
  // A single character wider than the width still takes a line.
  EXPECT_EQ(wrap_message("mm", 1), (std::vector<std::string>{"m", "m"}));
  // Spaces alone give no line at all, whereas the editor's wrapping below gives an empty text one
  // empty line to hold the caret.
  EXPECT_TRUE(wrap_message("   ", 100).empty());
}

TEST_F(Editor, WrapEditorTextRanges) {
  const float ab = text_width("ab", 14, false);
  const float ab_space = text_width("ab ", 14, false);
  struct Case {
    std::string name, text;
    float width;
    EditorLines lines;
  };
  // A range runs from its first character up to, but not including, its end. In "ab cd" the space
  // at 2 belongs to the first line, giving {0, 3} and {3, 5}. For "ab " the space overflows yet
  // stays on its line, and {3, 3} is the new line the caret moves to. The extra half pixel keeps
  // rounding from deciding whether a text fits.
  const std::vector<Case> cases = {
      {"an empty text has one empty line", "", 100, {{0, 0}}},
      {"a text that fits is one line", "ab cd", 1000, {{0, 5}}},
      {"breaks after the last space, keeping it", "ab cd", ab_space + 0.5f, {{0, 3}, {3, 5}}},
      {"no space: a hard break before what does not fit", "abcd", ab + 0.5f, {{0, 2}, {2, 4}}},
      {"a line holds at least one character", "ab", 0.5f, {{0, 1}, {1, 2}}},
      {"an overflowing final space ends with an empty line", "ab ", ab + 0.5f, {{0, 3}, {3, 3}}},
      {"characters, not bytes", "\u00e9\u00e9\u00e9", 1000, {{0, 3}}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrap_editor_text(c.text, 14, c.width), c.lines) << c.name;
  EXPECT_EQ(chars_to_string(collect_chars("a\u00e9\u2026")), "a\u00e9\u2026");
}

// The rows measured the plain way: each line the longest start of the rest
// that fits, broken after its last space, the whole rest measured first.
EditorLines rows_measured_whole(std::string_view text, std::uint16_t size, float max_width) {
  const std::u32string chars = collect_chars(text);
  const std::u32string_view all = chars;
  const auto width = [&](std::u32string_view part) { return text_width(chars_to_string(part), size, false); };
  const std::size_t n = chars.size();
  if (n == 0) return {{0, 0}};
  EditorLines lines;
  for (std::size_t s = 0;;) {
    if (width(all.substr(s)) <= max_width) {
      lines.emplace_back(s, n);
      return lines;
    }
    std::size_t end = n;
    std::optional<std::size_t> space;
    // Starting one past `s` gives every line at least one character, however narrow the width, so
    // the outer loop moves on each time. It also means that a space at the very start of a line is
    // no place to break.
    for (std::size_t k = s + 1; k < n; ++k) {
      // Noted before the width is measured, so a space that itself overflows still ends its line.
      // In "ab cd" with room for "ab ", the space is noted at 2, "c" overflows at 3, and the line
      // ends at 2 + 1 = 3.
      if (chars[k] == U' ') space = k;
      if (width(all.substr(s, k + 1 - s)) > max_width) {
        end = space ? *space + 1 : k;
        break;
      }
    }
    lines.emplace_back(s, end);
    if (end == n) {
      // Reached when the final space overflowed, as in "ab ". A last character too wide for the
      // line also ends at `n`, but with no space noted, and adds no empty line.
      if (space) lines.emplace_back(n, n);
      return lines;
    }
    s = end;
  }
}

TEST_F(Editor, WrapEditorTextGivesTheRowsOfTheWholeMeasure) {
  // Chosen for widths that may not be the sum of their characters' widths, as with kerned pairs
  // and "fffi", and for runs of spaces, long words and ill-formed bytes.
  const std::vector<std::string> texts = {
      "Put a second well by the smithy, please, and a bench beside it for the old folk.",
      "Mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmiiiiiiiiiiiiiiiiiiiiiiiiiii",
      "ends in spaces   ",
      "  starts  with   spaces and  doubles  ",
      "AVAVAV To Ty Wa We Yo LT  kerning pairs  fffi",
      "a \u2603 snowman, \u00e9t\u00e9 \u2026 and \xff\xfe bytes",
      "x",
      " ",
  };
  for (const std::string& text : texts) {
    // From narrower than a letter to wide enough for long lines: eight texts, six widths and two
    // sizes make 96 comparisons.
    for (const float width : {0.5f, 6.0f, 31.0f, 57.5f, 120.0f, 530.0f}) {
      for (const std::uint16_t size : {std::uint16_t{13}, std::uint16_t{14}}) {
        EXPECT_EQ(wrap_editor_text(text, size, width), rows_measured_whole(text, size, width))
            << text << " at " << width << ", size " << size;
      }
    }
  }
}

TEST_F(Editor, ShowsTheLinesAroundTheCaret) {
  const EditorLines five{{0, 2}, {2, 4}, {4, 6}, {6, 8}, {8, 10}};
  // A fixed 12 plus 18 for each line, so 66 is exactly enough for three.
  const float room_for_three = 12 + 18 * 3;
  struct Case {
    std::uint64_t caret;
    std::size_t first, caret_line;
  };
  const std::vector<Case> cases = {{9, 2, 4}, {10, 2, 4}, {0, 0, 0}, {1, 0, 0}, {5, 0, 2}, {6, 1, 3}, {999, 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caret);
    const EditorView view = editor_view(five, c.caret, room_for_three);
    EXPECT_EQ(view.first, c.first);
    EXPECT_EQ(view.count, 3u);
    EXPECT_EQ(view.caret_line, c.caret_line);
  }
  // At least one line, however low the box.
  EXPECT_EQ(editor_view(five, 0, 0).count, 1u);
}

TEST_F(Editor, PlaceholderAndCaret) {
  const shapes::Rect box{100, 50, 300, 80};
  const shapes::Colour placeholder{0.42352942f, 0.44705883f, 0.47843137f, 1.0f};
  // The caret blinks by the fraction of the second: at 3.2 it may show, and at 3.7 further down it
  // is hidden.
  shapes::set_frame_clock(3.2, {});
  draw_text_editor(box, "", 0, false, "Write", 14);
  // Four vertices for each of the five letters of "Write".
  EXPECT_EQ(vertices_in(placeholder), 5u * 4);
  // Focused and empty: no placeholder, the caret at x + 11.5.
  fresh();
  draw_text_editor(box, "", 0, true, "Write", 14);
  EXPECT_EQ(vertices_in(placeholder), 0u);
  const auto caret = bounds_in(palette::LIGHT_TEXT);
  ASSERT_TRUE(caret);
  EXPECT_FLOAT_EQ(caret->x + caret->w / 2, 111.5f);
  EXPECT_FLOAT_EQ(caret->y, 58);
  // In the hidden half of the second, no caret.
  fresh();
  shapes::set_frame_clock(3.7, {});
  draw_text_editor(box, "", 0, true, "Write", 14);
  EXPECT_FALSE(bounds_in(palette::LIGHT_TEXT));
}

TEST_F(Editor, CaretAfterAFinalSpaceStartsTheNewLine) {
  const float ab = text_width("ab", 14, false);
  // Wide enough for "ab" but not for the space after it, so caret position 3 falls on the empty
  // second line.
  const shapes::Rect box{0, 0, ab + 20.5f, 80};
  shapes::set_frame_clock(0.1, {});
  draw_text_editor(box, "ab ", 3, true, "", 14);
  // Two glyph quads and the caret, on the second line at its start.
  EXPECT_EQ(vertices_in(palette::LIGHT_TEXT), 2u * 4 + 4);
  // An empty text puts its caret on the first line, which gives a position to measure the other
  // caret from.
  fresh();
  draw_text_editor(box, "", 0, true, "", 14);
  const auto first_line_caret = bounds_in(palette::LIGHT_TEXT);
  fresh();
  draw_text_editor(box, "ab ", 3, true, "", 14);
  // The caret reaches lower than the first line's glyphs, one line down.
  const auto shown = bounds_in(palette::LIGHT_TEXT);
  ASSERT_TRUE(shown);
  // The box takes in glyphs and caret together, as they share a colour. Its lower edge is the
  // caret's, being one line below the glyphs.
  const float caret_y = shown->y + shown->h;
  ASSERT_TRUE(first_line_caret);
  EXPECT_FLOAT_EQ(caret_y, first_line_caret->y + first_line_caret->h + 18);
}

TEST_F(Editor, TownBookRows) {
  const shapes::Rect panel{10, 100, 500, 200};
  const std::vector<BookSuggestionLines> suggestions{{2, false, 7}, {1, true, 8}};
  // Scrolled by 20, the first row starts at 100 - 20 = 80 and the second at 80 + 106 + 8 = 194.
  // The heights 106 and 88 differ by 18 for one line more. Both the rightmost button and the bar
  // end at 498, 12 short of the panel's right edge at 510.
  const SuggestionRows vote = book_row_rects(panel, suggestions, 20);
  ASSERT_EQ(vote.rows.size(), 2u);
  EXPECT_EQ(vote.rows[0].row, (shapes::Rect{10, 80, 500, 106}));
  EXPECT_EQ(vote.rows[0].votable, 1u);
  EXPECT_EQ(vote.rows[0].for_button, (shapes::Rect{352, 148, 56, 26}));
  EXPECT_EQ(vote.rows[0].against_button, (shapes::Rect{414, 148, 84, 26}));
  EXPECT_EQ(vote.rows[0].vote_bar, (shapes::Rect{258, 134, 240, 8}));
  EXPECT_EQ(vote.rows[1].row, (shapes::Rect{10, 194, 500, 88}));
  EXPECT_EQ(vote.rows[1].votable, 0u);
  EXPECT_FLOAT_EQ(vote.content_height, 106 + 8 + 88);
  EXPECT_FLOAT_EQ(book_row_rects(panel, {}, 0).content_height, 0);

  // Waiting only: no read header, 24 + 30 a suggestion.
  const std::vector<OwnBookEntry> waiting{{1, false}, {2, false}};
  const BookListRows only_waiting = book_list_rows(panel, waiting, std::nullopt, 0);
  EXPECT_FLOAT_EQ(only_waiting.content_height, 84);
  ASSERT_EQ(only_waiting.rows.size(), 3u);
  EXPECT_TRUE(std::holds_alternative<book_row::Header>(only_waiting.rows[0]));

  // Taller than the panel: rows leave room for a scroll bar.
  std::vector<OwnBookEntry> mixed{{1, false}, {2, true}, {3, false}};
  // Nine entries in all: 1 and 3 are waiting, while 2 and 4 to 9 are read, seven of them.
  for (std::uint32_t n = 4; n < 10; ++n) mixed.push_back({n, true});
  const BookListRows rows = book_list_rows(panel, mixed, 3, 0);
  EXPECT_FLOAT_EQ(rows.content_height, 24 + 60 + 30 * 7 + 28);
  ASSERT_EQ(rows.rows.size(), 1u + 2 + 1 + 7);
  // Entry 3 is the second waiting one, and asking to delete it changes its row's kind but not its
  // place: 100 + 24 + 30 = 154. The width is 486 instead of 500, which leaves 14 for the scroll
  // bar.
  const auto& confirm = std::get<book_row::ConfirmDelete>(rows.rows[2]);
  EXPECT_EQ(confirm.number, 3u);
  EXPECT_EQ(confirm.row, (shapes::Rect{10, 154, 486, 26}));
  EXPECT_EQ(confirm.yes, (shapes::Rect{366, 156, 60, 22}));
  const auto& read_header = std::get<book_row::Header>(rows.rows[3]);
  EXPECT_FALSE(read_header.waiting);
  // The waiting part ends at 100 + 84 = 184 and the header's box begins 8 lower. The read rows
  // start at 184 + 28 = 212, with the first bar 10 below that.
  EXPECT_EQ(read_header.box, (shapes::Rect{10, 192, 486, 16}));
  const auto& first_read = std::get<book_row::Read>(rows.rows[4]);
  EXPECT_EQ(first_read.number, 2u);
  EXPECT_EQ(first_read.vote_bar, (shapes::Rect{376, 222, 110, 6}));
}

}  // namespace
}  // namespace dm::client
