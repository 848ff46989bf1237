/*
 * Counts the vertices drawn in a given colour to tell which texts the reason field shows in each
 * state.
 */
#include <gtest/gtest.h>

#include "client/screen/moderation/mute_layout.hpp"
#include "client/widgets/colour_bounds.hpp"
#include "client/widgets/palette.hpp"

namespace dm::client {
namespace {

using shapes::testing::vertices_in;

class ReasonField : public testing::WidgetTest {};

TEST_F(ReasonField, TheHintShowsOnlyWhileNeitherFocusedNorFilled) {
  const ReasonFieldLayout layout{{20, 20, 100, 16}, {200, 20, 100, 16}, {20, 40, 280, 34}};
  const auto dim_after = [&](std::string_view text, bool focused) {
    fresh();
    draw_reason_field(layout, text, 0, focused, "Why you lift it");
    return vertices_in(palette::DIM_TEXT);
  };
  const std::size_t count_only = dim_after("", true);
  EXPECT_GT(count_only, 0u);  // "0 / 100"
  // The counter changes from 0 to 3, still one digit, so equal counts mean the hint is gone.
  EXPECT_EQ(dim_after("abc", false), count_only);
  EXPECT_GT(dim_after("", false), count_only);
  // The label in caps, pale.
  fresh();
  draw_reason_field(layout, "", 0, true, "");
  // Six letters at four vertices each.
  EXPECT_EQ(vertices_in(palette::PALE_TEXT), 6u * 4);
}

}  // namespace
}  // namespace dm::client
