/*
 * Checks which tiles can be stood on, which single steps are open, when two tiles are in contact,
 * and when a straight line between tiles is clear. Each test draws a small world as text, closes
 * sides or adds decor and nodes where needed, and hands the world to the functions under test,
 * mostly through context(). The context holds pointers into the world, so the world must outlive
 * it, and a side closed later shows in a context made earlier. Directions run clockwise in eighths
 * from 0, up, and y grows downwards.
 */
#include "game/engine/steps.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "world_fixture.hpp"
#include "game/content/defs.hpp"

namespace dm::game {
namespace {

using testing_engine::TestWorld;

// Sets only the counter flag on a default definition, so any difference in result from
// plain_decor() comes from that flag.
DecorDef counter_decor() {
  DecorDef d{};
  d.counter = true;
  return d;
}
DecorDef plain_decor() { return DecorDef{}; }
NodeDef node_on(NodeGround ground) {
  NodeDef n{};
  n.ground = ground;
  return n;
}

TEST(IsStandable, ByGroundAndClosedTiles) {
  TestWorld w({
      ".~rb#",
  });
  struct Case {
    Tile t;
    bool standable;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, true},  {{1, 0, 0}, false}, {{2, 0, 0}, false}, {{3, 0, 0}, false},
      {{4, 0, 0}, false}, {{5, 0, 0}, false},  // past the level's width: water
      {{0, 64, 0}, false},                     // an absent ground block
      {{0, 0, 1}, false},                      // no such level
  };
  for (const Case& c : cases) EXPECT_EQ(is_standable(w.context(), c.t), c.standable) << c.t.x;
  EXPECT_FALSE(is_standable(w.ground, {0, 0, 0}, true));
  // Kinds past the last ground kind are never walkable.
  for (int k = 13; k < 40; ++k) EXPECT_FALSE(is_walkable_ground(static_cast<GroundKind>(k))) << k;
}

TEST(CanStep, WallsAndCorners) {
  struct Case {
    const char* name;
    std::vector<std::string_view> rows;
    Tile from;
    Direction d;
    bool open;
    // Runs after the world is built, to close sides the text rows can't draw; null leaves the
    // world as drawn.
    void (*walls)(TestWorld&) = nullptr;
  };
  // A diagonal passes two flanking tiles: direction 7 from (1, 1) goes to (0, 0) past (1, 0) and
  // (0, 1), so one bush at (1, 0) refuses it. The side cases use set_tile_sides() instead of
  // wall(), because wall() closes both facing sides and would hide which tile's side the step
  // looks at.
  const std::vector<Case> cases = {
      {"open diagonal", {"...", "...", "..."}, {1, 1, 0}, 1, true},
      {"corner of bushes", {".b.", "...", "..."}, {1, 1, 0}, 7, false},
      {"corner of water", {"...", "..~", "..."}, {1, 1, 0}, 3, false},
      {"corner of a closed tile", {"...", "...", ".#."}, {1, 1, 0}, 5, false},
      {"diagonal tile itself is not tested", {"..~", "...", "..."}, {1, 1, 0}, 1, true},
      {"straight step needs only its own side", {"...", "...", "..."}, {1, 1, 0}, 0, false,
       [](TestWorld& w) { set_tile_sides(w.sides, {1, 1, 0}, SIDE_UP, true); }},
      {"straight step ignores the neighbour's side", {"...", "...", "..."}, {1, 1, 0}, 0, true,
       [](TestWorld& w) { set_tile_sides(w.sides, {1, 0, 0}, SIDE_DOWN, true); }},
      {"diagonal blocked by the destination's side", {"...", "...", "..."}, {1, 1, 0}, 1, false,
       [](TestWorld& w) { set_tile_sides(w.sides, {2, 0, 0}, SIDE_LEFT, true); }},
      {"diagonal blocked by its own corner side", {"...", "...", "..."}, {1, 1, 0}, 3, false,
       [](TestWorld& w) { set_tile_sides(w.sides, {1, 1, 0}, SIDE_RIGHT, true); }},
      {"diagonal past an unrelated side", {"...", "...", "..."}, {1, 1, 0}, 3, true,
       [](TestWorld& w) { set_tile_sides(w.sides, {1, 1, 0}, SIDE_LEFT, true); }},
      {"off the map's edge", {"...", "...", "..."}, {0, 0, 0}, 7, false},
  };
  for (const Case& c : cases) {
    TestWorld w(c.rows);
    if (c.walls) c.walls(w);
    EXPECT_EQ(can_step(w.context(), c.from, c.d), c.open) << c.name;
  }
}

TEST(StepBetweenOpen, TouchingOrAcrossACounter) {
  TestWorld w = TestWorld::open(20, 20);
  // The lookups keep pointers to these definitions, so both must live until the last call.
  const DecorDef counter = counter_decor();
  const DecorDef plain = plain_decor();
  w.lookups.decor[{10, 11, 0}] = {&counter, 0};
  w.lookups.decor[{5, 6, 0}] = {&plain, 0};
  const PathContext ctx = w.context();
  EXPECT_TRUE(step_between_open(ctx, {10, 10, 0}, {10, 12, 0}));
  EXPECT_TRUE(step_between_open(ctx, {10, 12, 0}, {10, 10, 0}));
  EXPECT_FALSE(step_between_open(ctx, {10, 10, 0}, {11, 12, 0}));
  EXPECT_FALSE(step_between_open(ctx, {5, 5, 0}, {5, 7, 0}));  // not a counter
  EXPECT_FALSE(step_between_open(ctx, {10, 10, 0}, {10, 10, 0}));
  EXPECT_TRUE(step_between_open(ctx, {3, 3, 0}, {4, 4, 0}));
  // Both tiles must be on one level, also across a counter.
  EXPECT_FALSE(step_between_open(ctx, {10, 10, 0}, {10, 12, 1}));
  EXPECT_FALSE(step_between_open(ctx, {3, 3, 0}, {4, 4, 1}));

  // Each half of the crossing is tested on its own: first the counter's side facing (10, 12) is
  // closed, then it is reopened and the near tile's side facing the counter is closed. Without the
  // reopening, the second refusal could come from the first side.
  set_tile_sides(w.sides, {10, 11, 0}, SIDE_DOWN, true);
  EXPECT_FALSE(step_between_open(w.context(), {10, 10, 0}, {10, 12, 0}));
  set_tile_sides(w.sides, {10, 11, 0}, SIDE_DOWN, false);
  set_tile_sides(w.sides, {10, 10, 0}, SIDE_DOWN, true);
  EXPECT_FALSE(step_between_open(w.context(), {10, 10, 0}, {10, 12, 0}));
  EXPECT_FALSE(step_between_open(w.context(), {10, 10, 0}, {10, 11, 0}));
}

TEST(LineIsClear, WallsAndWhatBlocksSight) {
  const DecorDef counter = counter_decor();
  const NodeDef tree = node_on(NodeGround::Land);
  const NodeDef shoal = node_on(NodeGround::Water);
  struct Case {
    const char* name;
    std::vector<std::string_view> rows;
    Tile from, to;
    bool clear;
    // False leaves the context's last pointer null, and then water blocks the line as well.
    bool with_sight = true;
  };
  // From (0, 0) to (3, 1) the line is at y = 1/3 for x = 1 and y = 2/3 for x = 2, which round to
  // (1, 0) and (2, 1). Rock at (0, 1) is therefore off the line, and rock at (2, 1) is on it.
  const std::vector<Case> cases = {
      {"rounding of 1/3 and 2/3", {"....", "r..."}, {0, 0, 0}, {3, 1, 0}, true},
      {"rounding visits (2, 1)", {"....", "..r."}, {0, 0, 0}, {3, 1, 0}, false},
      {"water and bushes let sight through", {"~b."}, {0, 0, 0}, {2, 0, 0}, true},
      {"rock blocks", {".r."}, {0, 0, 0}, {2, 0, 0}, false},
      {"cave rock blocks", {".R."}, {0, 0, 0}, {2, 0, 0}, false},
      {"closed end tile is still seen", {"..#"}, {0, 0, 0}, {2, 0, 0}, true},
      {"closed tile with nothing on it blocks", {".#."}, {0, 0, 0}, {2, 0, 0}, false},
      {"same tile", {"."}, {0, 0, 0}, {0, 0, 0}, true},
      {"other level", {".."}, {0, 0, 0}, {1, 0, 1}, false},
      {"without the sight world water blocks", {".~."}, {0, 0, 0}, {2, 0, 0}, false, false},
      {"outside the level", {"..."}, {0, 0, 0}, {0, 3, 0}, false},
  };
  for (const Case& c : cases) {
    TestWorld w(c.rows);
    EXPECT_EQ(line_is_clear(w.context(c.with_sight), c.from, c.to), c.clear) << c.name;
  }

  // The middle column is closed in every row, so what stands on each closed tile decides: a node
  // on land blocks, while a node on water or a counter lets sight through.
  TestWorld w({".#.", ".#.", ".#."});
  w.lookups.nodes[{1, 0, 0}] = &tree;
  w.lookups.nodes[{1, 1, 0}] = &shoal;
  w.lookups.decor[{1, 2, 0}] = {&counter, 0};
  EXPECT_FALSE(line_is_clear(w.context(), {0, 0, 0}, {2, 0, 0}));  // tree
  EXPECT_TRUE(line_is_clear(w.context(), {0, 1, 0}, {2, 1, 0}));   // fishing spot
  EXPECT_TRUE(line_is_clear(w.context(), {0, 2, 0}, {2, 2, 0}));   // counter
  EXPECT_FALSE(line_is_clear(w.context(false), {0, 2, 0}, {2, 2, 0}));

  TestWorld walled = TestWorld::open(5, 5);
  // Closes the side between (1, 0) and (2, 0), so row 0 is cut and row 1 stays clear.
  walled.wall({1, 0, 0}, 2);
  EXPECT_FALSE(line_is_clear(walled.context(), {0, 0, 0}, {4, 0, 0}));
  EXPECT_TRUE(line_is_clear(walled.context(), {0, 1, 0}, {4, 1, 0}));
}

TEST(TouchesFootprint, AcrossOpenSidesAndCorners) {
  TestWorld w = TestWorld::open(30, 30);
  BodyState body;
  body.head = {10, 10, 0};
  const std::vector<BodyLink> links = {{LinkKind::Head, 0, 0, 0, 1}};
  const BodyFootprint fp = body_footprint(links, body);
  EXPECT_TRUE(touches_footprint(w.sides, {11, 10, 0}, fp));
  EXPECT_TRUE(touches_footprint(w.sides, {11, 11, 0}, fp));
  EXPECT_FALSE(touches_footprint(w.sides, {12, 10, 0}, fp));
  EXPECT_FALSE(touches_footprint(w.sides, {10, 10, 0}, fp));  // standing on it is not touching
  // Direction 6 is left, so this closes the side between (11, 10) and the body at (10, 10).
  w.wall({11, 10, 0}, 6);
  EXPECT_FALSE(touches_footprint(w.sides, {11, 10, 0}, fp));
  set_tile_sides(w.sides, {11, 11, 0}, SIDE_UP, true);
  EXPECT_FALSE(touches_footprint(w.sides, {11, 11, 0}, fp));
}

}  // namespace
}  // namespace dm::game
