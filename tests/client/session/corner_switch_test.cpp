/*
 * Checks that the corner switch queues one round order per toggle, on and then off, and that it
 * does nothing while the first quest is at its opening step.
 */
#include "client/session/corner_switch.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace dm::client {
namespace {

// There is no quest book here, and its absence does not hold the switch back.
SessionState playing_in_world() {
  SessionState state = new_session_state();
  state.phase = session_phase::Playing{};
  state.world.emplace();
  return state;
}

TEST(ToggleCornerSwitch, OpensThenClosesAndHoldsBackForTheFirstQuest) {
  SessionState state = playing_in_world();
  toggle_corner_switch(state);
  toggle_corner_switch(state);
  using Rounds = std::vector<protocol::RoundOrder>;
  EXPECT_EQ(state.map_sketches.map_requests,
            (Rounds{protocol::round_order::RoundsOn{}, protocol::round_order::RoundsOff{}}));
  EXPECT_FALSE(state.map_open);

  // Quest progress known and the first quest still at its first step.
  SessionState held = playing_in_world();
  held.quest_book.emplace();
  held.quest_book->definitions.push_back(protocol::QuestDef{});
  held.quest_book->definitions.back().key = "mind_the_paces";
  // Index 0 points at the definition just added, so the entry is the first quest's own.
  held.quest_book->progress.push_back(protocol::QuestEntry{0, protocol::AtStep{0}});
  toggle_corner_switch(held);
  EXPECT_FALSE(held.map_open);
  EXPECT_TRUE(held.map_sketches.map_requests.empty());
}

}  // namespace
}  // namespace dm::client
