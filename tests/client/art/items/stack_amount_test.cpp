/*
 * Draws stack labels into the shared shape list and reads the vertices back, telling text from
 * shadow by exact colour. From those vertices the tests judge the tier colour, the glyph count,
 * the place in the cell and the cut at a narrow cell's edge. The list is shared, so a test that
 * draws twice empties it in between and keeps its first measurements by value.
 */
#include "client/art/items/stack_amount.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "client/art/glyphs.hpp"
#include "client/art/text.hpp"
#include "shapes/drawing_fixture.hpp"
#include "shapes/list.hpp"

namespace dm::client {
namespace {

using Rgba = std::array<std::uint8_t, 4>;
constexpr Rgba YELLOW{255, 228, 77, 255};
constexpr Rgba WHITE{255, 255, 255, 255};
constexpr Rgba GREEN{124, 242, 162, 255};
constexpr Rgba BLACK{0, 0, 0, 255};

class StackAmount : public shapes::testing::DrawingTest {
 protected:
  // The base fixture is set up first, then the glyph atlases for a 1280 by 720 view, before a test
  // measures or draws text.
  void SetUp() override {
    DrawingTest::SetUp();
    update_glyph_atlases(1280, 720);
  }
  void fresh() { shapes::clear_shape_list(shapes::shape_list()); }
};

Rgba rgba_of(const shapes::ShapeVertex& v) { return {v.r, v.g, v.b, v.a}; }

std::size_t count_in(const Rgba& colour) {
  const auto& vs = shapes::shape_list().vertices;
  return static_cast<std::size_t>(std::count_if(vs.begin(), vs.end(), [&](const auto& v) { return rgba_of(v) == colour; }));
}

std::optional<shapes::Rect> bounds_of(const Rgba& colour) {
  // The box starts inside out, so the first matching vertex sets all four edges. Vertices at x 5
  // and 12 give x 5 and w 7.
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  bool any = false;
  for (const auto& v : shapes::shape_list().vertices) {
    if (rgba_of(v) != colour) continue;
    any = true;
    x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
  }
  // Without this a colour that was not drawn would come back as a huge negative box.
  if (!any) return std::nullopt;
  return shapes::Rect{x0, y0, x1 - x0, y1 - y0};
}

TEST_F(StackAmount, ColourTellsTheOrderOfMagnitude) {
  struct Case {
    std::uint64_t amount;
    Rgba colour;
  };
  // 999'999 and 1'500'000 sit on either side of the change to white; the largest 64-bit amount has
  // to stay in the top tier.
  const std::vector<Case> cases = {
      {2, YELLOW},
      {999, YELLOW},
      {1500, YELLOW},
      {999'999, YELLOW},
      {1'500'000, WHITE},
      {1'500'000'000, GREEN},
      {std::numeric_limits<std::uint64_t>::max(), GREEN},
  };
  for (const Case& c : cases) {
    fresh();
    draw_stack_amount({0, 0, 40, 40}, c.amount);
    // Only the tier's colour and the shadow, glyph for glyph.
    const std::size_t shown = count_in(c.colour);
    // An empty drawing would pass both equalities below as 0 == 0, so something must have been
    // drawn.
    EXPECT_GT(shown, 0u) << c.amount;
    EXPECT_EQ(count_in(BLACK), shown) << c.amount;
    EXPECT_EQ(shapes::shape_list().vertices.size(), 2 * shown) << c.amount;
  }
}

TEST_F(StackAmount, WritesTheCompactText) {
  // "999" is three glyphs, "1.5k" four: the full digits would be more.
  draw_stack_amount({0, 0, 40, 40}, 999);
  const std::size_t three = count_in(YELLOW);
  fresh();
  draw_stack_amount({0, 0, 40, 40}, 1500);
  // Cross-multiplied, so the vertices per glyph need not be known: with n each, 4n * 3 equals 3n *
  // 4.
  EXPECT_EQ(count_in(YELLOW) * 3, three * 4);
}

TEST_F(StackAmount, SitsInTheTopLeftCornerOverItsShadow) {
  draw_stack_amount({0, 0, 40, 40}, 999);
  const auto text = bounds_of(YELLOW), shadow = bounds_of(BLACK);
  ASSERT_TRUE(text && shadow);
  // Digits stand on the baseline at 16, starting just inside x 5.
  EXPECT_GE(text->x, 5.0f);
  EXPECT_LT(text->x, 7.0f);
  EXPECT_NEAR(text->y + text->h, 16.0f, 0.5f);
  EXPECT_FLOAT_EQ(shadow->x, text->x + 1);
  EXPECT_FLOAT_EQ(shadow->y, text->y + 1);
  EXPECT_FLOAT_EQ(shadow->w, text->w);
  // The shadow goes down first, so the text covers it.
  const auto& vs = shapes::shape_list().vertices;
  const auto first = [&](const Rgba& c) {
    return std::find_if(vs.begin(), vs.end(), [&](const auto& v) { return rgba_of(v) == c; });
  };
  // These are iterators into one vector, so the smaller one was pushed earlier.
  EXPECT_LT(first(BLACK), first(YELLOW));

  // The same label in a cell elsewhere moves with the cell.
  fresh();
  draw_stack_amount({100, 200, 40, 40}, 999);
  const auto moved = bounds_of(YELLOW);
  ASSERT_TRUE(moved);
  EXPECT_FLOAT_EQ(moved->x, text->x + 100);
  EXPECT_FLOAT_EQ(moved->y, text->y + 200);
}

TEST_F(StackAmount, StaysInsideANarrowCell) {
  // A box of 14 units cannot hold "1.5M" at size 12: it is cut, not shrunk.
  ASSERT_GT(text_width("1.5M", 12, true), 14.0f);
  draw_stack_amount({0, 0, 24, 40}, 1'500'000);
  const auto text = bounds_of(WHITE);
  ASSERT_TRUE(text);
  // The box runs from x 5 for 14 units, which leaves 5 free at the right of the 24 wide cell: 5 +
  // 14 = 19.
  EXPECT_LE(text->x + text->w, 19.0f);
  fresh();
  draw_stack_amount({0, 0, 40, 40}, 1'500'000);
  const auto wide = bounds_of(WHITE);
  ASSERT_TRUE(wide);
  // The same amount comes out wider in a 40 wide cell, which shows that the narrow one really lost
  // part of its text.
  EXPECT_GT(wide->w, text->w);
}

}  // namespace
}  // namespace dm::client
