/*
 * Checks which part of a long text a field shows around its caret, which caret a pointer position
 * picks, and what the field, the button and the word wrapping produce. Many of the expected widths
 * are measured with text_width rather than written as pixel numbers. Drawing tests clear the
 * shared shape list, set the frame clock where the caret's blink matters, draw, and then count or
 * compare the vertices in the list. The clearing comes first because the list carries over from
 * one case to the next.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "client/art/glyphs.hpp"
#include "client/art/text.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/caret.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/text_field.hpp"
#include "client/widgets/wrap.hpp"
#include "shapes/frame.hpp"
#include "shapes/drawing_fixture.hpp"
#include "shapes/list.hpp"

namespace dm::client {
namespace {

const TextStyle STYLE{palette::LIGHT_TEXT, 16, false};

// Size 16 and false must stay the same as in STYLE, or the widths measured here stop matching what
// the caret functions lay out.
float w(std::string_view text) { return text_width(text, 16, false); }

using shapes::testing::vertices_in;

void fresh_list() { shapes::clear_shape_list(shapes::shape_list()); }

TEST(CaretScrollStart, ShowsAsMuchAsFitsAroundTheCaret) {
  const std::string text = "the quick brown fox jumps over the lazy dog";
  const float box_w = w("the quick brown");
  const shapes::Rect box{0, 0, box_w, 32};
  struct Case {
    std::string name;
    std::string text;
    std::uint64_t caret;
    float width;
  };
  const std::vector<Case> cases = {
      {"a text that fits is whole whatever the caret", "short", 2, box_w},
      {"the caret at the end shows the end", text, 43, box_w},
      {"the caret at 0 starts at 0", text, 0, box_w},
      {"the caret in the middle", text, 20, box_w},
      {"a box too narrow for one character", text, 5, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const shapes::Rect b{0, 0, c.width, 32};
    const auto [start, end] = caret_scroll_start(b, STYLE, c.text, c.caret);
    // The caret counts characters while start and end are byte offsets, so it is converted before
    // they are compared.
    const std::size_t caret_at = char_offset(c.text, c.caret);
    // A start past the end would wrap the unsigned length given to substr below, so the test stops
    // here.
    ASSERT_LE(start, end);
    EXPECT_LE(start, caret_at);
    EXPECT_GE(end, caret_at);
    const std::string_view shown = std::string_view(c.text).substr(start, end - start);
    EXPECT_LE(w(shown), c.width);
    if (w(c.text) <= c.width) {
      EXPECT_EQ(start, 0u);
      EXPECT_EQ(end, c.text.size());
    }
  }
  // Flush with the end, and no more fits before it.
  auto [start, end] = caret_scroll_start(box, STYLE, text, 43);
  EXPECT_EQ(end, text.size());
  ASSERT_GT(start, 0u);
  EXPECT_GT(w(std::string_view(text).substr(start - 1)), box_w);
  // From 0, one more character would not fit.
  std::tie(start, end) = caret_scroll_start(box, STYLE, text, 0);
  EXPECT_EQ(start, 0u);
  EXPECT_GT(w(std::string_view(text).substr(0, end + 1)), box_w);
}

TEST(CaretIndexAt, NearestBoundaryEarlierOnATie) {
  const shapes::Rect box{100.4f, 0, 300, 32};  // its x rounds to 100
  const std::string text = "abc";
  // Boundaries lie at 100, 100 + a, 100 + ab and the end of the text. The point 100 + (a + ab) / 2
  // is equally far from boundaries 1 and 2, and the earlier one, 1, is expected.
  const float a = w("a"), ab = w("ab");
  struct Case {
    std::string name;
    float x;
    std::uint64_t caret;
  };
  const std::vector<Case> cases = {
      {"left of the box", 50, 0},
      {"just past the first character's middle", 100 + a * 0.5f + 0.5f, 1},
      {"halfway between two boundaries", 100 + (a + ab) / 2, 1},
      {"far right", 900, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(caret_index_at(box, STYLE, text, 0, c.x), c.caret) << c.name;
}

// Only the tail of the text is in view, so a pointer left of the box must give the first shown
// character, not 0. The text is ASCII, which lets the byte offset start be compared with a caret
// index.
TEST(CaretIndexAt, CountsFromTheTextsStartWhenScrolled) {
  const std::string text(80, 'm');
  const shapes::Rect box{0, 0, w("mmmmmmmmmm"), 32};
  const auto start = caret_scroll_start(box, STYLE, text, 80).first;
  ASSERT_GT(start, 0u);
  EXPECT_EQ(caret_index_at(box, STYLE, text, 80, -5), start);
  EXPECT_EQ(caret_index_at(box, STYLE, text, 80, 10000), 80u);
}

TEST(DrawTextField, FocusFrameAndBlinkingCaret) {
  update_glyph_atlases(1280, 720);
  struct Case {
    bool focused;
    double time;
    bool caret;
  };
  const std::vector<Case> cases = {{true, 3.2, true}, {true, 3.7, false}, {false, 3.2, false}};
  shapes::Colour focus = palette::GOLD;
  focus.a = 0.9f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    fresh_list();
    shapes::set_frame_clock(c.time, {});
    draw_text_field({10, 10, 200, 32}, "Ann", 3, c.focused, 16);
    EXPECT_EQ(vertices_in(focus) > 0, c.focused);
    EXPECT_GT(vertices_in(palette::FIELD_RIM), 0u);
    // The text's glyph quads, and the caret's line when shown, are light text.
    const std::size_t light = vertices_in(palette::LIGHT_TEXT);
    // Three letters at four vertices each make 12, and a shown caret adds one more quad for 16.
    EXPECT_EQ(light, 3 * 4 + (c.caret ? 4 : 0));
  }
}

// Where the caret meets the part of a long text that ends it. The field is
// as wide as `end`, the text's last characters, so the caret on the first
// of them or past it shows them flush; one character before them, the view
// follows the caret back and the text's end is cut off. Each drawing is
// compared with a field holding just the part it should show, which fits
// and so is drawn whole.
TEST(DrawTextField, TheTextsEndIsShownFromItsFirstCharacterOn) {
  update_glyph_atlases(1280, 720);
  shapes::set_frame_clock(3.2, {});  // the caret is shown
  const std::string ms(30, 'm');
  const std::string plain_end(6, 'm');
  const std::string wide_end = "\u0152" + std::string(5, 'm');  // two bytes, and wider than an m
  const std::string dash_end = "\u2014" + std::string(5, 'm');  // three bytes
  struct Case {
    const char* what;
    // Carets count characters, not bytes: with 30 m's in head, caret 31 is just past the first
    // character of end even when that character takes two or three bytes.
    std::string head, end;  // the text is head + end
    std::uint64_t caret;
    std::string shown;
    std::uint64_t shown_caret;
  };
  const std::vector<Case> cases = {
      {"the caret on the end's first character", ms, plain_end, 30, plain_end, 0},
      {"one character after it", ms, plain_end, 31, plain_end, 1},
      {"at the text's end", ms, plain_end, 36, plain_end, 6},
      {"one character before it: as much as fits before the caret", ms, plain_end, 29, std::string(6, 'm'), 6},
      {"a wide character first in the end, the caret on it", ms, wide_end, 30, wide_end, 0},
      {"the caret past the wide character", ms, wide_end, 31, wide_end, 1},
      {"the caret before the wide character", ms, wide_end, 29, std::string(6, 'm'), 6},
      {"a three-byte character first in the end, the caret on it", ms, dash_end, 30, dash_end, 0},
      {"the caret past the three-byte character", ms, dash_end, 31, dash_end, 1},
  };
  // As many m's fit the field as the end has characters, and no more.
  ASSERT_LE(w(std::string(6, 'm')), w(wide_end));
  // Seven m's must not fit, or the cases with caret 29 would show more than the six they expect:
  // characters 23 to 28, with the caret behind the last.
  ASSERT_GT(w(std::string(7, 'm')), w(wide_end));
  // Returns the position, texture coordinates and colour of each vertex in drawing order. It is a
  // copy, so it survives the clearing done by the next call.
  const auto drawn = [](const shapes::Rect& field, std::string_view text, std::uint64_t caret) {
    fresh_list();
    draw_text_field(field, text, caret, true, 16);
    std::vector<std::tuple<float, float, float, float, std::array<int, 4>>> out;
    for (const shapes::ShapeVertex& v : shapes::shape_list().vertices)
      out.emplace_back(v.x, v.y, v.u, v.v, std::array<int, 4>{v.r, v.g, v.b, v.a});
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = c.head + c.end;
    const shapes::Rect field{10, 10, w(c.end) + 20, 32};
    // Adding 20 and taking it off again can lose float precision, and a box a hair too narrow
    // would cut the end off, so exact equality is required first.
    ASSERT_EQ(field.w - 20, w(c.end)) << "the text box is exactly as wide as the end";
    ASSERT_GT(w(text.substr(c.head.size() - 1)), field.w - 20) << "one more character does not fit";
    EXPECT_EQ(drawn(field, text, c.caret), drawn(field, c.shown, c.shown_caret));
  }
}

// The pointer test includes the far edges, so (100, 38) on a 100 by 38 button still counts as over
// it. Being disabled overrides the pointer.
TEST(DrawButton, ColoursFollowThePointerWhileEnabled) {
  const shapes::Rect rect{0, 0, 100, 38};
  struct Case {
    std::string name;
    bool enabled;
    float px, py;
    shapes::Colour face;
  };
  const std::vector<Case> cases = {
      {"enabled", true, 500, 500, palette::GOLD},
      {"under the pointer", true, 50, 10, palette::GOLD_HOVER},
      {"on its bottom right corner", true, 100, 38, palette::GOLD_HOVER},
      {"disabled under the pointer", false, 50, 10, palette::GOLD_DISABLED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_list();
    draw_button(rect, "Log in", c.enabled, c.px, c.py, 16);
    EXPECT_GT(vertices_in(c.face), 0u);
    EXPECT_GT(vertices_in(c.enabled ? palette::GOLD_SHADE : palette::FACE), 0u);
  }
}

// Breaks fall only between words, so a word wider than the limit gets a line of its own, and a
// line exactly as wide as the limit still fits. A text of nothing but spaces gives no lines rather
// than one empty line.
TEST(WrapText, WordsAndSpaces) {
  const float both = w("alpha beta");
  struct Case {
    std::string name, text;
    float width;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"runs of spaces fold into one", "  alpha \t  beta  ", both, {"alpha beta"}},
      {"too narrow for both", "alpha beta", both - 1, {"alpha", "beta"}},
      {"a long word stays whole", "alphabetically", 5, {"alphabetically"}},
      {"no-break and ideographic spaces split", "alpha\u00a0beta\u3000gamma", 1, {"alpha", "beta", "gamma"}},
      {"nothing but spaces", " \n ", 100, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrap_text(c.text, 16, false, c.width), c.lines) << c.name;
}

}  // namespace
}  // namespace dm::client
