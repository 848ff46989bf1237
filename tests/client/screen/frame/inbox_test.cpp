/*
 * Feeds inbox items one at a time to apply_inbox_item and checks what each does to a SessionState.
 * The main subject is the hold: in a session already being played, a level change or certain world
 * updates go into held_updates instead of being applied, and what comes after queues behind them.
 * Even while held, a world update still moves the tick clock, and a death still leaves a fallen
 * figure. The last test drains a channel and applies what came out, in order.
 */
#include "client/screen/frame/inbox.hpp"

#include <gtest/gtest.h>

#include "client/screen/frame/frame_fixture.hpp"

namespace dm::client {
namespace {

using namespace testing_frame;
namespace we = game::world_event;

// A hold needs both marks: a hold state and the list of waiting updates. Tests assert this before
// they read updates->size(), since reading through an empty optional is undefined.
bool holding(const SessionState& s) {
  return s.held_updates.hold != HeldUpdates::Hold::NotHolding && s.held_updates.updates.has_value();
}

TEST(ApplyInboxItem, TheEndOfTheConnectionEndsTheSessionWithItsReason) {
  SessionState s = new_session_state();
  apply_inbox_item(s, protocol::InboxItem{protocol::InboxItem::Disconnected{"timed out"}});
  EXPECT_EQ(s.phase, SessionPhase{session_phase::Ended{"Disconnected: timed out"}});
  // A second end of the connection leaves the first reason standing.
  apply_inbox_item(s, protocol::InboxItem{protocol::InboxItem::Disconnected{"later"}});
  EXPECT_EQ(s.phase, SessionPhase{session_phase::Ended{"Disconnected: timed out"}});
}

TEST(ApplyInboxItem, ALevelChangeIsAppliedAtOnceBeforeTheWelcomeAndHeldAfter) {
  SessionState before = new_session_state();
  apply_inbox_item(before, item(protocol::LevelChange{}));
  EXPECT_FALSE(holding(before));

  SessionState s = played_session();
  apply_inbox_item(s, item(protocol::LevelChange{}));
  ASSERT_TRUE(holding(s));
  apply_inbox_item(s, item(chat("later")));
  // Two: the level change that began the hold, then the chat line.
  EXPECT_EQ(s.held_updates.updates->size(), 2u) << "updates after it wait in the held list";
  EXPECT_NE(s.log.lines.back().text, "Ada: later");
}

TEST(ApplyInboxItem, WhichWorldUpdatesStartAHold) {
  struct Case {
    const char* name;
    std::vector<game::WorldEvent> events;
    bool holds;
  };
  const std::vector<Case> cases = {
      {"a level up, a broken scroll and a climb", {we::LevelUp{}, we::Broke{}, we::Climbed{7}}, true},
      {"a broken scroll alone", {we::Broke{}}, true},
      {"only a death", {we::YouDied{}}, false},
      {"nothing", {}, false},
  };
  for (const Case& c : cases) {
    SessionState s = played_session();
    apply_inbox_item(s, item(world_update(101, c.events)));
    EXPECT_EQ(holding(s), c.holds) << c.name;
    if (!c.holds) {
      EXPECT_EQ(s.world->header.tick, 101u) << c.name << ": applied at once";
    }
  }
}

TEST(ApplyInboxItem, DuringAHoldAWorldUpdateMovesTheClockWithTheMeasuredIntervalCapped) {
  SessionState s = played_session(100);
  s.now = 10.0;
  apply_inbox_item(s, item(world_update(101)));  // no hold yet: applied
  ASSERT_EQ(s.last_tick, 101u);
  apply_inbox_item(s, item(protocol::LevelChange{}));
  ASSERT_TRUE(holding(s));
  const double old = s.smoothed_tick_interval;
  // The gap of 0.9 is taken as no more than 0.798, and the smoothed interval moves a tenth of the
  // way towards that: from 0.6 it would go to 0.6 + 0.198 * 0.1 = 0.6198.
  s.now = s.last_tick_time + 0.9;
  apply_inbox_item(s, item(world_update(102)));
  EXPECT_NEAR(s.smoothed_tick_interval - old, (0.798 - old) * 0.1, 1e-12);
  EXPECT_EQ(s.last_tick, 102u);
  EXPECT_EQ(s.last_tick_time, s.now);
  EXPECT_EQ(s.world->header.tick, 101u) << "the update itself waits";
  EXPECT_EQ(s.held_updates.updates->size(), 2u);
}

TEST(ApplyInboxItem, ADeathDuringAHoldSetsTheReleaseTick) {
  SessionState s = played_session(100);
  apply_inbox_item(s, item(protocol::LevelChange{}));
  apply_inbox_item(s, item(world_update(104, {we::YouDied{}})));
  EXPECT_EQ(s.held_updates.hold, HeldUpdates::Hold::HoldingUntil);
  // Counted from the tick of the update that carries the death, 104 + 3.5, not from the 100 the
  // session was made with.
  EXPECT_EQ(s.held_updates.release_tick, 107.5);
  EXPECT_EQ(s.fights.fallen_figures.size(), 1u);
}

TEST(ApplyInboxItem, ClimbingAClosedPadlockedTrapdoorQueuesOneSoundEach) {
  SessionState s = played_session();
  const game::PassageDef* trapdoor = testing_mirror::passage("padlocked_trapdoor");
  ASSERT_NE(trapdoor, nullptr);
  const game::PassageDef* other = nullptr;
  for (const game::PassageDef* p : game::passage_defs())
    if (p != trapdoor) other = p;
  ASSERT_NE(other, nullptr);
  // Only the climbs of passage 1 are to count: 2 has its flag set, 3 is another kind of passage,
  // and 9 has no entry here. The repeated climb of 1 counts again, which makes two.
  s.world->passages = {PassageEntry{.id = 1, .passage = trapdoor, .flag = false},
                       PassageEntry{.id = 2, .passage = trapdoor, .flag = true},
                       PassageEntry{.id = 3, .passage = other, .flag = false}};
  apply_inbox_item(s, item(world_update(101, {we::Climbed{1}, we::Climbed{2}, we::Climbed{3}, we::Climbed{9},
                                              we::Climbed{1}})));
  EXPECT_EQ(s.trapdoor_sounds_due, 2u);
}

TEST(DrainSessionInbox, TakesEverythingWaitingInOrderWithoutBlocking) {
  auto [sender, receiver] = base::make_channel<protocol::InboxItem>();
  EXPECT_TRUE(drain_session_inbox(receiver).empty());
  sender.send(item(protocol::PlaceInLine{5}));
  sender.send(item(protocol::PlaceInLine{3}));
  std::vector<protocol::InboxItem> items = drain_session_inbox(receiver);
  ASSERT_EQ(items.size(), 2u);
  SessionState s = new_session_state();
  // The place in line is overwritten by each item, so ending on 3 shows that the later one was
  // applied last.
  for (auto& i : items) apply_inbox_item(s, std::move(i));
  EXPECT_EQ(s.phase, SessionPhase{session_phase::WaitingInLine{3}});
}

}  // namespace
}  // namespace dm::client
