// The context menu over the rows of the trade and sell windows, right- and
// left-clicked through the game frame: what each row offers, and what
// choosing an entry sends.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "client/screen/frame/frame_fixture.hpp"
#include "client/screen/frame/game_frame.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/session/motion/item_moves.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "game/content/catalog.hpp"
#include "shapes/frame.hpp"

namespace dm::client {
namespace {

namespace items = game::items;
namespace mo = menu_option;
namespace et = examine_target;
namespace cm = protocol::client_message;
namespace ts = protocol::trade_step;
using Options = std::vector<MenuOption>;

constexpr std::uint64_t ALL = std::numeric_limits<std::uint64_t>::max();

constexpr float SCREEN_W = 1280, SCREEN_H = 720;

// A session in play and the channels of its frames.
struct Frames {
  SessionState state = testing_motion::playing();
  ScreenUi ui;
  std::pair<base::Sender<protocol::InboxItem>, base::Receiver<protocol::InboxItem>> inbox =
      base::make_channel<protocol::InboxItem>();
  std::pair<base::Sender<protocol::ClientMessage>, base::Receiver<protocol::ClientMessage>> requests =
      base::make_channel<protocol::ClientMessage>();
  double time = 1.0;

  Frames() {
    shapes::set_screen_size(SCREEN_W, SCREEN_H);
    shapes::set_view_scale(shapes::Explicit{SCREEN_W, SCREEN_H, 1});
    state.world->pack = {game::ItemStack{&items::knife, 2}, game::ItemStack{&items::coins, 250},
                         game::ItemStack{&items::sinew, 7}};
  }
  // What the server sends, taken in by the next frame.
  void from_server(protocol::ServerEvent event) { (void)inbox.first.send(testing_frame::item(std::move(event))); }
  ScreenLayout layout() const {
    return layout_screen(state, screen_regions(SCREEN_W, SCREEN_H, state.side_tab), ui.places, {0, 0, SCREEN_W, SCREEN_H});
  }
  // One frame with the pointer at p; what it sent.
  std::vector<protocol::ClientMessage> press(shapes::Point p, bool right) {
    AttackPointer attack;
    bool said = false, right_done = false, drag = false;
    time += 0.5;
    const PointerInput pointer{p.x, p.y, time, 0.0f, right, !right, !right, false};
    run_game_frame(inbox.second, requests.first, state, ui, FrameOptions{}, FrameScript{attack, said, right_done, drag},
                   {}, pointer, 0.016f);
    return requests.second.drain();
  }
  // A right press at p: the options of the menu it opened.
  Options menu_at(shapes::Point p) {
    ui.context_menu.reset();
    (void)press(p, true);
    Options out;
    if (ui.context_menu)
      for (const MenuEntry& row : ui.context_menu->rows) out.push_back(row.option);
    return out;
  }
  // A left press on row i of the open menu: what it sent.
  std::vector<protocol::ClientMessage> choose(std::size_t i) {
    if (!ui.context_menu) {
      ADD_FAILURE() << "no menu is open";
      return {};
    }
    const ContextMenu& m = *ui.context_menu;
    return press({m.x + m.width / 2, m.y + 24 + 22 * static_cast<float>(i) + 11}, false);
  }
};

shapes::Point cell(const shapes::Rect& origin, std::size_t i) {
  return {origin.x + static_cast<float>(i % 4) * 48 + 22, origin.y + static_cast<float>(i / 4) * 48 + 22};
}

Options own_offer(const game::ItemDef& item, ExamineTarget examined) {
  return {mo::RemoveOffer{&item, 0}, mo::RemoveOffer{&item, 1}, mo::RemoveOffer{&item, 2}, mo::RemoveOffer{&item, 3},
          mo::RemoveOfferX{&item}, mo::Examine{std::move(examined)}, mo::Cancel{}};
}

void open_trade(SessionState& s) {
  protocol::TradeOffer offer;
  offer.name = "Ann";
  offer.your_offer = {{&items::knife, 2}, {&items::coins, 250}};
  offer.their_offer = {{&items::bronze_arrows, 100}, {&items::coins, 40}, {&items::sinew, 3}, {&items::iron_bar, 2}};
  offer.trade_number = 3;
  s.current_trade_offer = offer;
  s.trade_window = TradeWindow{offer, {}, {}, 0.0f, TradeWindowState::Silent};
}

TEST(TradeRowsMenu, OwnRowsTakeBackTheirRowsAreExamined) {
  Frames f;
  open_trade(f.state);
  const ScreenLayout layout = f.layout();
  ASSERT_TRUE(layout.block<PanelKind::TradeWindow>());
  const TradeLayout& t = *layout.block<PanelKind::TradeWindow>();

  EXPECT_EQ(f.menu_at(cell(t.grids.own, 0)), own_offer(items::knife, et::Item{&items::knife}));
  EXPECT_EQ(f.menu_at(cell(t.grids.own, 1)), own_offer(items::coins, et::Coins{250}));
  EXPECT_EQ(f.menu_at(cell(t.grids.other, 0)), (Options{mo::Examine{et::Item{&items::bronze_arrows}}, mo::Cancel{}}));
  EXPECT_EQ(f.menu_at(cell(t.grids.other, 1)), (Options{mo::Examine{et::Coins{40}}, mo::Cancel{}}));
  EXPECT_TRUE(f.menu_at(cell(t.grids.own, 2)).empty()) << "an empty cell of the own side";
  const shapes::Point first = cell(t.grids.own, 0);
  EXPECT_TRUE(f.menu_at({first.x + 24, first.y}).empty()) << "the gap between cells";

  // Examining the coins tells the pile's count; "Remove 5" of them, then
  // "Remove All" of the knife, each a step of the trade.
  ASSERT_FALSE(f.menu_at(cell(t.grids.own, 1)).empty());
  EXPECT_TRUE(f.choose(5).empty());
  ASSERT_FALSE(f.state.log.lines.empty());
  EXPECT_EQ(f.state.log.lines.back().text, "250 coins.");
  ASSERT_FALSE(f.menu_at(cell(t.grids.own, 1)).empty());
  EXPECT_EQ(f.choose(1), (std::vector<protocol::ClientMessage>{
                             cm::DoItem{protocol::item_action::TradeStep{ts::RemoveOffer{&items::coins, 5}}}}));
  EXPECT_FALSE(f.ui.context_menu) << "a choice closes the menu";
  ASSERT_FALSE(f.menu_at(cell(t.grids.own, 0)).empty());
  EXPECT_EQ(f.choose(3), (std::vector<protocol::ClientMessage>{
                             cm::DoItem{protocol::item_action::TradeStep{ts::RemoveOffer{&items::knife, ALL}}}}));
}

TEST(TradeRowsMenu, OwnRowsAreTheOfferWithTheQueuedStepsApplied) {
  Frames f;
  open_trade(f.state);
  // Taken back but not yet confirmed: the coins move up into the knife's cell.
  queue_item_action(f.state.item_actions, protocol::item_action::TradeStep{ts::RemoveOffer{&items::knife, 2}});
  const ScreenLayout layout = f.layout();
  ASSERT_TRUE(layout.block<PanelKind::TradeWindow>());
  const TradeLayout& t = *layout.block<PanelKind::TradeWindow>();
  EXPECT_EQ(f.menu_at(cell(t.grids.own, 0)), own_offer(items::coins, et::Coins{250}));
}

TEST(TradeRowsMenu, TheirRowsFollowTheirOfferAsItChanges) {
  Frames f;
  open_trade(f.state);
  const ScreenLayout layout = f.layout();
  ASSERT_TRUE(layout.block<PanelKind::TradeWindow>());
  const TradeLayout& t = *layout.block<PanelKind::TradeWindow>();
  const auto examined = [&](std::size_t i) { return f.menu_at(cell(t.grids.other, i)); };
  const auto examines = [](ExamineTarget e) { return Options{mo::Examine{std::move(e)}, mo::Cancel{}}; };
  // His offer as the server sends it, seen from the next world update on.
  std::uint64_t tick = 100;
  const auto he_offers = [&](std::vector<game::ItemStack> theirs) {
    protocol::TradeOffer offer = *f.state.current_trade_offer;
    offer.their_offer = std::move(theirs);
    f.from_server(protocol::TradeWindow{offer});
    f.from_server(protocol::ServerEvent{protocol::Box<protocol::WorldUpdate>(
        protocol::WorldUpdate{testing_frame::view_at(++tick, testing_motion::HERE), {}})});
  };
  EXPECT_EQ(examined(1), examines(et::Coins{40}));

  // He takes the coins out: they stay in their row, marked taken out, and
  // the rows after keep theirs.
  he_offers({{&items::bronze_arrows, 100}, {&items::sinew, 3}, {&items::iron_bar, 2}});
  EXPECT_EQ(examined(1), examines(et::Coins{40}));
  ASSERT_EQ(f.state.world->header.tick, tick) << "the update was taken in";
  EXPECT_EQ(examined(0), examines(et::Item{&items::bronze_arrows}));
  EXPECT_EQ(examined(2), examines(et::Item{&items::sinew}));
  EXPECT_EQ(examined(3), examines(et::Item{&items::iron_bar}));

  // Then the sinew, and 25 coins come back at the end: the coins' old row
  // is gone, the sinew keeps its place in the order just before.
  he_offers({{&items::bronze_arrows, 100}, {&items::iron_bar, 2}, {&items::coins, 25}});
  EXPECT_EQ(examined(0), examines(et::Item{&items::bronze_arrows}));
  EXPECT_EQ(examined(1), examines(et::Item{&items::sinew}));
  EXPECT_EQ(examined(2), examines(et::Item{&items::iron_bar}));
  EXPECT_EQ(examined(3), examines(et::Coins{25}));
}

TEST(SellRowsMenu, EachRowTakesBackItsPileAndATradeBehindGivesNothing) {
  static constexpr game::Price buys[] = {{&items::sinew, 2, 1}, {&items::knife, 5, 1}};
  static const game::NpcDef buyer{.key = "buyer", .name = "Merchant", .buys = buys};
  Frames f;
  f.state.npc_trade_panel = NpcTradePanel{{{&items::sinew, 7}, {&items::knife, 1}}, 0, &buyer};
  const ScreenLayout layout = f.layout();
  ASSERT_TRUE(layout.block<PanelKind::SellWindow>());
  const shapes::Rect inner = layout.block<PanelKind::SellWindow>()->frame.rect;
  const auto row = [&](float i) { return shapes::Point{inner.x + 40, inner.y + 52 + 42 * i + 21}; };
  EXPECT_EQ(f.menu_at(row(0)), own_offer(items::sinew, et::Item{&items::sinew}));
  EXPECT_EQ(f.menu_at(row(1)), own_offer(items::knife, et::Item{&items::knife}));
  EXPECT_TRUE(f.menu_at(row(2)).empty()) << "below the last row";
  EXPECT_TRUE(f.menu_at({inner.x + 4, row(0).y}).empty()) << "the margin left of the rows";

  ASSERT_FALSE(f.menu_at(row(0)).empty());
  EXPECT_TRUE(f.choose(0).empty()) << "the sale is the player's own until sold";
  EXPECT_EQ(f.state.npc_trade_panel->rows.front().count, 6u) << "one sinew taken back from the sale";

  // With a trade open as well, the sell window takes the turn: where it
  // lies over the trade window its rows answer, and the trade's cells
  // beside it give nothing.
  open_trade(f.state);
  const ScreenLayout both = f.layout();
  ASSERT_TRUE(both.block<PanelKind::TradeWindow>());
  const TradeLayout& t = *both.block<PanelKind::TradeWindow>();
  const shapes::Point beside = cell(t.grids.other, 3);
  ASSERT_GT(beside.x, inner.x + inner.w) << "the trade's fourth cell of theirs lies beside the sell window";
  EXPECT_TRUE(f.menu_at(beside).empty());
  EXPECT_EQ(f.menu_at(row(1)), own_offer(items::knife, et::Item{&items::knife}));
  f.state.npc_trade_panel.reset();
  EXPECT_EQ(f.menu_at(beside), (Options{mo::Examine{et::Item{&items::iron_bar}}, mo::Cancel{}})) << "once it closes";
}

}  // namespace
}  // namespace dm::client
