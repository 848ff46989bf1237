// The bank and a trade window through the real renderer, headless; written
// to DUNMARSH_SCREENSHOT_DIR when set, for a person to look at.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "gpu/gpu_support.hpp"
#include "client/art/glyphs.hpp"
#include "client/art/text.hpp"
#include "client/screen/bank/bank_contents.hpp"
#include "client/screen/bank/draw_bank.hpp"
#include "client/screen/trade/windows_layout.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/item_cell.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/panel.hpp"
#include "game/content/catalog.hpp"
#include "gpu/png.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using Pixel = std::array<std::uint8_t, 4>;
namespace items = game::items;

// The offset is counted in whole rows, then pixels, then four bytes a pixel: (500, 460) at width
// 1280 begins at (460 * 1280 + 500) * 4 = 2357200. The point must lie within the frame, as nothing
// here checks it.
Pixel pixel_at(const gpu::CapturedFrame& frame, std::uint32_t x, std::uint32_t y) {
  const std::size_t at = (std::size_t{y} * frame.width + x) * 4;
  return {frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2], frame.pixels[at + 3]};
}

// The bank covers x 20 to 620 and the trade window 650 to 1250, so both fit in one 1280 wide
// picture without touching.
const PanelFrame BANK{{0, 0, 1280, 720}, {20, 60, 600, 470}, {576, 68, 28, 28}, {20, 60, 600, 44}};
const PanelFrame TRADE{{0, 0, 1280, 720}, {650, 60, 600, 470}, {1206, 68, 28, 28}, {650, 60, 600, 44}};

// Builds one session that feeds both windows: bank tabs, inventory slots and loot for the bank,
// and an offer with its change history for the trade. Everything is fixed, so the picture comes
// from the same data on each run.
SessionState canned_state() {
  SessionState state = new_session_state();
  state.bank_panel.emplace();
  state.bank_click_amount = BankQuantity::Ten;
  InventoryView view;
  // The second tab has eleven piles, one more than the ten that fit in a row at this panel width,
  // so its block wraps to a second row.
  view.bank = {{{&items::coins, 12500}, {&items::knife, 1}, {&items::iron_axe, 1}, {&items::sinew, 3}},
               {{&items::bronze_arrows, 240}, {&items::iron_arrows, 75}, {&items::arrow_shafts, 1500},
                {&items::bone_arrowheads, 30}, {&items::bronze_arrowheads, 12}, {&items::shortbow, 1},
                {&items::oak_shortbow, 1}, {&items::leather_body, 1}, {&items::leather_cowl, 1},
                {&items::leather_chaps, 1}, {&items::leather_boots, 1}},
               {{&items::parchment, 6}, {&items::return_scroll, 2}}};
  view.slots = {game::ItemStack{&items::knife, 1}, game::ItemStack{&items::sinew, 8},
                game::ItemStack{&items::coins, 300}};
  state.inventory_view.view = std::move(view);
  state.loot_chest.assign(12, {&items::sinew, 1});

  protocol::TradeOffer offer;
  offer.name = "Ann";
  offer.your_offer = {{&items::knife, 1}, {&items::coins, 250}};
  offer.their_offer = {{&items::bronze_arrows, 100}, {&items::leather_body, 1}};
  offer.trade_number = 3;
  offer.they_accepted = true;
  state.current_trade_offer = offer;
  state.trade_window.emplace();
  // The history matches the offer above: bronze arrows went from 50 to 100, and 20 iron arrows
  // were taken out, so they are in the previous list but no longer in their_offer. The leather
  // body has no change recorded and serves as the plain case.
  state.trade_window->changes = {{TradeChange::Tag::CountChanged, &items::bronze_arrows, 50},
                                 {TradeChange::Tag::Removed, &items::iron_arrows, 20}};
  state.trade_window->previous = {{&items::iron_arrows, 20}, {&items::bronze_arrows, 50}};
  return state;
}

// Puts the trade window together from the shared widgets at fixed places. The state must hold both
// a current offer and a trade window, because the optionals are dereferenced without a check.
void draw_trade_window(const SessionState& state) {
  // The returned x is where the title has to end, so the text box below is measured from 666 up to
  // it.
  const float right = draw_panel_frame(TRADE, palette::GOLD, true, TRADE.rect.y + 44, -1, -1);
  draw_text_in_box({666, 60, right - 666, 44}, "Trade with Ann", {palette::LIGHT_TEXT, 16, true}, TextAlign::Left);
  const OfferGridLayout grids{{676, 150, 188, 188}, {966, 150, 188, 188}, 4};
  std::vector<OfferCell> mine;
  const std::optional<protocol::TradeOffer> rows = offer_rows(state);
  for (const game::ItemStack& s : rows->your_offer) mine.push_back({s.item, s.count, OfferCellMark::Plain});
  std::vector<OfferCell> theirs;
  // Their side is built from the present offer, the recorded changes and the previous offer
  // together, since the present offer alone no longer holds a removed item.
  for (const OfferLine& l : offer_lines(*state.current_trade_offer, offer_changes(state.trade_window->changes),
                                        state.trade_window->previous)) {
    // Every change other than None and Changed gets the dimmed mark, so a new kind of change would
    // also be dimmed unless it is given its own branch.
    const OfferCellMark mark = l.change == OfferChange::Tag::None      ? OfferCellMark::Plain
                               : l.change == OfferChange::Tag::Changed ? OfferCellMark::Changed
                                                                       : OfferCellMark::ChangedDimmed;
    theirs.push_back({l.item, l.count, mark});
  }
  draw_offer_grid(grids, 0, "Your offer", mine, 2, 0);
  draw_offer_grid(grids, 1, "Their offer", theirs, 0, 0);
  draw_accept_state({676, 352, 188, 20}, "Accepted", state.current_trade_offer->you_accepted);
  draw_accept_state({966, 352, 188, 20}, "Accepted", state.current_trade_offer->they_accepted);
  draw_button({966, 470, 130, 38}, "Accept", true, -1, -1, 16);
  draw_labelled_box({826, 470, 130, 38}, "Decline", LabelMark::None, true, -1, -1);
}

// The view is set up and the glyph atlases updated before anything is drawn, and the shared shape
// list is cleared so that only this test's shapes are rendered.
TEST(BankPicture, BankAndTradeWindowOffscreen) {
  auto renderer = gpu::testing::headless_renderer(1280, 720);
  ASSERT_NE(renderer, nullptr);
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  shapes::set_frame_clock(0.25, {});
  update_glyph_atlases(1280, 720);
  shapes::ShapeList& list = shapes::shape_list();
  shapes::clear_shape_list(list);
  shapes::push_set_target(list, 0, 0, {0, 0, 1280, 720});
  // The backdrop differs from the panel colour checked below, so a window that was not drawn
  // cannot pass by showing the background.
  shapes::fill_rect(0, 0, 1280, 720, palette::bytes(27, 30, 35));

  const SessionState state = canned_state();
  const BankLayout bank = layout_bank(BANK, *bank_tab_contents(state), state.loot_chest.size(), 0);
  // Blocks follow the order tab 1, tab 2, tab 0, so block 2 is tab 0, and position 2 in it is the
  // iron axe.
  const shapes::Rect axe = bank_cell(bank, 2, 2);  // tab 0's third pile, the last block
  const float px = axe.x + 20, py = axe.y + 20;
  // The same pointer goes to the bank and to its tooltip, so the hovered cell and the tooltip are
  // about one pile.
  draw_bank(bank, state, {nullptr, nullptr, false, false}, px, py);
  draw_trade_window(state);
  // The tooltip is added after both windows, so neither is drawn over it.
  bank_tooltip(bank, state, nullptr, px, py);

  auto captured = gpu::render_frame(*renderer, list, shapes::take_texture_requests(), true);
  ASSERT_TRUE(captured && captured->has_value());
  gpu::CapturedFrame& frame = **captured;
  // The bank's empty grid below its blocks, the trade window's body right
  // of their grid, and the loot chest's badge.
  EXPECT_EQ(pixel_at(frame, 500, 460), (Pixel{18, 20, 24, 255}));
  // The right grid ends at x 966 + 188 = 1154 and the window at 1250, so x 1200 meets only the
  // window's body.
  EXPECT_EQ(pixel_at(frame, 1200, 420), (Pixel{18, 20, 24, 255}));
  EXPECT_EQ(pixel_at(frame, 460, 478), (Pixel{255, 107, 93, 255}));
  if (const char* dir = std::getenv("DUNMARSH_SCREENSHOT_DIR")) {
    ::testing::internal::CaptureStdout();
    // A failed save is reported without leaving the test, so the stdout capture is still ended on
    // the next line.
    EXPECT_TRUE(gpu::save_screenshot((std::filesystem::path(dir) / "bank_and_trade.png").string(), frame));
    ::testing::internal::GetCapturedStdout();
  }
}

}  // namespace
}  // namespace dm::client
