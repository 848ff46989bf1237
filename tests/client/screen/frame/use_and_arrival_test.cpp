// Orders that end at something, as the player gives them on the game
// screen: a station, a person who trades, a resource node or another pack
// item, with or without an item held for use; and what opens once the
// server reports that the walk arrived.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "client/screen/frame/order_targets.hpp"
#include "client/screen/frame/screen_run.hpp"
#include "client/screen/trade/windows.hpp"
#include "client/screen/trade/windows_layout.hpp"
#include "client/session/motion/trade_offers.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using namespace testing_frame;
namespace act = protocol::client_action;
namespace mo = menu_option;
namespace ev = game::world_event;
namespace items = game::items;

// Around the player at (10, 10), each a few steps away.
constexpr Tile HERE_TILE{10, 10, 0};
// The arrivals below place the player on the neighbouring tile that faces the start: {13, 10} for
// this one, {7, 10} for ANTIQUARY at {6, 10}.
constexpr Tile FURNACE{14, 10, 0};
constexpr Tile LECTERN{14, 12, 0};
constexpr Tile ANTIQUARY{6, 10, 0};  // buys most things
constexpr Tile TOOLSMITH{6, 12, 0};  // buys nothing, and says so
constexpr Tile BANKER{10, 7, 0};     // neither buys nor says
constexpr Tile TREE{10, 13, 0};

// An otherwise empty sector with two stations, three people and one tree. The people differ in how
// they trade, which decides what using an item on them does.
game::Sector town() {
  game::Sector s = testing_mirror::empty_sector(SectorKey{0, 0, 0});
  s.stations.push_back(game::PlacedStation{&game::stations::furnace, FURNACE, 0});
  s.stations.push_back(game::PlacedStation{&game::stations::lectern, LECTERN, 0});
  for (const auto& [npc, tile] : {std::pair{&game::npcs::antiquary, ANTIQUARY}, std::pair{&game::npcs::toolsmith, TOOLSMITH},
                                  std::pair{&game::npcs::banker, BANKER}})
    s.people.push_back(game::PlacedNpc{tile, npc, npc->outfit, 0, false});
  s.nodes.push_back(game::PlacedNode{TREE, &game::nodes::tree});
  return s;
}

// What the pack holds in every case: logs in two piles.
constexpr std::uint64_t AXE = 0, LOGS = 1, KNIFE = 2, ORE = 3, COINS = 4, MORE_LOGS = 5;
// A fresh pack on each call, so a case can change its copy and send that as the server's update.
// The two piles make 20 + 5 = 25 logs, which tells "this slot's pile" apart from "every log held".
game::Inventory town_pack() {
  game::Inventory pack(28);
  pack[AXE] = game::ItemStack{&items::bronze_axe, 1};
  pack[LOGS] = game::ItemStack{&items::logs, 20};
  pack[KNIFE] = game::ItemStack{&items::knife, 1};
  pack[ORE] = game::ItemStack{&items::iron_ore, 3};
  pack[COINS] = game::ItemStack{&items::coins, 40};
  pack[MORE_LOGS] = game::ItemStack{&items::logs, 5};
  return pack;
}

// The pack is put straight into the world, without a server message, so a case starts with no
// update in its history.
ScreenRun town_run() {
  ScreenRun run(town());
  run.state.world->pack = town_pack();
  return run;
}

std::uint64_t station_id(const SessionState& s, Tile at) { return s.world->stations_by_tile.at(at); }
// Compares definitions by address, which works because town() places people by pointer to the same
// catalog objects.
std::uint64_t person_id(const SessionState& s, const game::NpcDef& def) {
  for (const NpcEntry& n : s.world->npcs)
    if (n.npc == &def) return n.id;
  // Records the failure and carries on, so the function still has to return something; the 0 is
  // not an id that was found.
  ADD_FAILURE() << def.key << " is not in the world";
  return 0;
}

// What the screen shows of the panels an order may open, and the log.
std::vector<std::string> shown(const SessionState& s) {
  // Panels come first in a fixed order and log lines last, so one comparison covers them together.
  // An empty list means that none of these panels is open and nothing was logged.
  std::vector<std::string> out;
  if (const auto& d = s.make_dialog) {
    std::string line = fmt::format("make dialog '{}'", d->title);
    // A dialog opened from two pack items has no station and leaves this part out, as in "make
    // dialog 'Make' cut_shafts_logs".
    if (d->station) line += fmt::format(" of station {}", *d->station);
    for (const game::RecipeDef* r : d->recipes) line += fmt::format(" {}", r->key);
    out.push_back(line);
  }
  if (s.town_book.book) out.push_back("Town Book");
  if (const auto& p = s.npc_trade_panel) {
    std::string line = fmt::format("sell window of {}", p->buyer ? p->buyer->key : "nobody");
    for (const game::OfferLine& row : p->rows) line += fmt::format(" {} x{}", row.item->key, row.count);
    out.push_back(line);
  }
  if (s.bank_panel) out.push_back("bank");
  if (s.market_panel.session) out.push_back("market");
  if (const auto& d = s.open_dialog) {
    std::string line = fmt::format("dialogue of {}:", d->subject);
    for (const game::DialoguePage& page : d->pages)
      for (const std::string& text : page.lines) line += fmt::format(" '{}'", text);
    out.push_back(line);
  }
  // The kind is printed as its number: "log 6: Nothing interesting happens." is a line of kind 6.
  for (const LogLine& line : s.log.lines) out.push_back(fmt::format("log {}: {}", static_cast<int>(line.kind), line.text));
  return out;
}

// The ids the server gave the stations and people of the town.
struct Ids {
  std::uint64_t furnace, lectern, antiquary, toolsmith;
};
Ids ids_of(const SessionState& s) {
  // The values go in by position and share one type, so a changed order would compile and swap ids
  // without a word.
  return {station_id(s, FURNACE), station_id(s, LECTERN), person_id(s, game::npcs::antiquary),
          person_id(s, game::npcs::toolsmith)};
}

// Follows an order from the click to the panel it opens. The order must send its walk and open
// nothing, an arrival at something else must change nothing, and the matching arrival must open
// the panel and end the wait.
TEST(OrderArrival, WhatOpensOnceTheServerSaysTheWalkArrived) {
  // Expectations that contain ids are functions of Ids, because the ids are known only once the
  // case has its own run. `meanwhile` comes last with a default that does nothing, so most cases
  // can leave it out.
  struct Case {
    const char* what;
    std::function<Messages(ScreenRun&)> order;
    std::function<protocol::ClientAction(const Ids&)> sent;
    std::function<game::WorldEvent(const Ids&)> arrived;
    Tile stands;  // where the player stands at the arrival
    std::function<std::vector<std::string>(const Ids&)> opened;
    std::function<void(ScreenRun&)> meanwhile = [](ScreenRun&) {};  // before the arrival
  };
  const auto logs_on_antiquary = [](ScreenRun& r) {
    // Choosing "Use" only holds the item; the click on the person gives the order, so just the
    // click's messages are returned.
    r.choose(ScreenRun::pack_slot(LOGS), is_option<mo::UseItem>);
    return r.click(ScreenRun::on_tile(ANTIQUARY));
  };
  const auto trade_antiquary = [](const Ids& i) -> protocol::ClientAction { return act::TradeNpc{i.antiquary}; };
  const auto antiquary_ready = [](const Ids& i) -> game::WorldEvent { return ev::ReadyToTrade{i.antiquary}; };
  // The server's pack update on the way: the town's pack, changed.
  const auto pack_on_the_way = [](std::function<void(game::Inventory&)> change) {
    // The inner lambda copies `change`, since the parameter is gone by the time the case calls it.
    // It edits a new town_pack(), so the update differs from the starting pack by that change
    // alone.
    return [change](ScreenRun& r) {
      game::Inventory pack = town_pack();
      change(pack);
      r.from_server(protocol::PackSlots{std::move(pack)});
    };
  };
  // The log cases show that the slot is looked at again on arrival. After a swap with slot 20 or
  // with the ore it no longer holds logs, and the window opens empty. After a swap of the two
  // piles it still does, and 5 + 20 = 25 are offered. With the pile cut to 8, the offer is 8 + 5 =
  // 13.
  const Case cases[] = {
      {"a click on a station: its make dialog, every recipe made there",
       [](ScreenRun& r) { return r.click(ScreenRun::on_tile(FURNACE)); },
       [](const Ids& i) { return act::UseStation{i.furnace}; },
       [](const Ids& i) { return ev::StationReached{i.furnace}; }, {13, 10, 0},
       [](const Ids& i) {
         return std::vector<std::string>{
             fmt::format("make dialog 'Furnace' of station {} smelt_bronze_bar smelt_iron_bar smelt_steel_bar",
                         i.furnace)};
       }},
      {"ore used on the station: the recipes that take it",
       [](ScreenRun& r) {
         // With the ore held, the dialog lists the iron and steel recipes and leaves out
         // smelt_bronze_bar, which the plain click above does list.
         r.choose(ScreenRun::pack_slot(ORE), is_option<mo::UseItem>);
         return r.click(ScreenRun::on_tile(FURNACE));
       },
       [](const Ids& i) { return act::UseStation{i.furnace}; },
       [](const Ids& i) { return ev::StationReached{i.furnace}; }, {13, 10, 0},
       [](const Ids& i) {
         return std::vector<std::string>{
             fmt::format("make dialog 'Furnace' of station {} smelt_iron_bar smelt_steel_bar", i.furnace)};
       }},
      {"the book's station: the Town Book",
       [](ScreenRun& r) { return r.click(ScreenRun::on_tile(LECTERN)); },
       [](const Ids& i) { return act::UseStation{i.lectern}; },
       [](const Ids& i) { return ev::StationReached{i.lectern}; }, {13, 12, 0},
       [](const Ids&) { return std::vector<std::string>{"Town Book"}; }},
      {"a click on a person who buys: the sell window, empty",
       [](ScreenRun& r) { return r.click(ScreenRun::on_tile(ANTIQUARY)); },
       trade_antiquary, antiquary_ready, {7, 10, 0},
       [](const Ids&) { return std::vector<std::string>{"sell window of antiquary"}; }},
      {"logs used on a person who buys them: the sell window with every log of the pack",
       logs_on_antiquary,
       trade_antiquary, antiquary_ready, {7, 10, 0},
       [](const Ids&) { return std::vector<std::string>{"sell window of antiquary logs x25"}; }},
      {"logs used on him that left their slot on the way: the sell window, empty",
       logs_on_antiquary,
       trade_antiquary, antiquary_ready, {7, 10, 0},
       [](const Ids&) { return std::vector<std::string>{"sell window of antiquary"}; },
       pack_on_the_way([](game::Inventory& p) { std::swap(p[LOGS], p[20]); })},
      {"logs used on him whose slot holds another item at the arrival: the sell window, empty",
       logs_on_antiquary,
       trade_antiquary, antiquary_ready, {7, 10, 0},
       [](const Ids&) { return std::vector<std::string>{"sell window of antiquary"}; },
       pack_on_the_way([](game::Inventory& p) { std::swap(p[LOGS], p[ORE]); })},
      {"logs used on him whose slot holds the other pile of logs at the arrival: every log",
       logs_on_antiquary,
       trade_antiquary, antiquary_ready, {7, 10, 0},
       [](const Ids&) { return std::vector<std::string>{"sell window of antiquary logs x25"}; },
       pack_on_the_way([](game::Inventory& p) { std::swap(p[LOGS], p[MORE_LOGS]); })},
      {"logs used on him, fewer of them at the arrival: every log still held",
       logs_on_antiquary,
       trade_antiquary, antiquary_ready, {7, 10, 0},
       [](const Ids&) { return std::vector<std::string>{"sell window of antiquary logs x13"}; },
       pack_on_the_way([](game::Inventory& p) { p[LOGS]->count = 8; })},
      {"logs used on him and dropped on the way, the server not yet answering: the sell window, empty",
       logs_on_antiquary,
       trade_antiquary, antiquary_ready, {7, 10, 0},
       [](const Ids&) { return std::vector<std::string>{"sell window of antiquary"}; },
       [](ScreenRun& r) { r.choose(ScreenRun::pack_slot(LOGS), is_option<mo::Drop>); }},
      {"a person who buys nothing: the lines he closed his trade with",
       [](ScreenRun& r) { return r.choose(ScreenRun::on_tile(TOOLSMITH), is_option<mo::TradeNpc>); },
       [](const Ids& i) { return act::TradeNpc{i.toolsmith}; },
       [](const Ids& i) { return ev::ReadyToTrade{i.toolsmith}; }, {7, 12, 0},
       [](const Ids& i) {
         // A person with no sell window answers through the dialogue instead, and its subject is
         // his id.
         return std::vector<std::string>{fmt::format(
             "dialogue of {}: 'I don't buy tools back any more.' 'The Antiquary in the Dormeur quarter takes old "
             "things now.' 'Take anything you want to sell to the Antiquary.'",
             i.toolsmith)};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new run for each case, so no panel, held item or pending arrival carries over from the one
    // before.
    ScreenRun run = town_run();
    const Ids ids = ids_of(run.state);
    const Messages sent = c.order(run);
    // Compares the whole list, so a second order sent by the same click would fail too.
    EXPECT_EQ(walked_orders(sent), std::vector<protocol::ClientAction>{c.sent(ids)});
    EXPECT_EQ(shown(run.state), std::vector<std::string>{}) << "nothing opens before the arrival";
    // Since the held item is gone from here on, the arrival has to work from what the pending
    // order remembers.
    EXPECT_FALSE(run.state.selected_pack_slot) << "the order lets go of the item held for use";

    c.meanwhile(run);
    // Some other arrival first: nothing opens for it.
    run.world_update(101, HERE_TILE, {ev::StationReached{999}, ev::ReadyToTrade{999}});
    run.wait(2);
    // The wait has to survive the foreign ids: the next update still opens the panel for the right
    // one.
    EXPECT_EQ(shown(run.state), std::vector<std::string>{});

    // The player's new tile and the arrival event come in the same update, as the end of the walk.
    run.world_update(102, c.stands, {c.arrived(ids)});
    const Messages after = run.wait(2);
    EXPECT_EQ(shown(run.state), c.opened(ids));
    // The arrival uses up the wait, so a later event with the same id finds no order to complete.
    EXPECT_EQ(run.state.pending_order_arrival.state, PendingOrderArrival::State::None);
    // Searches what was sent after the arrival for the request for the book's contents.
    const bool asks_for_the_book = std::any_of(after.begin(), after.end(), [](const protocol::ClientMessage& m) {
      const auto* edit = std::get_if<protocol::client_message::BookEdit>(&m);
      return edit && std::holds_alternative<protocol::book_action::AskBook>(edit->action);
    });
    // Checked in both directions: the lectern's case must ask, and a case that opens no book must
    // not.
    EXPECT_EQ(asks_for_the_book, run.state.town_book.book.has_value()) << "the opened book asks for its pages";
  }
}

// An item chosen for "Use" is let go of when the walk arrives at a person
// who trades, whether he buys things (his sell window opens) or not (his
// closing lines do), and whether the item was used on him for the walk or
// chosen on the way.
TEST(OrderArrival, TheArrivalAtAPersonLetsGoOfTheItemHeldForUse) {
  // Pairs the two sorts of person with the two moments of choosing an item. `chosen_on_the_way`
  // makes the loop pick up the ore during the walk, after the order was given.
  struct Case {
    const char* what;
    std::function<Messages(ScreenRun&)> order;
    bool chosen_on_the_way;
    const game::NpcDef* person;
    Tile stands;
    bool sells;  // his sell window opens, else his lines
  };
  // Slot and tile are captured by value, because the returned order runs long after this call has
  // ended.
  const auto choose_then_click = [](std::uint64_t slot, Tile person) {
    return [slot, person](ScreenRun& r) {
      r.choose(ScreenRun::pack_slot(slot), is_option<mo::UseItem>);
      return r.click(ScreenRun::on_tile(person));
    };
  };
  const Case cases[] = {
      {"a person who buys nothing, ore chosen on the way",
       [](ScreenRun& r) { return r.choose(ScreenRun::on_tile(TOOLSMITH), is_option<mo::TradeNpc>); }, true,
       &game::npcs::toolsmith, {7, 12, 0}, false},
      {"a person who buys nothing, a knife used on him", choose_then_click(KNIFE, TOOLSMITH), false,
       &game::npcs::toolsmith, {7, 12, 0}, false},
      {"a person who buys things, ore chosen on the way",
       [](ScreenRun& r) { return r.click(ScreenRun::on_tile(ANTIQUARY)); }, true, &game::npcs::antiquary,
       {7, 10, 0}, true},
      {"a person who buys things, logs used on him", choose_then_click(LOGS, ANTIQUARY), false,
       &game::npcs::antiquary, {7, 10, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRun run = town_run();
    const std::uint64_t id = person_id(run.state, *c.person);
    // The order is the same TradeNpc whether the person was clicked, chosen from the menu or had
    // an item used on him.
    EXPECT_EQ(walked_orders(c.order(run)), std::vector<protocol::ClientAction>{act::TradeNpc{id}});
    // An update that leaves the player on his starting tile, so that what follows happens during
    // the walk.
    run.world_update(101, HERE_TILE);
    run.wait(1);
    if (c.chosen_on_the_way) {
      // Holding a new item must not cancel the walk's order: the arrival below still has to open
      // the window or the lines.
      run.choose(ScreenRun::pack_slot(ORE), is_option<mo::UseItem>);
      // Stops the case here if nothing is held, since the next line reads the slot through the
      // optional.
      ASSERT_TRUE(run.state.selected_pack_slot);
      EXPECT_EQ(run.state.selected_pack_slot->first, ORE);
    }
    run.world_update(102, c.stands, {ev::ReadyToTrade{id}});
    run.wait(1);
    // One of the two opens and the other stays shut, so both are checked against the same flag.
    EXPECT_EQ(run.state.npc_trade_panel.has_value(), c.sells);
    EXPECT_EQ(run.state.open_dialog.has_value(), !c.sells);
    EXPECT_FALSE(run.state.selected_pack_slot) << "the arrival lets go of the item held for use";
  }
}

// What the sell window draws of its offer: its rows with their prices, and
// the Sell button's label with the total.
std::vector<std::string> sell_window_shows(const SessionState& s) {
  // A closed window gives an empty list, while an open one with no rows still gives the button's
  // label.
  std::vector<std::string> out;
  if (!s.npc_trade_panel) return out;
  for (const PricedPile& row : sell_prices(*s.npc_trade_panel))
    out.push_back(fmt::format("{} x{} for {}", row.item->key, row.count, row.price));
  // The total is worked out by its own call, apart from the row prices, so a disagreement between
  // them shows: 2 + 12 must read "Sell for 14 coins".
  out.push_back(sell_button_label(sell_offer_total(*s.npc_trade_panel)));
  return out;
}

// Builds an offer of 25 logs and 3 ore, then sends a smaller pack. The rows must shrink to what is
// still held, and prices and total must follow.
TEST(SellWindow, ThePacksUpdateTrimsTheOfferItDrawsAndTotals) {
  struct Case {
    const char* what;
    std::function<void(game::Inventory&)> change;
    std::vector<std::string> shows;
  };
  // A row is priced as a pile in whole coins: 25 logs bring 2, 12 bring 1 and 5 bring 0, though
  // their row stays. One ore brings 4 and three bring 12.
  const Case cases[] = {
      {"the pack unchanged: the offer stays", [](game::Inventory&) {},
       {"logs x25 for 2", "iron_ore x3 for 12", "Sell for 14 coins"}},
      {"every log gone",
       [](game::Inventory& p) {
         // Both piles have to go for the row to disappear; with one left, the next case still
         // shows 5 logs.
         p[LOGS].reset();
         p[MORE_LOGS].reset();
       },
       {"iron_ore x3 for 12", "Sell for 12 coins"}},
      {"one pile of logs gone", [](game::Inventory& p) { p[LOGS].reset(); },
       {"logs x5 for 0", "iron_ore x3 for 12", "Sell for 12 coins"}},
      {"fewer logs and less ore",
       [](game::Inventory& p) {
         // The other pile is untouched, so the row falls to 7 + 5 = 12 logs.
         p[LOGS]->count = 7;
         p[ORE]->count = 1;
       },
       {"logs x12 for 1", "iron_ore x1 for 4", "Sell for 5 coins"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRun run = town_run();
    // The logs enter the offer by being used on the buyer, and the ore is added afterwards from
    // its own menu, so the logs' row comes first.
    run.choose(ScreenRun::pack_slot(LOGS), is_option<mo::UseItem>);
    run.click(ScreenRun::on_tile(ANTIQUARY));
    run.world_update(101, {7, 10, 0}, {ev::ReadyToTrade{person_id(run.state, game::npcs::antiquary)}});
    run.wait(1);
    run.choose(ScreenRun::pack_slot(ORE), [](const MenuOption& o) {
      const auto* offer = std::get_if<mo::Offer>(&o);
      return offer && offer->choice == 3;  // all of it
    });
    // Fixes the starting offer, so that a difference further down can only come from the pack
    // update.
    ASSERT_EQ(sell_window_shows(run.state),
              (std::vector<std::string>{"logs x25 for 2", "iron_ore x3 for 12", "Sell for 14 coins"}));

    game::Inventory pack = town_pack();
    c.change(pack);
    // The pack arrives as its own message, followed by a world update, and the rows are read after
    // that.
    run.from_server(protocol::PackSlots{std::move(pack)});
    run.world_update(102, {7, 10, 0});
    run.wait(1);
    EXPECT_EQ(sell_window_shows(run.state), c.shows);
  }
}

// The sell window's rows as they stand: item and count.
std::vector<std::string> offered(const SessionState& s) {
  std::vector<std::string> out;
  if (!s.npc_trade_panel) return out;
  // Unlike `shown`, this allows for a row without an item and prints it as "nothing" instead of
  // reading through a null pointer.
  for (const game::OfferLine& row : s.npc_trade_panel->rows)
    out.push_back(fmt::format("{} x{}", row.item ? row.item->key : "nothing", row.count));
  return out;
}

// The middle of row `row` of the open sell window, as this frame lays it out
// and the window's hit test finds its rows.
ScreenRun::At sell_row(const ScreenRun& run, std::uint64_t row) {
  // The position is worked out when the frame asks for it, from that frame's layout. The lambda
  // holds `run` by reference, so the run has to outlive it.
  return [&run, row](const FrameGeometry& g, const ScreenUi& ui) {
    const ScreenLayout layout = layout_screen(run.state, g.regions, ui.places, g.screen);
    // Null when no sell window is laid out; the search is then skipped and the failure below is
    // reported.
    const SellLayout* sell = layout.open_block<PanelKind::SellWindow>();
    std::optional<float> top, bottom;
    if (sell != nullptr) {
      const shapes::Rect& r = sell->frame.rect;
      // Walks down the window's middle column one unit at a time and keeps the first and last
      // height that hit the row. Hits from 100 to 119, for example, give 109.5. Asking the hit
      // test itself avoids repeating the row height and offsets here.
      for (float y = r.y; y <= r.y + r.h; y += 1) {
        if (hit_sell_window(*sell, r.x + r.w / 2, y) != SellHit{SellHit::Tag::Row, row}) continue;
        if (!top) top = y;
        bottom = y;
      }
      if (top) return shapes::Point{r.x + r.w / 2, (*top + *bottom) / 2};
    }
    // The failure names the row, but a point must still be returned, so the click goes ahead at a
    // default position.
    ADD_FAILURE() << "the sell window has no row " << row;
    return shapes::Point{};
  };
}

// Wields the pack's axe by dragging it onto the equipment tab's button.
void wield_axe_by_drag(ScreenRun& run) {
  // A drag needs several frames in this order: the press on the axe's slot, two frames with the
  // button held, the second over the tab, and the release on that same tab.
  run.frame(ScreenRun::pack_slot(AXE), true, true);
  run.hold(ScreenRun::pack_slot(AXE, 12));
  run.hold(ScreenRun::side_tab(1));
  run.frame(ScreenRun::side_tab(1), false, false, true);
}

// A click on a row of the sell window takes one of that row's item off the
// offer, on every row and on the rows of an offer that changed since.
TEST(SellWindow, AClickOnARowTakesOneOfThatRowsItem) {
  // With the window open, a click on a pack slot offers that item in full, logs from both piles
  // included, and adds its row at the end. The rows therefore follow the clicks: logs, axe, ore.
  const std::vector<std::string> made = {"logs x25", "bronze_axe x1", "iron_ore x3"};
  struct Case {
    const char* what;
    std::function<void(ScreenRun&)> change;  // after the offer was made
    std::vector<std::string> before;         // the rows then
    std::uint64_t row;                       // clicked
    std::vector<std::string> after;
  };
  const auto unchanged = [](ScreenRun&) {};
  // The later cases change the rows first. Once the logs or the axe are gone, the rows below move
  // up, and row 1, which was the axe's, is now the ore's. A click that went by the old positions
  // would take the wrong item.
  const Case cases[] = {
      {"the first row", unchanged, made, 0, {"logs x24", "bronze_axe x1", "iron_ore x3"}},
      {"the second row, its last one: the row goes, the others keep their order", unchanged, made, 1,
       {"logs x25", "iron_ore x3"}},
      {"the last row", unchanged, made, 2, {"logs x25", "bronze_axe x1", "iron_ore x2"}},
      {"the knife offered after them: its row, the last",
       [](ScreenRun& r) { r.click(ScreenRun::pack_slot(KNIFE)); },
       {"logs x25", "bronze_axe x1", "iron_ore x3", "knife x1"}, 3, made},
      {"every log gone by the server's pack update: the second row is the ore's",
       [](ScreenRun& r) {
         // Starts from the full pack and removes both log piles, so the axe and the ore stay on
         // offer.
         game::Inventory pack = town_pack();
         pack[LOGS].reset();
         pack[MORE_LOGS].reset();
         r.from_server(protocol::PackSlots{std::move(pack)});
         r.world_update(102, {7, 10, 0});
         r.wait(1);
       },
       {"bronze_axe x1", "iron_ore x3"}, 1, {"bronze_axe x1", "iron_ore x2"}},
      {"the axe wielded from the pack: the second row is the ore's", wield_axe_by_drag,
       {"logs x25", "iron_ore x3"}, 1, {"logs x25", "iron_ore x2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRun run = town_run();
    run.click(ScreenRun::on_tile(ANTIQUARY));
    run.world_update(101, {7, 10, 0}, {ev::ReadyToTrade{person_id(run.state, game::npcs::antiquary)}});
    run.wait(1);
    // This order of clicks decides the row numbers that the cases use.
    for (const std::uint64_t slot : {LOGS, AXE, ORE}) run.click(ScreenRun::pack_slot(slot));
    ASSERT_EQ(offered(run.state), made);
    c.change(run);
    // Makes sure the change has reached the offer before the click, since `c.row` counts in these
    // rows.
    ASSERT_EQ(offered(run.state), c.before);
    // Changing the offer is the client's own business: the click must send no message.
    EXPECT_TRUE(run.click(sell_row(run, c.row)).empty());
    EXPECT_EQ(offered(run.state), c.after);
  }
}

// The arrival an order waits for, as the status line and the arrival read it.
std::string waiting_for(const SessionState& s) {
  const PendingOrderArrival& p = s.pending_order_arrival;
  // Checked first, so that no kind, id or words are reported when there is no pending order.
  if (p.state == PendingOrderArrival::State::None) return "nothing";
  // Prints the "no item" marker as a word, so that it cannot be mistaken for a slot or an item.
  const auto word = [](std::uint64_t w) { return w == NO_ARRIVAL_ITEM ? std::string("none") : std::to_string(w); };
  // What the words hold depends on the target. Logs used on the antiquary leave slot 1 and the
  // logs' own word, a knife on the toolsmith leaves slot 2 and none, and ore on the furnace leaves
  // the ore's word and none.
  return fmt::format("kind {} id {} words {} {}", static_cast<int>(p.target_kind), p.target_id, word(p.words[0]),
                     word(p.words[1]));
}

// Uses a held item on a target and checks four things: the order sent, the arrival waited for,
// what the screen shows at once, and that the item is let go of even when nothing comes of it.
TEST(UseItemOn, WhatEachTargetMakesOfTheItemHeldForUse) {
  const std::string nothing = "log 6: Nothing interesting happens.";
  // Encodes the item with the client's own function, so the expected text does not depend on how
  // an item becomes a number.
  const auto item = [](const game::ItemDef& i) { return std::to_string(arrival_item(&i)); };
  struct Case {
    const char* what;
    std::uint64_t held;
    ScreenRun::At target;
    std::function<std::vector<protocol::ClientAction>(const Ids&)> sent;
    std::function<std::string(const Ids&)> waits;
    std::vector<std::string> shown;
  };
  // Refused uses and those settled within the pack send no walk and leave nothing pending, so
  // these cases share both helpers.
  const auto no_order = [](const Ids&) { return std::vector<protocol::ClientAction>{}; };
  const auto no_wait = [](const Ids&) { return std::string("nothing"); };
  const Case cases[] = {
      {"an axe on a tree its action cuts with: the walk to work it", AXE, ScreenRun::on_tile(TREE),
       [](const Ids&) {
         // The order itself carries the tree's tile and the axe. No panel opens at the end of this
         // walk, so no arrival is waited for.
         return std::vector<protocol::ClientAction>{act::UseItemOn{game::pack_tile(TREE), &items::bronze_axe}};
       },
       no_wait, {}},
      {"a knife on the tree", KNIFE, ScreenRun::on_tile(TREE), no_order, no_wait, {nothing}},
      {"logs on a person who buys them: the walk to sell them", LOGS, ScreenRun::on_tile(ANTIQUARY),
       [](const Ids& i) { return std::vector<protocol::ClientAction>{act::TradeNpc{i.antiquary}}; },
       [&](const Ids& i) { return fmt::format("kind 1 id {} words {} {}", i.antiquary, LOGS, item(items::logs)); }, {}},
      {"coins on a person who buys only other things: his no-use line", COINS, ScreenRun::on_tile(ANTIQUARY), no_order,
       no_wait, {"log 5: Antiquary: That is of no interest to me."}},
      {"a knife on a person who buys nothing but has closed lines: the walk to hear them", KNIFE,
       ScreenRun::on_tile(TOOLSMITH),
       [](const Ids& i) { return std::vector<protocol::ClientAction>{act::TradeNpc{i.toolsmith}}; },
       [](const Ids& i) { return fmt::format("kind 1 id {} words {} none", i.toolsmith, KNIFE); }, {}},
      {"a knife on a person who neither buys nor closed his trade", KNIFE, ScreenRun::on_tile(BANKER), no_order, no_wait,
       {nothing}},
      {"ore on a station that smelts it: the walk there", ORE, ScreenRun::on_tile(FURNACE),
       [](const Ids& i) { return std::vector<protocol::ClientAction>{act::UseStation{i.furnace}}; },
       [&](const Ids& i) { return fmt::format("kind 0 id {} words {} none", i.furnace, item(items::iron_ore)); }, {}},
      {"a knife on a station where nothing takes it", KNIFE, ScreenRun::on_tile(FURNACE), no_order, no_wait, {nothing}},
      {"a knife on logs of the pack: their make dialog", KNIFE, ScreenRun::pack_slot(LOGS), no_order, no_wait,
       {"make dialog 'Make' cut_shafts_logs"}},
      {"coins on logs of the pack", COINS, ScreenRun::pack_slot(LOGS), no_order, no_wait, {nothing}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRun run = town_run();
    const Ids ids = ids_of(run.state);
    // Picking "Use" from the menu is local and must send nothing; the order comes with the click
    // on the target.
    EXPECT_TRUE(run.choose(ScreenRun::pack_slot(c.held), is_option<mo::UseItem>).empty());
    ASSERT_TRUE(run.state.selected_pack_slot);
    EXPECT_EQ(run.state.selected_pack_slot->first, c.held);
    EXPECT_EQ(walked_orders(run.click(c.target)), c.sent(ids));
    EXPECT_EQ(waiting_for(run.state), c.waits(ids));
    // Read without a wait, so an entry here comes from the click itself: a refusal in the log or
    // the make dialog of two pack items. The walks show nothing yet.
    EXPECT_EQ(shown(run.state), c.shown);
    EXPECT_FALSE(run.state.selected_pack_slot) << "using the item lets go of it";
  }
}

}  // namespace
}  // namespace dm::client
