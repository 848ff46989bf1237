/*
 * Checks how the client session turns world updates and trade offers into what the player is
 * shown: xp stacks, level and item marks, the trade window and openings held back until their tick
 * is drawn. Each session test fills a SessionState by hand, calls one of the session's entry
 * functions and reads the fields back. Where timing matters, display_tick is set before the call,
 * because the drawn time decides what has expired or come due. The arrival opener and the list it
 * records into live outside the session, so the tests that use them clear the list first and
 * uninstall the opener last.
 */
#include "client/session/updates/marks.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "client/session/timed_openings.hpp"
#include "client/session/trade_window.hpp"
#include "client/session/updates/world_fixture.hpp"
#include "client/session/updates/world_update.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using namespace testing_world;
namespace e = game::world_event;
namespace items = game::items;

TEST(Marks, FractionalLevels) {
  struct Case {
    std::uint32_t xp;
    float level;
  };
  // Going from level 1 to 2 takes 25 xp and from 2 to 3 takes 30, so 30 xp is 5 into level 2: 2 +
  // 5/30. The pair 24 and 25 pins the step between levels, and the largest 32-bit total must land
  // on 200 with no fraction.
  for (const Case& c : std::vector<Case>{{0, 1.0f}, {24, 1.0f + 24.0f / 25.0f}, {25, 2.0f}, {30, 2.0f + 5.0f / 30.0f},
                                         {4294967295u, 200.0f}}) {
    SCOPED_TRACE(c.xp);
    EXPECT_FLOAT_EQ(fractional_level(c.xp), c.level);
  }
}

TEST(Marks, XpSumsJoinTheirSkillsStack) {
  SessionState s = grass_session();
  WorldHeader h = header_at(100, {5, 5, 0});
  h.skills = {{game::Skill::Mining, 40}};
  // Two gains of one skill in a single update become one entry, 10 + 6 = 16.
  const std::vector<game::WorldEvent> gains{e::XpGained{game::Skill::Mining, 10}, e::XpGained{game::Skill::Mining, 6}};
  s.display_tick = 100.0;
  apply_world_update(s, std::move(h), gains);
  ASSERT_EQ(s.world_update_marks.xp_stacks.size(), 1u);
  EXPECT_EQ(s.world_update_marks.xp_stacks[0].first.xp, 16u);

  WorldHeader next = header_at(101, {5, 5, 0});
  next.skills = {{game::Skill::Mining, 45}, {game::Skill::Fishing, 7}};
  const std::vector<game::WorldEvent> more{e::XpGained{game::Skill::Fishing, 7}, e::XpGained{game::Skill::Mining, 5}};
  // Half a tick later the 16 is still on display, so the new 5 adds to it and shows 21, rather
  // than starting a fresh sum.
  s.display_tick = 100.5;
  apply_world_update(s, std::move(next), more);
  const auto& stacks = s.world_update_marks.xp_stacks;
  ASSERT_EQ(stacks.size(), 2u);
  ASSERT_EQ(stacks[0].entries.size(), 2u);
  EXPECT_EQ(stacks[0].entries[1].xp, 21u);        // the sum and the shown 16
  EXPECT_EQ(stacks[0].entries[1].sequence, 1u);   // mining came second this time
  EXPECT_EQ(stacks[1].id, 1u);                    // 0 is still shown
  EXPECT_EQ(stacks[1].skill, static_cast<std::uint8_t>(game::Skill::Fishing));
}

// Within one tick the higher level wins whatever the event order: 5 then 4 keeps 5. A later tick
// replaces the mark even with a lower level, so 3 at tick 101 takes over from 5. Two level-ups of
// the same player in one update leave a single mark.
TEST(Marks, LevelMarksKeepTheHigherLevelOfOneTick) {
  SessionState s = grass_session();
  s.display_tick = 100.0;
  const std::vector<game::WorldEvent> two{e::LevelUp{game::Skill::Mining, 5}, e::LevelUp{game::Skill::Mining, 4}};
  apply_world_update(s, header_at(100, {5, 5, 0}), two);
  ASSERT_EQ(s.world_update_marks.level_marks.size(), 1u);
  EXPECT_EQ(s.world_update_marks.level_marks[0].level, 5);
  const std::vector<game::WorldEvent> lower{e::LevelUp{game::Skill::Mining, 3}, e::PlayerLevelledUp{BOB},
                                            e::PlayerLevelledUp{BOB}};
  apply_world_update(s, header_at(101, {5, 5, 0}), lower);
  EXPECT_EQ(s.world_update_marks.level_marks[0].level, 3);
  EXPECT_EQ(s.world_update_marks.level_marks[0].tick, 101u);
  EXPECT_EQ(s.world_update_marks.level_up_marks.size(), 1u);
}

TEST(Marks, ItemMarksLiveByTheirCode) {
  struct Case {
    std::uint32_t code;
    double display;
    bool kept;
  };
  // Lifetimes are divided by 0.6 to become ticks: 0.75 gives 1.25, so code 2 lasts through 101.25,
  // and code 1 through about 101.83. The 1.1f must stay a float widened to double. It differs from
  // the double 1.1 by about 2e-8, more than the 1e-9 step used here to probe the edge.
  const double work = 100.0 + static_cast<double>(1.1f) / 0.6;
  const double other = 100.0 + 0.75 / 0.6;
  // The last instant is inclusive: a mark is kept at exactly its limit and dropped just past it.
  for (const Case& c : std::vector<Case>{{1, work, true}, {1, work + 1e-9, false}, {2, other, true},
                                         {2, other + 1e-9, false}, {4, 101.0, true}}) {
    SCOPED_TRACE(c.display);
    SessionState s;
    ItemMark mark;
    mark.code = c.code;
    mark.tick = 100;
    s.world_update_marks.item_marks.push_back(mark);
    s.display_tick = c.display;
    expire_update_marks(s);
    EXPECT_EQ(s.world_update_marks.item_marks.size(), c.kept ? 1u : 0u);
  }
}

// Fills in only the partner's side and the two flags; every other field keeps its default.
protocol::TradeOffer offer(bool you, bool they, std::vector<game::ItemStack> theirs) {
  protocol::TradeOffer o;
  o.counterpart = BOB;
  o.their_offer = std::move(theirs);
  o.you_accepted = you;
  o.they_accepted = they;
  return o;
}

TEST(TradeWindow, AcceptanceFlagsSetTheStateByte) {
  struct Case {
    bool you, they;
    TradeWindowState state;
  };
  using enum TradeWindowState;
  for (const Case& c : std::vector<Case>{
           {true, true, Silent}, {true, false, WaitingForPartner}, {false, true, PartnerAccepted}, {false, false, Silent}}) {
    SCOPED_TRACE(testing::Message() << c.you << c.they);
    SessionState s;
    // The window opens with both flags inverted, so each case has to change state on the second
    // offer. For {true, false} it opens as PartnerAccepted and must end as WaitingForPartner. The
    // pile is the same in both offers, which keeps the change list empty and lets the flags alone
    // decide.
    s.current_trade_offer = offer(!c.you, !c.they, {{&items::iron_bar, 1}});
    s.pending_trade_opening = PendingTradeOpening{true, 0};
    advance_orders(s);
    ASSERT_TRUE(s.trade_window.has_value());
    EXPECT_EQ(s.trade_window->state, acceptance_state(*s.current_trade_offer));
    receive_trade_offer(s, offer(c.you, c.they, {{&items::iron_bar, 1}}));
    EXPECT_EQ(s.trade_window->state, c.state);
    EXPECT_TRUE(s.trade_window->changes.empty());
  }
}

TEST(TradeWindow, PartnersChangesAreListedInTheOldOrder) {
  SessionState s;
  s.trade_window.emplace();
  s.trade_window->offer = offer(false, false, {{&items::iron_bar, 3}, {&items::copper_ore, 2}, {&items::bronze_arrows, 9}});
  // The arrows move from third place to first with the same count, which is no change. Piles are
  // matched by item, not by position.
  receive_trade_offer(s, offer(false, false, {{&items::bronze_arrows, 9}, {&items::copper_ore, 1}}));
  const TradeWindow& w = *s.trade_window;
  // Both entries carry the old count: 3 for the bars that went, 2 for the ore that is now 1.
  EXPECT_EQ(w.changes, (std::vector<TradeChange>{{TradeChange::Tag::Removed, &items::iron_bar, 3},
                                                 {TradeChange::Tag::CountChanged, &items::copper_ore, 2}}));
  EXPECT_EQ(w.previous.size(), 3u);
  EXPECT_FLOAT_EQ(w.change_countdown, 1.2f);
  EXPECT_EQ(w.state, TradeWindowState::PartnerChanged);

  // An offer that takes nothing away empties the list, yet the PartnerChanged state from the offer
  // before it stays.
  receive_trade_offer(s, offer(false, false, {{&items::bronze_arrows, 9}, {&items::copper_ore, 1}, {&items::iron_bar, 1}}));
  EXPECT_TRUE(s.trade_window->changes.empty());  // a pile only added
  EXPECT_EQ(s.trade_window->state, TradeWindowState::PartnerChanged);
}

TEST(TradeWindow, NoOfferClosesOnlyTheWindow) {
  SessionState s;
  s.current_trade_offer = offer(false, false, {});
  s.trade_window.emplace();
  s.pending_trade_opening = PendingTradeOpening{true, 4};
  s.amount_prompt.kind = AmountPromptKind::Offer;
  s.amount_prompt.text = "12";
  // Losing the offer also cancels an opening still waiting for its tick, which could otherwise
  // bring the window back, and drops the Offer prompt that belongs to the window. The session's
  // current_trade_offer is left alone.
  receive_trade_offer(s, std::nullopt);
  EXPECT_FALSE(s.trade_window.has_value());
  EXPECT_FALSE(s.pending_trade_opening.due);
  EXPECT_EQ(s.amount_prompt.kind, AmountPromptKind::None);
  EXPECT_TRUE(s.current_trade_offer.has_value());

  s.amount_prompt.kind = AmountPromptKind::Withdraw;  // works on the bank window, which is open
  s.bank_panel.emplace();
  receive_trade_offer(s, std::nullopt);
  EXPECT_EQ(s.amount_prompt.kind, AmountPromptKind::Withdraw);
}

// Declined, left and done all close the window through the event itself, even though the session
// still holds a current offer and the partner isn't in view. None of them leaves an item mark, not
// even a finished trade with a bar on offer.
TEST(TradeWindow, EndedTradesCloseTheWindow) {
  namespace ts = game::trade_stage;
  for (const game::WorldEvent& end : std::vector<game::WorldEvent>{e::TradeNews{ts::Declined{BOB}},
                                                                   e::TradeNews{ts::PartnerLeft{BOB}},
                                                                   e::TradeNews{ts::Done{BOB}}}) {
    SessionState s = grass_session();
    s.trade_window.emplace();
    s.current_trade_offer = offer(false, false, {{&items::iron_bar, 1}});
    const std::vector<game::WorldEvent> events{end};
    apply_world_update(s, header_at(10, {5, 5, 0}), events);  // Bob is not in sight
    EXPECT_FALSE(s.trade_window.has_value());
    EXPECT_TRUE(s.world_update_marks.item_marks.empty());
  }
}

// Kept at namespace scope because the opener is installed as a plain function, which has no
// captures to record into.
std::vector<ArrivalTarget> opened_targets;
void record_opening(SessionState&, const ArrivalTarget& target) { opened_targets.push_back(target); }

TEST(TimedOpenings, OpenWhenTheDrawnWorldArrives) {
  opened_targets.clear();
  install_arrival_opener(&record_opening);
  SessionState s;
  // Half a tick before both deadlines: neither the trade opening nor the arrival may fire, and
  // both must stay pending.
  s.display_tick = 9.5;
  s.pending_trade_opening = PendingTradeOpening{true, 10};
  s.pending_order_arrival.state = PendingOrderArrival::State::Arrived;
  s.pending_order_arrival.arrival_tick = 10;
  s.pending_order_arrival.target_kind = ArrivalKind::Person;
  s.pending_order_arrival.target_id = 42;
  s.pending_order_arrival.words = {3, 7};
  advance_orders(s);
  EXPECT_TRUE(s.pending_trade_opening.due);
  EXPECT_EQ(s.pending_order_arrival.state, PendingOrderArrival::State::Arrived);
  EXPECT_TRUE(opened_targets.empty());
  s.display_tick = 10.0;
  // A window is put up by hand to show that a due opening follows the current offer: with none, it
  // clears the window instead of leaving an old one up.
  s.trade_window.emplace();
  advance_orders(s);
  EXPECT_FALSE(s.pending_trade_opening.due);
  EXPECT_FALSE(s.trade_window.has_value());  // no current offer: closed
  EXPECT_EQ(s.pending_order_arrival.state, PendingOrderArrival::State::None);
  // The two words travel with the kind and id, so the opener gets the whole target.
  EXPECT_EQ(opened_targets, (std::vector<ArrivalTarget>{{ArrivalKind::Person, 42, 3, 7}}));
  advance_orders(s);  // fires once
  EXPECT_EQ(opened_targets.size(), 1u);
  install_arrival_opener(nullptr);
}

TEST(TimedOpenings, AReachedTargetWaitsForAnOpener) {
  opened_targets.clear();
  install_arrival_opener(nullptr);
  SessionState s;
  s.display_tick = 10.0;
  s.pending_order_arrival.state = PendingOrderArrival::State::Arrived;
  s.pending_order_arrival.arrival_tick = 10;
  // The tick is due but there is nobody to hand the target to, so the arrival stays Arrived rather
  // than being lost. The next call after an opener is installed delivers it once and resets the
  // state.
  advance_orders(s);
  EXPECT_EQ(s.pending_order_arrival.state, PendingOrderArrival::State::Arrived);
  install_arrival_opener(&record_opening);
  advance_orders(s);
  EXPECT_EQ(s.pending_order_arrival.state, PendingOrderArrival::State::None);
  EXPECT_EQ(opened_targets.size(), 1u);
  install_arrival_opener(nullptr);
}

}  // namespace
}  // namespace dm::client
