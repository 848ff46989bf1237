/*
 * Checks where a tooltip's box goes and how large it is, then that drawing agrees with it.
 * tooltip_box works out the rectangle from the lines and the pointer, and draw_tooltip takes the
 * same arguments, so the two must give the same width.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/art/text.hpp"
#include "client/widgets/colour_bounds.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/tooltip.hpp"
#include "shapes/frame.hpp"

namespace dm::client {
namespace {

using testing::bounds_in;

class Tooltip : public testing::WidgetTest {};

std::vector<TooltipLine> lines_of(std::vector<std::string> texts) {
  std::vector<TooltipLine> lines;
  for (std::string& t : texts) lines.push_back({std::move(t), palette::LIGHT_TEXT});
  return lines;
}

TEST_F(Tooltip, BoxFollowsThePointerAndStaysOnScreen) {
  const std::vector<TooltipLine> one = lines_of({"Copper ore"});
  const float w = text_width("Copper ore", 15, true) + 16;
  struct Case {
    std::string name;
    float px, py;
    shapes::Rect box;
  };
  // The box is offset from the pointer by 16 and 12. At y 715 it would start at 727 and leave the
  // screen, so it is moved up to 720 - 27 = 693.
  const std::vector<Case> cases = {
      {"right of and below the pointer", 100, 100, {116, 112, w, 27}},
      {"near the right edge it flips left", 1270, 100, {1270 - 16 - w, 112, w, 27}},
      {"near the bottom it rises to meet the edge", 100, 715, {116, 720 - 27, w, 27}},
      {"never left of or above the origin", -50, -50, {0, 0, w, 27}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const shapes::Rect box = tooltip_box(one, c.px, c.py);
    EXPECT_FLOAT_EQ(box.x, c.box.x);
    EXPECT_FLOAT_EQ(box.y, c.box.y);
    EXPECT_FLOAT_EQ(box.w, c.box.w);
    EXPECT_FLOAT_EQ(box.h, c.box.h);
  }
  // Each line adds 19 to a padding of 8: 3 * 19 + 8 = 65.
  EXPECT_FLOAT_EQ(tooltip_box(lines_of({"a", "b", "c"}), 0, 0).h, 65);
  // Without lines only the padding is left, 16 by 8, and it is still kept on screen: 800 + 12
  // becomes 720 - 8.
  EXPECT_EQ(tooltip_box({}, -5, 800), (shapes::Rect{11, 712, 16, 8}));
}

TEST_F(Tooltip, ALineLongerThanTheScreenIsCut) {
  shapes::set_view_scale(shapes::Explicit{1280, 720, 2});  // 640 x 360 logical
  const std::vector<TooltipLine> lines = lines_of({"Heading", std::string(400, 'm')});
  const shapes::Rect box = tooltip_box(lines, 10, 10);
  // The width is held to 2 less than the logical 640, not the 1280 pixels.
  EXPECT_FLOAT_EQ(box.w, 638);
  fresh();
  draw_tooltip(lines, 10, 10);
  const auto body = bounds_in({0.07f, 0.075f, 0.09f, 0.96f});
  ASSERT_TRUE(body);
  EXPECT_FLOAT_EQ(body->w, 638);
  // The long line's text stays inside the box.
  const auto text = bounds_in(palette::LIGHT_TEXT);
  ASSERT_TRUE(text);
  EXPECT_LE(text->x + text->w, box.x + box.w);
}

}  // namespace
}  // namespace dm::client
