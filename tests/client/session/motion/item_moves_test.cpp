/*
 * Checks what happens when the player acts on the pack or the bank. An action is tried against the
 * session first: a refused one writes a line to the log, one that changes nothing is dropped in
 * silence, and one that changes the view is queued in item_actions. An accepted action also brings
 * the open panels and the selected slot into line with the new view, which the later tests follow.
 */
#include "client/session/motion/item_moves.hpp"

#include <gtest/gtest.h>

#include "client/session/motion/motion_fixture.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"

namespace dm::client {
namespace {

namespace ia = protocol::item_action;
namespace bm = game::bank_move;
namespace items = game::items;

constexpr Tile HERE{10, 10, 0};

// A playing session whose pack holds the given stacks, the player on HERE.
SessionState with_pack(std::vector<std::optional<game::ItemStack>> pack) {
  SessionState s = testing_motion::session_with_world();
  s.phase = session_phase::Playing{};
  testing_motion::add_player(s, testing_motion::OWN, HERE, "Me");
  // Pads with empty slots, so 0 to 39 are valid and 40 is the first slot past the pack.
  pack.resize(40);
  s.world->pack = std::move(pack);
  return s;
}

std::vector<std::string> lines(const SessionState& s) {
  std::vector<std::string> out;
  for (const LogLine& l : s.log.lines) out.push_back(l.text);
  return out;
}

using testing_motion::stack;

TEST(UsePackItem, WritesTheRefusalInThePlayersWordsAndSendsNothing) {
  const game::ItemDef& helm = items::iron_full_helm;
  struct Case {
    const char* what;
    std::function<void(SessionState&)> setup;
    protocol::ItemAction action;
    std::string line;
  };
  // The verb follows the item, wear for the helm and wield for the bow, and the refusal for a
  // stone names no item. A trade that is still opening blocks equipment just as an open one does.
  const Case cases[] = {
      {"a new item dropped on a tile holding 32",
       [](SessionState& s) { s.world->header.ground_pile_count = 32; }, ia::DropItem{0, &items::knife},
       "Can't drop Knife: too many items on the ground"},
      {"eating a stone", [](SessionState&) {}, ia::Eat{1, &items::copper_ore}, "You can't eat that."},
      {"eating from an empty slot", [](SessionState&) {}, ia::Eat{5, &items::trout}, "Can't eat Trout: nothing in that slot"},
      {"breaking anything but the return scroll", [](SessionState&) {}, ia::Break{0, &items::knife},
       "Can't break Knife: not something to break"},
      {"wearing a helmet while a trade is open", [](SessionState& s) { s.trade_window = TradeWindow{}; },
       ia::Wear{3, &helm}, fmt::format("Can't wear {}: not while trading", helm.name)},
      {"wielding a bow while a trade is opening", [](SessionState& s) { s.pending_trade_opening.due = true; },
       ia::Wear{4, &items::shortbow}, fmt::format("Can't wield {}: not while trading", items::shortbow.name)},
  };
  for (const Case& c : cases) {
    // These fill slots 0 to 4 in order, so the case that eats from slot 5 meets an empty one.
    SessionState s = with_pack({stack(items::knife), stack(items::copper_ore), stack(items::trout), stack(helm),
                                stack(items::shortbow)});
    c.setup(s);
    use_pack_item(s, c.action);
    EXPECT_EQ(lines(s), std::vector<std::string>{c.line}) << c.what;
    EXPECT_TRUE(s.item_actions.to_send.empty()) << c.what;
    EXPECT_TRUE(s.item_actions.sent.empty()) << c.what;
  }
}

TEST(UsePackItem, QueuesAMoveThatChangesTheViewAndReplaysItAtOnce) {
  SessionState s = with_pack({stack(items::trout), stack(items::trout), stack(items::return_scroll)});
  s.selected_pack_slot = std::pair<std::uint64_t, const game::ItemDef*>{2, &items::return_scroll};
  use_pack_item(s, ia::Eat{0, &items::trout});
  ASSERT_EQ(s.item_actions.to_send.size(), 1u);
  EXPECT_EQ(s.item_actions.queued, 1u);
  // The first meal is still pending, so the second is refused.
  use_pack_item(s, ia::Eat{1, &items::trout});
  EXPECT_EQ(lines(s), std::vector<std::string>{"Can't eat Trout: still eating"});
  // Breaking the last scroll empties its slot, and the scroll held for use goes with it.
  use_pack_item(s, ia::Break{2, &items::return_scroll});
  // The two are the first meal and the broken scroll; the refused second meal was not queued.
  EXPECT_EQ(s.item_actions.sent.size(), 2u);
  EXPECT_FALSE(s.selected_pack_slot);
}

TEST(UsePackItem, DropsMovesThatChangeNothing) {
  SessionState s = with_pack({stack(items::knife)});
  use_pack_item(s, ia::MoveSlot{0, 0});
  // Both slots are empty, so swapping them would leave the pack as it is.
  use_pack_item(s, ia::MoveSlot{5, 6});
  use_pack_item(s, ia::DropItem{0, &items::trout});  // the slot holds something else by now
  use_pack_item(s, ia::MoveSlot{0, 40});             // past the pack
  EXPECT_TRUE(s.item_actions.sent.empty());
  EXPECT_TRUE(s.log.lines.empty());
  // An item already lying on the tile may always be dropped there.
  s.world->header.ground_pile_count = 32;
  GroundItem lying;
  lying.tile = HERE;
  lying.item = &items::knife;
  s.world->ground_items.push_back(lying);
  use_pack_item(s, ia::DropItem{0, &items::knife});
  EXPECT_EQ(s.item_actions.sent.size(), 1u);
  EXPECT_TRUE(s.log.lines.empty());
}

// Dropping the one trout removes its row from the offer. The knife row asks for 3 while the pack
// holds 1, so it is cut to 1 in the same pass.
TEST(UsePackItem, CapsTheSellWindowAtWhatThePackStillHolds) {
  SessionState s = with_pack({stack(items::knife), stack(items::trout)});
  s.npc_trade_panel = NpcTradePanel{{{&items::trout, 1}, {&items::knife, 3}}, 5, nullptr};
  use_pack_item(s, ia::DropItem{1, &items::trout});
  EXPECT_EQ(s.npc_trade_panel->rows, (game::Offer{{&items::knife, 1}}));
  EXPECT_EQ(s.npc_trade_panel->rows[0].count, 1u);
}

// Withdrawing the one copper ore empties tab 2 and removes it. A player looking at tab 2 goes back
// to tab 0 with the scroll at the top; one looking at tab 3 follows the sinew to tab 2, and tab 1
// is untouched, both keeping their scroll.
TEST(MoveBankPile, KeepsTheShownTabWhenAnEarlierTabEmpties) {
  const struct {
    std::uint64_t shown;
    std::uint64_t after;
  } cases[] = {{2, 0}, {3, 2}, {1, 1}};
  for (const auto& c : cases) {
    SessionState s = with_pack({});
    s.bank = BankTabs{{stack(items::knife)}, {stack(items::trout)}, {stack(items::copper_ore)}, {stack(items::sinew)}};
    s.bank_panel = BankPanel{};
    s.bank_panel->tab = c.shown;
    s.bank_panel->scroll = 40.0f;
    move_bank_pile(s, ia::BankMove{bm::Withdraw{&items::copper_ore, 1, std::nullopt}});
    ASSERT_EQ(s.item_actions.sent.size(), 1u) << c.shown;
    EXPECT_EQ(s.bank_panel->tab, c.after) << c.shown;
    EXPECT_EQ(s.bank_panel->scroll, c.after == 0 ? 0.0f : 40.0f) << c.shown;
  }
}

// The session holds a copy of the bank but no bank_panel, and it is the missing panel that stops
// the withdrawal.
TEST(MoveBankPile, DoesNothingWithoutTheBankOpen) {
  SessionState s = with_pack({});
  s.bank = BankTabs{{stack(items::knife)}};
  move_bank_pile(s, ia::BankMove{bm::Withdraw{&items::knife, 1, std::nullopt}});
  EXPECT_TRUE(s.item_actions.sent.empty());
}

}  // namespace
}  // namespace dm::client
