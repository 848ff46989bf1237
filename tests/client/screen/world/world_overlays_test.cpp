/*
 * Checks the pure calculations behind the world overlays: which work strokes and item flights are
 * showing, the colour and value of the player's hitpoint gauge, and how dark the hold fade is.
 * Each test fills in a bare session state by hand, calls one function on it and compares the
 * result, so no server or drawing is involved. Time is set directly: overlay ages come from the
 * display tick and the seconds per tick, while the fade reads the session's clock in seconds.
 */
#include "client/screen/world/world_overlays.hpp"

#include <gtest/gtest.h>

#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

// Ages in seconds are the gap to display_tick times seconds_per_tick, so a test wanting an age of
// 0.75 s at 0.5 s a tick passes 1.5 for a mark made at tick 0.
SessionState with_clock(double seconds_per_tick, double display_tick) {
  SessionState s = new_session_state();
  s.nominal_tick_interval = seconds_per_tick;
  s.display_tick = display_tick;
  return s;
}

// The worker's tile and the worked tile differ in x (7 against 9), so a result that mixes them up
// fails.
WorkRecord work_at(std::vector<double> strikes) {
  WorkRecord record;
  record.place = &game::stations::furnace;
  record.strikes = std::move(strikes);
  record.player_tile = {7, 8, 0};
  record.work_tile = {9, 8, 0};
  return record;
}

TEST(WorkStrikes, StrokesShowForOnePointThreeSecondsBothEndsIncluded) {
  // At 0.5 s a tick, 1.3 s is 2.6 ticks: the stroke at tick 0 is exactly that old.
  SessionState s = with_clock(0.5, 1.3 / 0.5);
  // At display tick 2.6 the stroke at -0.01 is 2.61 ticks or 1.305 s old, just past the limit, and
  // the one at 2.7 is still ahead.
  s.player_work.emplace(PlayerId{4, 1}, work_at({-0.01, 0.0, 1.25, 2.6, 2.7}));
  const std::vector<WorkStrike> shown = shown_work_strikes(s);
  ASSERT_EQ(shown.size(), 3u);  // 0.0, 1.25 and 2.6; too old and not yet struck are left out
  EXPECT_FLOAT_EQ(shown[0].age, 1.3f);
  EXPECT_FLOAT_EQ(shown[2].age, 0.0f);
  EXPECT_EQ(shown[0].target_kind, 1u);
  EXPECT_EQ(shown[0].station, &game::stations::furnace);
  EXPECT_EQ(shown[0].worker_x, 7);
  EXPECT_EQ(shown[0].tile, (Tile{9, 8, 0}));
  const std::uint32_t key = (9u << 16) | 8u;
  EXPECT_EQ(shown[0].seed, key);                       // round(0) = 0
  EXPECT_EQ(shown[1].seed, (3u * 2654435761u) ^ key);  // round(2.5) rounds the half up
}

TEST(WorkStrikes, PlayersComeInKeyOrder) {
  SessionState s = with_clock(0.6, 10);
  // Inserted out of order, with each player's index doubling as its tile x, so worker_x tells
  // whose stroke came out where.
  for (const std::uint32_t index : {9u, 2u, 5u}) {
    WorkRecord record = work_at({10});
    record.player_tile = {static_cast<std::uint16_t>(index), 0, 0};
    s.player_work.emplace(PlayerId{index, 0}, record);
  }
  const std::vector<WorkStrike> shown = shown_work_strikes(s);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].worker_x, 2);
  EXPECT_EQ(shown[1].worker_x, 5);
  EXPECT_EQ(shown[2].worker_x, 9);
}

TEST(ItemFlights, KindSixNeverFliesAndKindOneFliesLonger) {
  struct Case {
    std::uint32_t code;
    double age_seconds;
    bool shown;
  };
  const Case cases[] = {
      {0, 0.0, true}, {0, 0.75, true}, {0, 0.8, false}, {1, 1.1, true}, {1, 1.2, false},
      {5, 0.5, true}, {6, 0.0, false}, {6, 0.5, false}, {2, -0.1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " at " << c.age_seconds);
    SessionState s = with_clock(0.5, c.age_seconds / 0.5);
    ItemMark mark;
    mark.code = c.code;
    mark.item = &game::items::knife;
    mark.tick = 0;
    // The tile is packed with x in the low 16 bits and y in the high 16, giving (3, 4).
    mark.tile_xy = 3u | (4u << 16);
    s.world_update_marks.item_marks.push_back(mark);
    const std::vector<ItemFlight> shown = shown_item_flights(s);
    // A wrong count must stop the test here, since the checks below index the first element.
    ASSERT_EQ(shown.size(), c.shown ? 1u : 0u);
    if (c.shown) {
      EXPECT_EQ(shown[0].kind, static_cast<ItemFlightKind>(c.code));
      EXPECT_EQ(shown[0].tile, (Tile{3, 4, 0}));
    }
  }
}

TEST(OwnHitpoints, GaugeColourByShareAndMeal) {
  struct Case {
    OwnHitpoints own;
    shapes::Colour colour;
  };
  const shapes::Colour warm{1, 140.0f / 255, 102.0f / 255, 1};
  const shapes::Colour light{235.0f / 255, 231.0f / 255, 220.0f / 255, 1};
  const shapes::Colour green{90.0f / 255, 160.0f / 255, 74.0f / 255, 1};
  // With a maximum of 10, the colour turns between 3 and 4 hitpoints, and a recent meal wins even
  // at 0.
  const Case cases[] = {
      {{3, 10, false}, warm},
      {{4, 10, false}, light},
      {{0, 10, true}, green},
      {{0xFFFFFFFF, 10, false}, light},  // three times the value saturates, not wraps
  };
  for (const Case& c : cases) EXPECT_EQ(gauge_colour(c.own), c.colour) << c.own.value;
}

TEST(OwnHitpoints, ValueAtTheDisplayTick) {
  EXPECT_FALSE(own_state_at_display_time(new_session_state()));
  SessionState s = with_clock(0.6, 10.5);
  s.world.emplace();
  s.world->own_player = {1, 1};
  s.world->header.hitpoints = 9;
  EXPECT_EQ(*own_state_at_display_time(s), (OwnHitpoints{9, 11, false}));  // 10 + level 1
  // The newest entry not after the display tick counts: at 10.5 that is tick 10 with 6, not the 5
  // still to come. The meal at tick 8 is then 2.5 ticks or 1.5 s old, no longer recent.
  s.fights.own_hitpoints = {{9, 7}, {10, 6}, {11, 5}};
  s.fights.meal_ticks = {8};
  EXPECT_EQ(*own_state_at_display_time(s), (OwnHitpoints{6, 11, false}));
  s.fights.meal_ticks = {9};
  s.display_tick = 8;  // before every entry: the oldest one
  EXPECT_EQ(own_state_at_display_time(s)->value, 7u);
  EXPECT_FALSE(own_state_at_display_time(s)->recent);  // a meal ahead is no meal yet
  // The meal at tick 9 is now 2 ticks or 1.2 s old and still counts.
  s.display_tick = 11;
  EXPECT_TRUE(own_state_at_display_time(s)->recent);
}

TEST(HoldFade, RisesThenFades) {
  struct Case {
    double since;
    float alpha;
  };
  // The alpha climbs evenly to 1 at 0.3 s and falls back to 0 at 0.6 s, where it stays though the
  // hold goes on.
  for (const Case c : {Case{0.15, 0.5f}, Case{0.3, 1.0f}, Case{0.45, 0.5f}, Case{0.6, 0.0f}, Case{2.0, 0.0f}}) {
    SessionState s = new_session_state();
    s.held_updates.hold = HeldUpdates::Hold::Holding;
    s.held_updates.hold_time = 100;
    s.now = 100 + c.since;
    EXPECT_NEAR(hold_fade_alpha(s), c.alpha, 1e-6) << c.since;
  }
  EXPECT_EQ(hold_fade_alpha(new_session_state()), 0);
}

}  // namespace
}  // namespace dm::client
