/*
 * Checks the context menu: which row the pointer is on, what gets drawn, and how the pieces of an
 * entry are laid side by side. A comparison of names that ignores ASCII case is tested as well.
 * The drawing tests count vertices of a colour or take their bounds, so a piece is recognised by
 * the colour of its class.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/art/text.hpp"
#include "client/screen/menu/draw_menu.hpp"
#include "client/widgets/colour_bounds.hpp"
#include "client/widgets/palette.hpp"

namespace dm::client {
namespace {

using shapes::testing::vertices_in;
using testing::bounds_in;

class ContextMenuDrawing : public testing::WidgetTest {};

const shapes::Colour HOVER = palette::with_alpha(palette::GOLD, 0.18f);

TEST_F(ContextMenuDrawing, HoveredRowKeepsToTheInnerMargins) {
  // The title takes 24, the three rows 22 each and the bottom margin 4, so the rows span y 124 to
  // 190 and the first border is at 146. Between the side margins of 4 the rows run from x 104 to
  // 296.
  const shapes::Rect box{100, 100, 200, 24 + 22 * 3 + 4};
  struct Case {
    std::string name;
    float x, y;
    std::optional<std::size_t> row;
  };
  const std::vector<Case> cases = {
      {"first row", 150, 130, 0},
      {"on the border of rows 0 and 1: the upper", 150, 146, 0},
      {"third row", 150, 180, 2},
      {"on the left margin's inner edge", 104, 130, 0},
      {"in the left margin", 103.9f, 130, std::nullopt},
      {"in the right margin", 297, 130, std::nullopt},
      {"on the title", 150, 110, std::nullopt},
      {"below the rows", 150, 191, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(hovered_menu_row(box, 3, c.x, c.y), c.row) << c.name;
}

TEST_F(ContextMenuDrawing, DrawsRowsInPiecesAndTheHoverBar) {
  using C = ColourClass;
  const shapes::Rect box{100, 100, 200, 94};
  const std::vector<std::vector<MenuPiece>> rows{
      {{"Attack", C::Plain}, {" ", C::Plain}, {"Rat", C::MonsterFarAbove}},
      {{"Talk-to", C::Plain},
       {" ", C::Plain},
       {"Banker", C::Person},
       {"", C::ListEnd},
       {"never drawn", C::MonsterAbove}},
  };
  draw_context_menu(box, rows, 150, 150);
  // The pointer is in row 1, from 146 to 168; the bar is inset by 1 above and below, hence 147 and
  // 20.
  EXPECT_EQ(bounds_in(HOVER), (shapes::Rect{104, 147, 192, 20}));
  // A letter is one quad of four vertices, so "Rat" gives 12.
  EXPECT_EQ(vertices_in(menu_piece_colour(C::MonsterFarAbove)), 3u * 4);
  EXPECT_EQ(vertices_in(menu_piece_colour(C::Person)), 6u * 4 + 0);
  // The ListEnd piece stops its row, so the piece after it leaves no vertices.
  EXPECT_EQ(vertices_in(menu_piece_colour(C::MonsterAbove)), 0u);
  EXPECT_EQ(bounds_in(palette::RULE), (shapes::Rect{106, 121, 188, 1}));
  // No entries: the box, the title and the rule.
  fresh();
  // The pointer is still where a row would be, but without rows there is nothing to light.
  draw_context_menu(box, {}, 150, 150);
  EXPECT_FALSE(bounds_in(HOVER));
  EXPECT_GT(vertices_in(palette::PALE_TEXT), 0u);
  EXPECT_TRUE(bounds_in(palette::RULE));
}

TEST_F(ContextMenuDrawing, EntryBoxesFollowOneAnother) {
  using C = ColourClass;
  const std::vector<MenuPiece> pieces{
      {"Use", C::Plain}, {" ", C::Plain}, {"Knife", C::MonsterAbove}, {" \u2192 ", C::Plain}, {"Logs", C::Resource}};
  const std::vector<shapes::Rect> boxes = menu_entry_boxes(pieces, false, 10, 500, 40);
  ASSERT_EQ(boxes.size(), pieces.size());
  EXPECT_FLOAT_EQ(boxes[0].x, 10);
  EXPECT_FLOAT_EQ(boxes[1].x, 10 + text_width("Use", 14, false));
  // A box reaches to the right end, 500 - 10 = 490, and not just to the end of its own text.
  EXPECT_FLOAT_EQ(boxes[0].w, 490);
  // Overflowing the right end: the last fitting piece is cut, later ones get empty boxes.
  const float use = text_width("Use ", 14, false);
  // Only 30 units remain after "Use ", too few for the long name that follows.
  const std::vector<shapes::Rect> tight = menu_entry_boxes(
      std::vector<MenuPiece>{
          {"Use", C::Plain}, {" ", C::Plain}, {"Knifeknifeknife", C::MonsterAbove}, {" \u2192 ", C::Plain}},
      false, 10, 10 + use + 30, 40);
  ASSERT_EQ(tight.size(), 4u);
  EXPECT_LE(tight[3].x, 10 + use + 30);
  EXPECT_FLOAT_EQ(tight[3].w, 10 + use + 30 - tight[3].x);
  EXPECT_LT(tight[3].w, 30);
}

TEST(EqIgnoringAsciiCase, AnyLengthIsComparedSafely) {
  struct Case {
    std::string a, b;
    bool equal;
  };
  // In ASCII the characters of the last pair differ by 32, just as upper and lower case letters
  // do, so ignoring that bit without checking for letters would wrongly make them equal. The
  // longer strings put a difference at the last byte and at byte 17.
  const std::vector<Case> cases = {
      {"", "", true},
      {"Bob", "bOB", true},
      {"Bob", "Bod", false},
      {"Bob", "Bobb", false},
      {"Ab_1", "aB_1", true},
      {"ABCDEFGHIJKLMNOPQRST", "abcdefghijklmnopqrst", true},
      {"ABCDEFGHIJKLMNOPQRST", "abcdefghijklmnopqrsu", false},
      {"abcdefghijklmnopqrst", "abcdefghijklmnoPxrst", false},  // byte 17
      {"abcdefghijklmnop", "ABCDEFGHIJKLMNOP", true},
      {"[\\]", "{|}", false},  // not letters
  };
  for (const Case& c : cases) {
    // Exactly sized copies, so a read past either end is seen.
    const std::unique_ptr<char[]> a(new char[c.a.size()]), b(new char[c.b.size()]);
    std::copy(c.a.begin(), c.a.end(), a.get());
    std::copy(c.b.begin(), c.b.end(), b.get());
    EXPECT_EQ(eq_ignoring_ascii_case({a.get(), c.a.size()}, {b.get(), c.b.size()}), c.equal) << c.a << " " << c.b;
  }
}

}  // namespace
}  // namespace dm::client
