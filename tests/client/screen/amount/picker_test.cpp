// The amount picker's preview line and verbs, and the dialog through the
// real renderer, headless; written to DUNMARSH_SCREENSHOT_DIR when set, for
// a person to look at.
#include "client/screen/amount/picker.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "gpu/gpu_support.hpp"
#include "client/art/glyphs.hpp"
#include "client/widgets/palette.hpp"
#include "game/content/catalog.hpp"
#include "gpu/png.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using Pixel = std::array<std::uint8_t, 4>;
namespace items = game::items;

// The caret goes after the last character, as if the text had just been typed. Only the item's
// address is kept, so the definition must outlive the prompt, as the catalog's own items do here.
// Fields not named here keep their defaults.
AmountPrompt prompt(AmountPromptKind kind, const game::ItemDef& item, std::string text, std::uint64_t largest) {
  AmountPrompt p;
  p.kind = kind;
  p.item = &item;
  p.text = std::move(text);
  p.caret = p.text.size();
  p.largest = largest;
  return p;
}

// Each case pairs the typed text and its limit with the exact line and tone expected. The tone is
// part of the comparison, so a right number shown in the wrong tone still fails.
TEST(AmountPicker, PreviewSaysWhatTheAmountComesTo) {
  struct Case {
    AmountPrompt prompt;
    AmountPreview want;
  };
  using enum PreviewTone;
  // The limit is inclusive: 300 of 300 stays Plain, while 25k reads as 25,000, passes 300 and is
  // held to it. Coins are counted by name, with the singular for 1, and other items are written
  // with a multiplication sign. Empty text and "k5", whose suffix comes before any digit, both
  // give the hint instead of an amount.
  const Case cases[] = {
      {prompt(AmountPromptKind::Withdraw, items::logs, "25k", 300), {"= 300 \u00d7 Logs, all you have", HeldToLargest}},
      {prompt(AmountPromptKind::Withdraw, items::logs, "12345", 20000), {"= 12,345 \u00d7 Logs", Plain}},
      {prompt(AmountPromptKind::Deposit, items::logs, "300", 300), {"= 300 \u00d7 Logs", Plain}},
      {prompt(AmountPromptKind::Offer, items::coins, "1.5k", 2000), {"= 1,500 coins", Plain}},
      {prompt(AmountPromptKind::Offer, items::coins, "1", 2000), {"= 1 coin", Plain}},
      {prompt(AmountPromptKind::OrderPrice, items::logs, "1m", 500),
       {"= 500 coins each, the most it can be", HeldToLargest}},
      {prompt(AmountPromptKind::OrderPrice, items::logs, "40", 500), {"= 40 coins each", Plain}},
      {prompt(AmountPromptKind::RemoveFromOffer, items::logs, "", 10), {"Type a number: 250, 25k, 1.5m", NoAmount}},
      {prompt(AmountPromptKind::RemoveFromOffer, items::logs, "k5", 10), {"Type a number: 250, 25k, 1.5m", NoAmount}},
  };
  for (const Case& c : cases) EXPECT_EQ(amount_preview(c.prompt), c.want) << c.prompt.text;
}

// The verbs are matched by the numeric value of the kind, 0 to 7, so the order of this array has
// to follow the enum's. Inserting or moving a kind shifts every verb after it.
TEST(AmountPicker, EveryKindHasItsVerb) {
  const std::array<std::string_view, 8> verbs{"Withdraw", "Withdraw", "Offer",     "Remove",
                                              "Withdraw", "Deposit",  "Set price", "Take"};
  // The kind is printed through int because a std::uint8_t would stream as a character.
  for (std::uint8_t kind = 0; kind < verbs.size(); ++kind)
    EXPECT_EQ(amount_prompt_verb(AmountPromptKind{kind}), verbs[kind]) << int{kind};
}

// Pixels are stored row by row, four bytes each. At width 1280 the point (332, 148) begins at byte
// (148 * 1280 + 332) * 4 = 759088. Nothing checks the range, so the point must lie within the
// frame.
Pixel pixel_at(const gpu::CapturedFrame& frame, std::uint32_t x, std::uint32_t y) {
  const std::size_t at = (std::size_t{y} * frame.width + x) * 4;
  return {frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2], frame.pixels[at + 3]};
}

// The layout's two forms of the dialog, the price editor with two cost lines.
PanelFrame frame_of(float x, float y, float w, float h) {
  // The close button is 26 wide and ends 12 short of the right edge. The title bar stops at w -
  // 42, leaving 4 before the button, so the two never overlap.
  return {{0, 0, 1280, 720}, {x, y, w, h}, {x + w - 38, y + 10, 26, 26}, {x, y, w - 42, 42}};
}
// The confirm button ends at y + 190, 16 above the bottom of the 206 tall panel. The empty last
// place means there are no cost lines.
PickerPlaces amount_places(float x, float y) {
  return {frame_of(x, y, 300, 206), {x + 16, y + 46, 44, 44}, {x + 72, y + 48, 212, 40}, {x + 16, y + 158, 268, 32},
          std::nullopt};
}
// The cost lines take y + 156 to y + 244, and the confirm button follows at y + 254.
PickerPlaces price_places(float x, float y) {
  return {frame_of(x, y, 418, 302), {x + 16, y + 46, 44, 44}, {x + 72, y + 48, 330, 40},
          {x + 16, y + 166 + 88, 386, 32}, shapes::Rect{x + 16, y + 156, 386, 88}};
}

// Both dialogs go into one frame, side by side: the first spans x 60 to 360, the second 520 to
// 938. Screen size, scale, clock and glyph atlases are set before anything is drawn.
TEST(AmountPicker, PickerAndPriceEditorOffscreen) {
  auto renderer = gpu::testing::headless_renderer(1280, 720);
  ASSERT_NE(renderer, nullptr);
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  shapes::set_frame_clock(0.25, {});
  update_glyph_atlases(1280, 720);
  // The drawing calls below are not handed this list, so it is the shared one they add to. It is
  // cleared first to keep shapes from other tests out of the picture.
  shapes::ShapeList& list = shapes::shape_list();
  shapes::clear_shape_list(list);
  shapes::push_set_target(list, 0, 0, {0, 0, 1280, 720});
  shapes::fill_rect(0, 0, 1280, 720, palette::bytes(27, 30, 35));

  // A withdrawal typed past what the bank holds.
  SessionState amount = new_session_state();
  amount.bank_panel.emplace();
  amount.amount_prompt = prompt(AmountPromptKind::Withdraw, items::logs, "25k", 300);
  draw_amount_picker(amount_places(60, 80), amount, -1, -1);

  // A new price whose fee the bank's coins cannot pay.
  SessionState price = new_session_state();
  price.market_panel.session.emplace();
  protocol::MyOrder order;
  order.id = 5;
  order.side = protocol::OrderSide::Sell;
  order.item = &items::logs;
  order.price = 100;
  order.quantity = 50;
  order.left = 50;
  order.extra = 7;
  price.my_orders = {order};
  price.amount_prompt = prompt(AmountPromptKind::OrderPrice, items::logs, "5,000", 1'000'000);
  // The prompt refers to the order by id, so this has to equal the id given to the order in
  // my_orders above.
  price.amount_prompt.order = 5;
  price.amount_prompt.filled = true;
  draw_amount_picker(price_places(520, 80), price, -1, -1);

  auto captured = gpu::render_frame(*renderer, list, shapes::take_texture_requests(), true);
  // The result is checked at both levels, since the double dereference below needs the outer and
  // the inner value.
  ASSERT_TRUE(captured && captured->has_value());
  gpu::CapturedFrame& frame = **captured;
  // The amount field's inside right of its text, the confirm button's face
  // at its left end, and the price editor's refusal bar at its left end.
  EXPECT_EQ(pixel_at(frame, 60 + 72 + 200, 80 + 48 + 20), (Pixel{18, 20, 24, 255}));
  EXPECT_EQ(pixel_at(frame, 60 + 16 + 12, 80 + 158 + 20), (Pixel{242, 201, 76, 255}));
  // This is the same offset into the button as in the first dialog, yet a different colour is
  // expected, which tells the refused state from the ready one.
  EXPECT_EQ(pixel_at(frame, 520 + 16 + 12, 80 + 254 + 20), (Pixel{102, 93, 61, 255}));
  if (const char* dir = std::getenv("DUNMARSH_SCREENSHOT_DIR")) {
    ::testing::internal::CaptureStdout();
    // EXPECT rather than ASSERT lets a failed save run on to the line that ends the stdout
    // capture.
    EXPECT_TRUE(gpu::save_screenshot((std::filesystem::path(dir) / "amount_picker.png").string(), frame));
    ::testing::internal::GetCapturedStdout();
  }
}

}  // namespace
}  // namespace dm::client
