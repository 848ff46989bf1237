/*
 * Pins down the functions that answer questions about a path goal: whether a tile meets it, which
 * tiles are candidates, where its centre is and how far off it lies. goal_reached needs a world,
 * since walls and counters change its answer; the listing, centre and distance calls work from the
 * goal alone. The candidate list can hold tiles that goal_reached turns down, so a search has to
 * check them again.
 */
#include "game/engine/goals.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/content/defs.hpp"
#include "world_fixture.hpp"

namespace dm::game {
namespace {

using testing_engine::TestWorld;

// The body has a single head link, so its footprint is centred on head: size 3 at (30, 30) spans
// 29 to 31, and size 0 covers nothing.
BodyFootprint footprint_of(Tile head, std::uint8_t size) {
  BodyState body;
  body.head = head;
  const std::vector<BodyLink> links = {{LinkKind::Head, 0, 0, 0, size}};
  return body_footprint(links, body);
}

TEST(GoalReached, EveryKind) {
  TestWorld w = TestWorld::open(40, 40);
  // Side 0 faces lower y, so the wall stands between (21, 20) and (21, 21), which is enough to
  // stop the diagonal.
  w.wall({21, 21, 0}, 0);  // closes the corner between (20, 20) and (21, 21)
  const BodyFootprint big = footprint_of({30, 30, 0}, 3);  // covers 29..31
  struct Case {
    const char* name;
    PathGoal goal;
    Tile t;
    bool reached;
  };
  // Distance is the larger of the two axis offsets, so (15, 13) is 5 from (10, 10). For a body it
  // runs from the footprint's edge, not the head: the edge is at x 31, so x 35 is 4 away and x 36
  // is 5.
  const std::vector<Case> cases = {
      {"tile itself", goal::GoalTile{{5, 5, 0}}, {5, 5, 0}, true},
      {"tile on another level", goal::GoalTile{{5, 5, 0}}, {5, 5, 1}, false},
      {"next to: not the tile itself", goal::NextTo{{5, 5, 0}}, {5, 5, 0}, false},
      {"next to: diagonal", goal::NextTo{{5, 5, 0}}, {6, 6, 0}, true},
      {"next to: two away", goal::NextTo{{5, 5, 0}}, {7, 5, 0}, false},
      {"next to: corner closed", goal::NextTo{{20, 20, 0}}, {21, 21, 0}, false},
      {"beside: inside", goal::Beside{2, 2, {10, 10, 0}}, {11, 11, 0}, false},
      {"beside: touching corner", goal::Beside{2, 2, {10, 10, 0}}, {12, 12, 0}, true},
      {"beside: touching side", goal::Beside{2, 2, {10, 10, 0}}, {9, 10, 0}, true},
      {"beside: too far", goal::Beside{2, 2, {10, 10, 0}}, {13, 10, 0}, false},
      {"within reach: touching", goal::WithinReach{{5, 5, 0}}, {5, 6, 0}, true},
      {"within reach: two away without a counter", goal::WithinReach{{5, 5, 0}}, {5, 7, 0}, false},
      {"in line: on the tile", goal::InLine{5, {10, 10, 0}}, {10, 10, 0}, false},
      {"in line: 1", goal::InLine{5, {10, 10, 0}}, {11, 10, 0}, true},
      {"in line: 5", goal::InLine{5, {10, 10, 0}}, {15, 13, 0}, true},
      {"in line: 6", goal::InLine{5, {10, 10, 0}}, {16, 10, 0}, false},
      {"near body: covered", goal::NearBody{ReachMode::Touch, 0, big}, {30, 30, 0}, false},
      {"near body: touch", goal::NearBody{ReachMode::Touch, 0, big}, {32, 31, 0}, true},
      {"near body: range 1 is touch", goal::NearBody{ReachMode::Range, 1, big}, {33, 30, 0}, false},
      {"near body: range 4", goal::NearBody{ReachMode::Range, 4, big}, {35, 30, 0}, true},
      {"near body: range 4, 5 away", goal::NearBody{ReachMode::Range, 4, big}, {36, 30, 0}, false},
      {"near body: counter without a counter", goal::NearBody{ReachMode::Counter, 0, big},
       {33, 30, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(goal_reached(c.goal, w.context(), c.t), c.reached) << c.name;
}

TEST(GoalReached, NearBodyAcrossACounter) {
  TestWorld w = TestWorld::open(40, 40);
  DecorDef counter{};
  counter.counter = true;
  // The body ends at x 31, so (33, 30) reaches across this tile; from (33, 31) the tile between is
  // (32, 31), which has no counter.
  w.lookups.decor[{32, 30, 0}] = {&counter, 0};
  const PathGoal g = goal::NearBody{ReachMode::Counter, 0, footprint_of({30, 30, 0}, 3)};
  EXPECT_TRUE(goal_reached(g, w.context(), {33, 30, 0}));
  EXPECT_FALSE(goal_reached(g, w.context(), {33, 31, 0}));
  const PathGoal reach = goal::WithinReach{{30, 30, 0}};
  w.lookups.decor[{30, 31, 0}] = {&counter, 0};
  EXPECT_TRUE(goal_reached(reach, w.context(), {30, 32, 0}));
}

// NextTo goes round from lower y by way of higher x, WithinReach adds the straight tiles two away
// after that ring, and Beside and NearBody go row by row. Tiles off the map are dropped, such as
// (-1, 5) for the reach around (1, 5).
TEST(CollectGoalTiles, FixedOrderAndMapEdges) {
  using T = Tile;
  EXPECT_EQ(collect_goal_tiles(goal::NextTo{{0, 0, 0}}), (std::vector<T>{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
  EXPECT_EQ(collect_goal_tiles(goal::GoalTile{{3, 4, 2}}), (std::vector<T>{{3, 4, 2}}));
  EXPECT_EQ(collect_goal_tiles(goal::Beside{2, 1, {5, 5, 0}}),
            (std::vector<T>{{4, 4, 0}, {5, 4, 0}, {6, 4, 0}, {7, 4, 0}, {4, 5, 0}, {7, 5, 0},
                            {4, 6, 0}, {5, 6, 0}, {6, 6, 0}, {7, 6, 0}}));
  EXPECT_EQ(collect_goal_tiles(goal::WithinReach{{1, 5, 0}}),
            (std::vector<T>{{1, 4, 0}, {2, 4, 0}, {2, 5, 0}, {2, 6, 0}, {1, 6, 0}, {0, 6, 0},
                            {0, 5, 0}, {0, 4, 0}, {1, 3, 0}, {3, 5, 0}, {1, 7, 0}}));
  // The centre (65535, 10) is among the tiles listed, although goal_reached rejects it for InLine.
  const std::vector<T> line = collect_goal_tiles(goal::InLine{2, {65535, 10, 0}});
  EXPECT_EQ(line.size(), 15u);  // three columns of five rows
  EXPECT_EQ(line.front(), (T{65533, 8, 0}));
  EXPECT_EQ(line.back(), (T{65535, 12, 0}));
  const std::vector<T> near = collect_goal_tiles(goal::NearBody{ReachMode::Touch, 0, footprint_of({0, 0, 0}, 1)});
  EXPECT_EQ(near, (std::vector<T>{{1, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
}

TEST(GoalCentreAndDistance, ByKind) {
  // The centre is the origin plus (size - 1) / 2 rounded down: 0 for size 2, 1 for size 3.
  EXPECT_EQ(goal_centre(goal::Beside{2, 2, {10, 10, 0}}), (Tile{10, 10, 0}));
  EXPECT_EQ(goal_centre(goal::Beside{3, 3, {10, 10, 0}}), (Tile{11, 11, 0}));
  EXPECT_EQ(goal_centre(goal::NearBody{ReachMode::Touch, 0, footprint_of({20, 20, 0}, 4)}),
            (Tile{20, 20, 0}));

  struct Case {
    const char* name;
    PathGoal goal;
    Tile t;
    std::uint16_t distance;
  };
  // The goal's own reach is taken off and the result stops at 0: InLine 5 gives 20 - 10 - 5 = 5,
  // and a size 3 body ending at x 21 gives 26 - 21 - 2 = 3 in Counter mode. Another level starts
  // from 65,535, so range 7 leaves 65,528. A 0 does not mean arrived, as the NextTo tile itself
  // shows.
  const std::vector<Case> cases = {
      {"tile", goal::GoalTile{{10, 10, 0}}, {13, 12, 0}, 3},
      {"tile, other level", goal::GoalTile{{10, 10, 0}}, {13, 12, 1}, 65535},
      {"next to", goal::NextTo{{10, 10, 0}}, {13, 12, 0}, 2},
      {"next to on it", goal::NextTo{{10, 10, 0}}, {10, 10, 0}, 0},
      {"next to, other level", goal::NextTo{{10, 10, 0}}, {13, 12, 1}, 65534},
      {"beside", goal::Beside{3, 2, {10, 10, 0}}, {16, 11, 0}, 3},
      {"beside, other level", goal::Beside{3, 2, {10, 10, 0}}, {16, 11, 2}, 65535},
      {"reach, two away", goal::WithinReach{{10, 10, 0}}, {12, 10, 0}, 0},
      {"reach, one away", goal::WithinReach{{10, 10, 0}}, {11, 10, 0}, 0},
      {"reach, other level", goal::WithinReach{{10, 10, 0}}, {11, 10, 1}, 65533},
      {"in line", goal::InLine{5, {10, 10, 0}}, {20, 10, 0}, 5},
      {"in line, other level", goal::InLine{5, {10, 10, 0}}, {20, 10, 1}, 65530},
      {"near body", goal::NearBody{ReachMode::Counter, 0, footprint_of({20, 20, 0}, 3)}, {26, 20, 0}, 3},
      {"near body range", goal::NearBody{ReachMode::Range, 7, footprint_of({20, 20, 0}, 1)}, {40, 20, 0}, 13},
      {"near body, other level", goal::NearBody{ReachMode::Range, 7, footprint_of({20, 20, 0}, 1)}, {40, 20, 1}, 65528},
      {"near body, empty", goal::NearBody{ReachMode::Touch, 0, footprint_of({20, 20, 0}, 0)}, {21, 20, 0}, 65534},
  };
  for (const Case& c : cases) EXPECT_EQ(goal_distance(c.goal, c.t), c.distance) << c.name;
}

TEST(RectContains, SaturatesAtTheMapEdge) {
  // 65,530 + 10 does not fit in 16 bits, so the exclusive end is held at 65,535 and x 65,534 is
  // the last column inside.
  const goal::Beside r{10, 10, {65530, 0, 0}};
  EXPECT_TRUE(rect_contains(r, {65534, 9, 0}));
  EXPECT_FALSE(rect_contains(r, {65535, 9, 0}));  // the end saturates at 65,535
  EXPECT_FALSE(rect_contains(r, {65534, 10, 0}));
  EXPECT_FALSE(rect_contains(r, {65534, 9, 1}));
}

}  // namespace
}  // namespace dm::game
