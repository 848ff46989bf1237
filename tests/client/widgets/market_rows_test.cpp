/*
 * Checks the market's cost rows, item counts and text fields by the colours found in what they
 * draw. A state such as invalid, hidden or focused is told apart by which colours are present and
 * which are absent, so an absent colour matters as much as a present one. fresh() must come before
 * a draw whose colours are tested, or those of the draw before it would still be found.
 */
#include "client/widgets/market_rows.hpp"

#include <gtest/gtest.h>

#include "client/widgets/colour_bounds.hpp"
#include "client/widgets/palette.hpp"
#include "shapes/frame.hpp"

namespace dm::client {
namespace {

using testing::bounds_in;

const shapes::Colour CHANGE = palette::bytes(255, 154, 118);
const shapes::Colour QUIET = palette::PALE_TEXT;
const shapes::Colour INVALID = palette::STOP;
const shapes::Colour FINAL{0.5f, 0.8f, 0.4f, 1.0f};

class MarketRows : public testing::WidgetTest {};

TEST_F(MarketRows, ZeroCoinLinesAreQuietWhateverTheirKind) {
  CostBreakdown b;
  b.lines = {{"Price change", 0, CostLineKind::Subtracted}, {"Broker fee 1%", 0, CostLineKind::Added}};
  b.final_label = "You pay";
  fresh();
  draw_coin_row({100, 100, 386, 88}, b, FINAL);
  EXPECT_FALSE(bounds_in(CHANGE));
  EXPECT_TRUE(bounds_in(QUIET));
  EXPECT_TRUE(bounds_in(FINAL));  // the final row, in the caller's colour

  b.lines = {{"Broker fee 1%", 10, CostLineKind::Added}};
  fresh();
  // The box is 20 lower than above because it holds one cost line instead of two.
  draw_coin_row({100, 100, 386, 68}, b, FINAL);
  const auto change = bounds_in(CHANGE);
  ASSERT_TRUE(change);
  EXPECT_LE(change->x + change->w, 100 + 386 - 14 + 0.5f);  // right-aligned within the box's margin
}

TEST_F(MarketRows, HiddenCountIsADashInThePlaceholderColour) {
  const shapes::Colour ink{0.2f, 0.4f, 0.6f, 1.0f};
  const TextStyle style{ink, 13, true};
  fresh();
  // With false the count must not show at all, so the caller's ink may not appear anywhere; the
  // dash brings its own colour.
  draw_item_count(false, 1234, 10, 50, 200, style);
  EXPECT_FALSE(bounds_in(ink));
  const auto dash = bounds_in(palette::DIM_TEXT);
  ASSERT_TRUE(dash);
  EXPECT_GE(dash->x, 10 + 13 - 0.5f);
  fresh();
  draw_item_count(true, 1234, 10, 50, 200, style);
  EXPECT_TRUE(bounds_in(ink));
}

TEST_F(MarketRows, InvalidAmountIsSalmonRimOnlyWhenFocused) {
  // The caret of a focused field blinks with the frame clock, so the clock is pinned to keep the
  // result repeatable.
  shapes::set_frame_clock(0.0, {});
  const shapes::Rect field{50, 50, 386, 34};
  const MarketTextField bad{"12x", 3, 0};
  fresh();
  draw_amount_field(field, bad, true, "coins");
  const auto rim = bounds_in(palette::with_alpha(INVALID, 0.8f));
  ASSERT_TRUE(rim);
  EXPECT_EQ(*rim, field);
  EXPECT_TRUE(bounds_in(INVALID));  // the text
  fresh();
  // Losing focus gives the rim its usual colour back, while the text stays in the invalid colour.
  draw_amount_field(field, bad, false, std::nullopt);
  EXPECT_FALSE(bounds_in(palette::with_alpha(INVALID, 0.8f)));
  EXPECT_TRUE(bounds_in(INVALID));
  EXPECT_TRUE(bounds_in(palette::FIELD_RIM));
}

TEST_F(MarketRows, FilledAmountShowsASelectionInsteadOfTheCaret) {
  shapes::set_frame_clock(0.0, {});
  const shapes::Rect field{50, 50, 386, 34};
  fresh();
  // The last value marks the text as filled in by the program. The selection is gold at alpha 0.3
  // and the caret is opaque gold, so matching on alpha tells them apart.
  draw_amount_field(field, {"250", 3, 1}, true, std::nullopt);
  EXPECT_TRUE(bounds_in(palette::with_alpha(palette::GOLD, 0.3f)));
  EXPECT_FALSE(bounds_in(palette::GOLD));
  fresh();
  draw_amount_field(field, {"250", 3, 0}, true, std::nullopt);
  EXPECT_FALSE(bounds_in(palette::with_alpha(palette::GOLD, 0.3f)));
  EXPECT_TRUE(bounds_in(palette::GOLD));  // the caret
  shapes::set_frame_clock(0.6, {});
  fresh();
  draw_amount_field(field, {"250", 3, 0}, true, std::nullopt);
  EXPECT_FALSE(bounds_in(palette::GOLD));  // blinked off
}

TEST_F(MarketRows, SearchFieldShowsThePlaceholderWhenEmpty) {
  fresh();
  draw_search_field({604, 107, 300, 32}, "", 0, "Search items", false);
  const auto faint = bounds_in(palette::DIM_TEXT);  // the magnifier and the placeholder
  ASSERT_TRUE(faint);
  // The box spans the magnifier and the placeholder together. Reaching more than 40 past the
  // field's left edge shows that the text was drawn too.
  EXPECT_GT(faint->x + faint->w, 604 + 40);
  EXPECT_FALSE(bounds_in(palette::LIGHT_TEXT));
  fresh();
  draw_search_field({604, 107, 300, 32}, "bar", 3, "Search items", false);
  EXPECT_TRUE(bounds_in(palette::LIGHT_TEXT));
}

}  // namespace
}  // namespace dm::client
