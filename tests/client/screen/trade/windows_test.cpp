// The sell, trade and duel windows through the real renderer,
// headless; written to DUNMARSH_SCREENSHOT_DIR when set, for a person to
// look at.
#include "client/screen/trade/windows.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "client/screen/offscreen.hpp"
#include "gpu/gpu_support.hpp"
#include "client/art/glyphs.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "client/session/updates/link_update.hpp"
#include "client/session/updates/world_update.hpp"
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

constexpr float W = 1280, H = 720;
// The colour left where nothing is drawn. The last duel test expects no pixel of its window to
// differ from it, so it has to match the offscreen's own background.
constexpr Pixel BACKDROP{27, 30, 35, 255};

// Reads four bytes per pixel out of rows of frame.width pixels, so in a frame 1280 wide (100.5, 2)
// starts at byte (2 × 1280 + 100) × 4 = 10,640. Fractions are cut off, which lets half-pixel
// points name the column they lie in. The point must lie inside the frame.
Pixel pixel_at(const gpu::CapturedFrame& frame, float x, float y) {
  const std::size_t at = (static_cast<std::size_t>(y) * frame.width + static_cast<std::size_t>(x)) * 4;
  return {frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2], frame.pixels[at + 3]};
}

// How many pixels of the box differ from the colour: text or a picture was drawn there.
int inked(const gpu::CapturedFrame& frame, const shapes::Rect& box, Pixel ground) {
  int n = 0;
  // Steps one pixel at a time and leaves out the right and bottom edges, so an 80 by 16 box at
  // whole coordinates looks at 1,280 pixels. The comparison is exact, so a softened text edge
  // counts as well.
  for (float y = box.y; y < box.y + box.h; ++y)
    for (float x = box.x; x < box.x + box.w; ++x) n += pixel_at(frame, x, y) != ground ? 1 : 0;
  return n;
}

// The sell window's block as the screen layout places it, at (p.x, p.y).
SellLayout sell_layout(shapes::Point p, std::uint64_t rows) {
  // An empty offer keeps the height of one row, which holds its notice: no rows and one row both
  // give 42 + 178 = 220, and two give 262.
  const float h = 42 * static_cast<float>(std::max<std::uint64_t>(rows, 1)) + 178;
  SellLayout l;
  l.frame = {{0, 0, W, H}, {p.x, p.y, 350, h}, {p.x + 350 - 38, p.y + 10, 26, 26}, {p.x, p.y, 350 - 42, 44}};
  // Rows start 52 below the window's top, so the 104 here leaves another 52 under the last row for
  // the total.
  l.sell = {p.x + 16, p.y + 104 + 42 * static_cast<float>(std::max<std::uint64_t>(rows, 1)), 200, 34};
  l.clear = {p.x + 226, l.sell.y, 108, 34};
  l.rows = rows;
  return l;
}

using testing_screen::Offscreen;

TEST(SellWindow, TheButtonWritesTheTotalOutBelowAMillion) {
  // 999,999 is the last total written with all its digits; one more switches to the short form. A
  // total of 1 takes the singular.
  const std::pair<std::uint64_t, std::string> cases[] = {
      {0, "Sell for 0 coins"},
      {1, "Sell for 1 coin"},
      {999'999, "Sell for 999,999 coins"},
      {1'000'000, "Sell for 1M"},
  };
  for (const auto& [total, label] : cases) EXPECT_EQ(sell_button_label(total), label) << total;
}

TEST(SellWindow, TheTotalSaturates) {
  // ~0ULL is the largest 64-bit number. Three times that plus 2 × 5 would wrap round to 7, so both
  // the product and the sum have to stop at the top.
  static constexpr game::Price dear[] = {{&items::sinew, ~0ULL, 1}, {&items::knife, 5, 1}};
  const game::NpcDef rich{.key = "rich", .name = "Rich", .buys = dear};
  EXPECT_EQ(sell_offer_total({{{&items::sinew, 3}, {&items::knife, 2}}, 0, &rich}), ~0ULL);
  EXPECT_EQ(sell_offer_total({{{&items::knife, 2}}, 0, &rich}), 10u);
}

TEST(SellWindow, AnEmptyOfferSaysNothingYetAndCannotBeSold) {
  Offscreen screen;
  ASSERT_NE(screen.renderer, nullptr);
  static constexpr game::Price buys[] = {{&items::knife, 5, 1}};
  static const game::NpcDef buyer{.key = "buyer", .name = "Merchant", .buys = buys};
  SessionState state = new_session_state();
  state.npc_trade_panel = NpcTradePanel{{}, 0, &buyer};
  const SellLayout layout = sell_layout({100, 100}, 0);
  // A pointer at (-1, -1) is off the screen, so nothing is drawn as hovered.
  draw_sell_window(layout, state, {-1, -1});
  const gpu::CapturedFrame frame = screen.take("sell_empty.png");

  const float x = layout.frame.rect.x, y = layout.frame.rect.y;
  // Taken from a blank stretch of the body, right of the notice, as the ground that the ink counts
  // compare with.
  const Pixel body = pixel_at(frame, x + 300, y + 90);
  EXPECT_GT(inked(frame, {x + 16, y + 66, 80, 16}, body), 20);      // "Nothing yet."
  EXPECT_EQ(inked(frame, {x + 16, y + 86, 300, 12}, body), 0);      // no row below it
  // The Sell button is the disabled gold, at its left end where no text is.
  EXPECT_EQ(pixel_at(frame, layout.sell.x + 6, layout.sell.y + 17), (Pixel{102, 93, 61, 255}));
  // One coin stands left of "0 coins", right of "Total".
  const float fy = layout.sell.y;
  // With no rows the button's top is 146 below the window's, so this box runs from 110 to 134,
  // between the end of the row band at 94 and the button.
  EXPECT_GT(inked(frame, {x + 220, fy - 36, 60, 24}, body), 40);
}

TEST(SellWindow, ACannedOfferShowsItsRowsAndTheHoveredOneOutlined) {
  Offscreen screen;
  ASSERT_NE(screen.renderer, nullptr);
  static constexpr game::Price buys[] = {{&items::sinew, 2, 1}, {&items::knife, 5, 1}};
  static const game::NpcDef buyer{.key = "buyer", .name = "Merchant", .buys = buys};
  SessionState state = new_session_state();
  state.npc_trade_panel = NpcTradePanel{{{&items::sinew, 7}, {&items::knife, 1}}, 0, &buyer};
  const SellLayout layout = sell_layout({100, 100}, 2);
  const float x = layout.frame.rect.x, y = layout.frame.rect.y;
  // The second row runs from 94 to 136 below the window's top, and the pointer is 114 below it.
  draw_sell_window(layout, state, {x + 200, y + 52 + 42 + 20});  // over the second row
  const gpu::CapturedFrame frame = screen.take("sell_offer.png");

  // For red that is 0.7 × 242 + 0.3 × 18 = 174.8, cut to 174.
  const Pixel outline{174, 146, 60, 255};  // gold at 0.7 over the window's body
  EXPECT_EQ(pixel_at(frame, x + 8, y + 52 + 42 + 20), outline);
  EXPECT_NE(pixel_at(frame, x + 8, y + 52 + 20), outline);  // not on the first row
  EXPECT_EQ(pixel_at(frame, layout.sell.x + 6, layout.sell.y + 17), (Pixel{242, 201, 76, 255}));  // live
  // Sampled between the end of the title strip at 44 and the first row at 52, where no row's
  // outline can colour it.
  const Pixel body = pixel_at(frame, x + 300, y + 48);
  EXPECT_GT(inked(frame, {x + 15, y + 58, 30, 30}, body), 100);  // the sinew's picture in its well
}

TEST(TradeWindow, NoticesFollowTheShownAcceptancesAtOnce) {
  // The acceptances as shown and as the server last gave them, with the server's notice and the
  // one that must appear.
  struct Case {
    const char* name;
    bool you, they, server_you, server_they;
    TradeWindowState server_notice, shown;
  };
  using enum TradeWindowState;
  // While both pairs agree, the server's notice stands, even PartnerChanged. Once they differ, the
  // notice follows from the shown pair: in the last case the server still has me accepted and
  // waiting, but nobody is shown as accepting, so the window falls silent.
  const Case cases[] = {
      {"as the server reported", false, false, false, false, PartnerChanged, PartnerChanged},
      {"both accepted", true, true, false, true, PartnerAccepted, PartnerAccepted},
      {"only I accepted, before the server says so", true, false, false, false, Silent, WaitingForPartner},
      {"only the partner, shown ahead", false, true, false, false, Silent, PartnerAccepted},
      {"neither any more", false, false, true, false, WaitingForPartner, Silent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shown_trade_notice(c.you, c.they, c.server_you, c.server_they, c.server_notice), c.shown);
  }
  EXPECT_EQ(trade_notice(TradeWindowState::WaitingForPartner, "Ann")->text, "Waiting for Ann\u2026");
  EXPECT_EQ(trade_notice(TradeWindowState::PartnerOutOfRoom, "Ann")->text, "Ann doesn't have enough inventory space.");
  EXPECT_FALSE(trade_notice(TradeWindowState::Silent, "Ann"));
  EXPECT_EQ(free_slots_text("Ann", 1), "Ann has 1 free inventory slot.");
  EXPECT_EQ(free_slots_text("Ann", 0), "Ann has 0 free inventory slots.");
  EXPECT_EQ(free_slots_text("Ann", 2), "Ann has 2 free inventory slots.");
  // The fill is the remaining delay over 1.2, held between 0 and 1: 0.6 gives a half, while 3.0
  // would give 2.5 and stops at 1.
  const std::pair<float, float> fills[] = {{3.0f, 1.0f}, {1.2f, 1.0f}, {0.6f, 0.5f}, {0.0f, 0.0f}, {-1.0f, 0.0f}};
  for (const auto& [delay, fill] : fills) EXPECT_FLOAT_EQ(accept_delay_fill(delay), fill) << delay;
}

// A trade in which the partner has accepted. The same offer goes in as the current one and as the
// window's own, so the two agree until a test sends a new one.
SessionState trading_state() {
  SessionState state = testing_motion::session_with_world();
  state.phase = session_phase::Playing{};
  protocol::TradeOffer offer;
  offer.name = "Ann";
  offer.your_offer = {{&items::knife, 1}, {&items::coins, 250}};
  offer.their_offer = {{&items::bronze_arrows, 100}, {&items::leather_body, 1}};
  offer.trade_number = 3;
  offer.they_accepted = true;
  offer.their_free_slots = 1;
  state.current_trade_offer = offer;
  state.trade_window.emplace();
  state.trade_window->offer = offer;
  state.trade_window->state = TradeWindowState::PartnerAccepted;
  return state;
}

TEST(TradeWindow, ACannedTradeShowsBothSidesAndALiveOrWaitingAccept) {
  // The same trade twice: ready to accept, and with half of the 1.2 delay left.
  for (const float delay : {0.0f, 0.6f}) {
    Offscreen screen;
    ASSERT_NE(screen.renderer, nullptr);
    SessionState state = trading_state();
    state.trade_window->change_countdown = delay;
    const ScreenLayout layout = layout_screen(state, screen_regions(W, H, SideTab::Inventory), PanelPlaces{}, {0, 0, W, H});
    ASSERT_TRUE(layout.block<PanelKind::TradeWindow>());
    const TradeLayout& t = *layout.block<PanelKind::TradeWindow>();
    draw_trade_window(t, state, {-1, -1});
    const gpu::CapturedFrame frame = screen.take(delay > 0 ? "trade_waiting.png" : "trade_live.png");
    const Pixel button = pixel_at(frame, t.accept.x + 6, t.accept.y + 12);
    if (delay > 0) {
      EXPECT_EQ(button, (Pixel{42, 47, 55, 255}));
      // The bar is half filled: orange at its first quarter, the well's colour at its last.
      const float bar_y = t.accept.y + t.accept.h - 7;
      // The bar starts 14 in from either end of the button, so its length is the button's width
      // less 28.
      EXPECT_EQ(pixel_at(frame, t.accept.x + 14 + (t.accept.w - 28) / 4, bar_y), (Pixel{255, 140, 102, 255}));
      EXPECT_EQ(pixel_at(frame, t.accept.x + 14 + 3 * (t.accept.w - 28) / 4, bar_y), (Pixel{18, 20, 24, 255}));
    } else {
      EXPECT_EQ(button, (Pixel{242, 201, 76, 255}));
    }
    const Pixel body = pixel_at(frame, t.frame.rect.x + t.frame.rect.w - 6, t.footer.y + 60);
    EXPECT_GT(inked(frame, {t.grids.own.x, t.grids.own.y, 44, 44}, body), 100);      // the knife's cell
    EXPECT_GT(inked(frame, {t.grids.other.x, t.grids.other.y, 44, 44}, body), 100);  // the arrows' cell
  }
}

TEST(TradeWindow, AnItemHeTakesOutIsDrawnMarkedInItsOldPlace) {
  Offscreen screen;
  ASSERT_NE(screen.renderer, nullptr);
  SessionState state = trading_state();
  // He takes the arrows out of the first cell; the server's offer is shown
  // from the next world update on.
  protocol::TradeOffer changed = *state.current_trade_offer;
  // The leather body moves up to index 0 in the server's list, yet must still be drawn in cell 1,
  // with the arrows marked in cell 0.
  changed.their_offer = {{&items::leather_body, 1}};
  apply_link_update(state, protocol::TradeWindow{changed});
  WorldHeader next = state.world->header;
  next.tick += 1;
  apply_world_update(state, std::move(next), {});
  const ScreenLayout layout = layout_screen(state, screen_regions(W, H, SideTab::Inventory), PanelPlaces{}, {0, 0, W, H});
  ASSERT_TRUE(layout.block<PanelKind::TradeWindow>());
  const TradeLayout& t = *layout.block<PanelKind::TradeWindow>();
  draw_trade_window(t, state, {-1, -1});
  const gpu::CapturedFrame frame = screen.take("trade_taken_out.png");
  // A changed cell wears the "!" badge in its top right corner; this point
  // is on its ring, beside the mark.
  const auto badge = [&](float i) { return pixel_at(frame, t.grids.other.x + 48 * i + 33, t.grids.other.y + 8); };
  EXPECT_EQ(badge(0), (Pixel{255, 140, 102, 255})) << "the arrows, taken out";
  EXPECT_NE(badge(1), (Pixel{255, 140, 102, 255})) << "the leather body, as it was";
}

TEST(DuelWindow, TheOpponentsLevelIsColouredByHowFarAboveItIs) {
  const auto pale = palette::bytes(246, 214, 107), orange = palette::bytes(255, 154, 60),
             red = palette::bytes(255, 92, 74);
  struct Case {
    std::uint8_t mine, theirs;
    shapes::Colour colour;
  };
  // What counts is how far theirs is above mine: 0 or less is pale, 1 to 4 orange, 5 and more red.
  // The last two cases use the ends of the byte range, where a difference kept in a byte would
  // wrap: 0 - 255 would come out as 1 and read orange.
  const Case cases[] = {{20, 20, pale}, {20, 3, pale}, {20, 21, orange}, {20, 24, orange},
                        {20, 25, red},  {0, 255, red}, {255, 0, pale}};
  for (const Case& c : cases) {
    // The unary plus turns the bytes into ints, so a failure prints 20 and not the character with
    // that code.
    EXPECT_EQ(duel_level_colour(c.mine, c.theirs), c.colour) << +c.mine << " " << +c.theirs;
  }
}

SessionState duelling_state() {
  SessionState state = testing_motion::session_with_world();
  state.phase = session_phase::Playing{};
  InventoryView view;
  view.slots.assign(28, std::nullopt);
  view.slots[0] = game::ItemStack{&items::logs, 12};
  view.worn.worn[0] = &items::knife;
  state.inventory_view.view = std::move(view);
  DuelWindow& duel = state.duel_window.emplace();
  duel.name = "Bob";
  duel.level_mine = 20;
  duel.level_theirs = 26;
  DuelStake stake;
  // Eight worn entries, with a default stack for a slot that holds nothing; the drawing test
  // expects slot 1 to come out empty.
  stake.worn.assign(8, game::ItemStack{});
  stake.worn[0] = {&items::knife, 1};
  stake.pack = {{&items::sinew, 5}, {&items::coins, 250}};
  duel.their_stake = std::move(stake);
  return state;
}

TEST(DuelWindow, ACannedDuelShowsBothSidesTheStakesAndTheAccept) {
  struct Case {
    const char* name;
    bool at_risk;  // both sides
    std::uint8_t accepted;
    float countdown;
    Pixel accept;  // the Accept button's face at its left end
  };
  const Case cases[] = {
      {"duel_at_risk_waiting.png", true, 0, 0.6f, {42, 47, 55, 255}},
      {"duel_accepted.png", false, 1, 0.0f, {18, 20, 24, 255}},
      {"duel_live.png", false, 0, 0.0f, {242, 201, 76, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Offscreen screen;
    ASSERT_NE(screen.renderer, nullptr);
    SessionState state = duelling_state();
    state.duel_window->risk_mine = state.duel_window->risk_theirs = c.at_risk;
    state.duel_window->accepted_mine = c.accepted;
    state.duel_window->accepted_theirs = true;
    state.duel_window->accept_countdown = c.countdown;
    const ScreenLayout layout = layout_screen(state, screen_regions(W, H, SideTab::Inventory), PanelPlaces{}, {0, 0, W, H});
    ASSERT_TRUE(layout.block<PanelKind::DuelWindow>());
    const DuelLayout& d = *layout.block<PanelKind::DuelWindow>();
    const float x = d.frame.rect.x;
    // The opponent's cells start 340 from the window's left and mine 16, so x + 340 picks their
    // side here and below.
    const shapes::Rect hovered = duel_pack_cell(d, x + 340, 0);
    // Cells are 34 wide, so 17 puts the pointer in the middle of the opponent's first pack cell.
    draw_duel_window(d, state, {hovered.x + 17, hovered.y + 17});
    const gpu::CapturedFrame frame = screen.take(c.name);

    EXPECT_EQ(pixel_at(frame, d.accept.x + 6, d.accept.y + 12), c.accept);
    if (c.countdown > 0) {  // half the delay left: the bar is half filled
      const float bar_y = d.accept.y + d.accept.h - 7;
      EXPECT_EQ(pixel_at(frame, d.accept.x + 14 + (d.accept.w - 28) / 4, bar_y), (Pixel{255, 140, 102, 255}));
      EXPECT_EQ(pixel_at(frame, d.accept.x + 14 + 3 * (d.accept.w - 28) / 4, bar_y), (Pixel{18, 20, 24, 255}));
    }
    // The banner's body, clear of its centred text.
    EXPECT_EQ(pixel_at(frame, d.banner.x + 4, d.banner.y + 4),
              c.at_risk ? (Pixel{55, 33, 35, 255}) : (Pixel{18, 20, 24, 255}));
    // The player's mark inside its box, clear of the tick; the opponent's is faded.
    const Pixel own_mark = pixel_at(frame, d.risk.x + 3, d.risk.y + 15);
    const Pixel their_mark = pixel_at(frame, x + 340 + 3, d.risk.y + 15);
    if (c.at_risk) {
      EXPECT_EQ(own_mark, (Pixel{255, 107, 94, 255}));
      // Faded, the opponent's mark is a blend, so its red is held to a bound and not to an exact
      // colour.
      EXPECT_GT(their_mark[0], 150);
      EXPECT_NE(their_mark, own_mark);
    } else {
      EXPECT_EQ(own_mark, (Pixel{18, 20, 24, 255}));
      // Half a pixel in is cut to the box's first column, which is its rim.
      EXPECT_EQ(pixel_at(frame, d.risk.x + 0.5f, d.risk.y + 9), (Pixel{108, 114, 122, 255}));
      EXPECT_LT(their_mark[0], 60);
    }

    // Items in their cells, none in an empty one.
    const Pixel well{18, 20, 24, 255};
    // Leaves out the outer four or five pixels of the cell, so that a rim, gold or plain, isn't
    // counted as a picture.
    const auto picture = [](const shapes::Rect& cell) { return shapes::Rect{cell.x + 4, cell.y + 5, 26, 25}; };
    EXPECT_GT(inked(frame, picture(duel_gear_slot(d, x + 16, 0)), well), 40);   // my knife
    EXPECT_EQ(inked(frame, picture(duel_gear_slot(d, x + 16, 1)), well), 0);
    EXPECT_GT(inked(frame, picture(duel_pack_cell(d, x + 16, 0)), well), 40);   // my logs
    EXPECT_GT(inked(frame, picture(duel_gear_slot(d, x + 340, 0)), well), 40);  // their knife
    EXPECT_EQ(inked(frame, picture(duel_gear_slot(d, x + 340, 1)), well), 0);
    EXPECT_GT(inked(frame, picture(duel_pack_cell(d, x + 340, 1)), well), 40);  // their coins
    // The hovered cell is rimmed in gold; its neighbour keeps the well's rim.
    const Pixel rim = pixel_at(frame, hovered.x + 0.5f, hovered.y + 17);
    EXPECT_GT(rim[0], 150);
    EXPECT_LT(rim[2], 100);
    const shapes::Rect next = duel_pack_cell(d, x + 340, 1);
    EXPECT_EQ(pixel_at(frame, next.x + 0.5f, next.y + 17), (Pixel{42, 46, 53, 255}));
  }
}

TEST(DuelWindow, NothingIsDrawnOnceAgreedOrWithoutTheOtherSidesStake) {
  for (const bool agreed : {true, false}) {
    SCOPED_TRACE(agreed);
    Offscreen screen;
    ASSERT_NE(screen.renderer, nullptr);
    SessionState state = duelling_state();
    // Laid out while the duel can still be drawn, and the state changed afterwards, so what is
    // tested is draw_duel_window's own refusal and not the absence of a layout.
    const ScreenLayout layout = layout_screen(state, screen_regions(W, H, SideTab::Inventory), PanelPlaces{}, {0, 0, W, H});
    ASSERT_TRUE(layout.block<PanelKind::DuelWindow>());
    if (agreed) state.duel_window->timer = true;
    else state.duel_window->their_stake.reset();
    draw_duel_window(*layout.block<PanelKind::DuelWindow>(), state, {-1, -1});
    const gpu::CapturedFrame frame = screen.take("duel_not_drawn.png");
    EXPECT_EQ(inked(frame, layout.block<PanelKind::DuelWindow>()->frame.rect, BACKDROP), 0);
  }
}

}  // namespace
}  // namespace dm::client
