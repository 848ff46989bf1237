/*
 * Tests how a creature's body is laid out on the map: a trail of past steps and a facing place its
 * links, and the discs around those places form a footprint of covered tiles. The tests follow
 * that order, from trail bytes and single steps to link places and then footprints. Many cases sit
 * at the map's edges, where coordinates are 16 bits wide and must not wrap.
 */
#include "game/engine/body.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace dm::game {
namespace {

// Builds a body on floor 0. The trail result is dereferenced unchecked, so steps may hold eight
// entries at most.
BodyState body_at(std::uint16_t x, std::uint16_t y, std::vector<std::uint8_t> steps = {},
                  Direction facing = 0) {
  BodyState b;
  b.head = {x, y, 0};
  b.trail = *trail_from_bytes(steps);
  b.facing = facing;
  return b;
}

// Counts covered cells over the whole window, so a test also notices tiles it didn't ask about.
int covered_cells(const BodyFootprint& fp) {
  int n = 0;
  for (int i = 0; i < BodyFootprint::CELLS; ++i) n += fp.cell(i);
  return n;
}

TEST(Trail, KeepsEightPlacesAtMost) {
  const std::vector<std::uint8_t> nine(9, 2);
  auto refused = trail_from_bytes(nine);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), "a trail keeps 8 places at most");

  auto empty = trail_from_bytes({});
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->count, 0);
  // 8 means no step, and it fills every unused place of the trail.
  for (Direction d : empty->steps) EXPECT_EQ(d, 8);

  const std::vector<std::uint8_t> three = {2, 8, 4};
  auto some = trail_from_bytes(three);
  ASSERT_TRUE(some.has_value());
  EXPECT_EQ(some->count, 3);
  // An 8 inside the given bytes is kept and counted, so count is 3 here and not 2.
  EXPECT_EQ(some->steps, (std::array<Direction, 8>{2, 8, 4, 8, 8, 8, 8, 8}));
}

// Directions run clockwise from 0, which is y - 1, through 2 for x + 1 to 7. The same tile, a tile
// two away and a tile on another floor all give 8. So does x 0 to 65535, which would look like one
// step if the difference wrapped at 16 bits.
TEST(DirectionBetween, NamesOnlyOneTileSteps) {
  struct Case {
    Tile from, to;
    Direction d;
  };
  const std::vector<Case> cases = {
      {{5, 5, 0}, {5, 4, 0}, 0}, {{5, 5, 0}, {6, 4, 0}, 1}, {{5, 5, 0}, {6, 5, 0}, 2},
      {{5, 5, 0}, {6, 6, 0}, 3}, {{5, 5, 0}, {5, 6, 0}, 4}, {{5, 5, 0}, {4, 6, 0}, 5},
      {{5, 5, 0}, {4, 5, 0}, 6}, {{5, 5, 0}, {4, 4, 0}, 7}, {{5, 5, 0}, {5, 5, 0}, 8},
      {{5, 5, 0}, {7, 5, 0}, 8}, {{5, 5, 0}, {5, 4, 1}, 8}, {{0, 0, 0}, {65535, 0, 0}, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(direction_between(c.from, c.to), c.d) << c.to.x << "," << c.to.y;
    if (c.d < 8) {
      // For real directions the two functions must undo each other.
      EXPECT_EQ(step_from(c.from, c.d), c.to);
    }
  }
  EXPECT_EQ(step_from({0, 7, 0}, 6), std::nullopt);
  EXPECT_EQ(step_from({65535, 7, 0}, 3), std::nullopt);
}

TEST(BodyLinkPlaces, FollowsTrailAndFacing) {
  struct Case {
    const char* name;
    std::vector<BodyLink> links;
    BodyState body;
    std::vector<LinkPlace> places;  // the first places.size() links
  };
  // In a Behind link the first number counts steps along the trail; in a By link it is the index
  // of an earlier link, followed by tiles ahead and right. Facing 1 makes ahead (+1, -1) and right
  // (+1, +1), so one of each from (10, 10) ends at (12, 10). Trail steps stop at the map's edge,
  // but By offsets may go past it, as y -2 shows.
  const std::vector<Case> cases = {
      {"trail step off the map stays, later steps go on",
       {{LinkKind::Head}, {LinkKind::Behind, 1}, {LinkKind::Behind, 2}},
       body_at(0, 10, {6, 4}),
       {{0, 10}, {0, 10}, {0, 11}}},
      {"behind past the trail stands on its last place",
       {{LinkKind::Head}, {LinkKind::Behind, 5}},
       body_at(10, 10, {2, 2}),
       {{10, 10}, {12, 10}}},
      {"no-step bytes leave the place",
       {{LinkKind::Head}, {LinkKind::Behind, 2}},
       body_at(10, 10, {8, 4}),
       {{10, 10}, {10, 11}}},
      {"facing x+1: ahead and right",
       {{LinkKind::Head}, {LinkKind::By, 0, 1, 1}},
       body_at(10, 10, {}, 2),
       {{10, 10}, {11, 11}}},
      {"diagonal facing: ahead moves both axes",
       {{LinkKind::Head}, {LinkKind::By, 0, 1, 0}, {LinkKind::By, 0, 1, 1}},
       body_at(10, 10, {}, 1),
       {{10, 10}, {11, 9}, {12, 10}}},
      {"by hangs on an earlier by",
       {{LinkKind::Head}, {LinkKind::By, 0, -2, 0}, {LinkKind::By, 1, 0, -1}},
       body_at(10, 10, {}, 0),
       {{10, 10}, {10, 12}, {9, 12}}},
      {"places may leave the map",
       {{LinkKind::Head}, {LinkKind::By, 0, 3, 0}},
       body_at(1, 1, {}, 0),
       {{1, 1}, {1, -2}}},
  };
  for (const Case& c : cases) {
    LinkPlaces places = body_link_places(c.links, c.body);
    for (std::size_t i = 0; i < c.places.size(); ++i) {
      EXPECT_EQ(places[i], c.places[i]) << c.name << " link " << i;
    }
    // Places past the links keep the head's tile.
    EXPECT_EQ(places[15], (LinkPlace{c.body.head.x, c.body.head.y})) << c.name;
  }
}

TEST(BodyFootprint, CoversDiscsInsideTheWindow) {
  const BodyState body = body_at(100, 100);
  const std::vector<BodyLink> one = {{LinkKind::Head, 0, 0, 0, 1}};
  BodyFootprint fp = body_footprint(one, body);
  EXPECT_EQ(covered_cells(fp), 1);
  // The head sits in the middle of the window. With a reach of 8 tiles each way a row has 17
  // cells, and 8 * 17 + 8 is 144.
  EXPECT_TRUE(fp.cell(144));
  EXPECT_TRUE(footprint_contains(fp, {100, 100, 0}));
  EXPECT_FALSE(footprint_contains(fp, {100, 100, 1}));

  // Size 3 still covers its corners, so all 9 tiles count.
  fp = body_footprint(std::vector<BodyLink>{{LinkKind::Head, 0, 0, 0, 3}}, body);
  EXPECT_EQ(covered_cells(fp), 9);
  EXPECT_EQ(footprint_bounds(fp), std::pair(Tile{99, 99, 0}, Tile{101, 101, 0}));

  fp = body_footprint(std::vector<BodyLink>{{LinkKind::Head, 0, 0, 0, 4}}, body);
  EXPECT_EQ(covered_cells(fp), 12);  // the 4 x 4 block without its corners
  EXPECT_FALSE(footprint_contains(fp, {99, 99, 0}));
  EXPECT_TRUE(footprint_contains(fp, {100, 99, 0}));

  // An even size has no middle tile and reaches one further towards larger coordinates: size 8
  // around 100 spans 97 to 104.
  fp = body_footprint(std::vector<BodyLink>{{LinkKind::Head, 0, 0, 0, 8}}, body);
  EXPECT_EQ(footprint_bounds(fp), std::pair(Tile{97, 97, 0}, Tile{104, 104, 0}));
  EXPECT_FALSE(footprint_contains(fp, {97, 97, 0}));
  EXPECT_TRUE(footprint_contains(fp, {97, 100, 0}));

  fp = body_footprint(std::vector<BodyLink>{{LinkKind::Head, 0, 0, 0, 0}}, body);
  EXPECT_EQ(covered_cells(fp), 0);
  // With nothing covered, the bounds fall back to the head's own tile.
  EXPECT_EQ(footprint_bounds(fp), std::pair(Tile{100, 100, 0}, Tile{100, 100, 0}));
}

TEST(BodyFootprint, DropsWhatFallsOutsideTheWindowOrTheMap) {
  // A link 9 tiles ahead: only the near half of its size-3 disc is inside.
  const std::vector<BodyLink> far = {{LinkKind::Head, 0, 0, 0, 1}, {LinkKind::By, 0, 9, 0, 3}};
  BodyFootprint fp = body_footprint(far, body_at(100, 100, {}, 2));
  // Facing 2 puts the link at x 109, so its disc spans 108 to 110. The window ends at 108, which
  // leaves one column of three tiles besides the head.
  EXPECT_EQ(covered_cells(fp), 1 + 3);
  EXPECT_TRUE(footprint_contains(fp, {108, 99, 0}));
  EXPECT_FALSE(footprint_contains(fp, {109, 100, 0}));

  // At the map's corner the tiles below 0 are dropped.
  fp = body_footprint(std::vector<BodyLink>{{LinkKind::Head, 0, 0, 0, 3}}, body_at(0, 0));
  EXPECT_EQ(covered_cells(fp), 4);
  EXPECT_EQ(footprint_bounds(fp), std::pair(Tile{0, 0, 0}, Tile{1, 1, 0}));
  // The far corner mirrors the case above: 65536 must be dropped and not come back as 0.
  fp = body_footprint(std::vector<BodyLink>{{LinkKind::Head, 0, 0, 0, 3}}, body_at(65535, 65535));
  EXPECT_EQ(covered_cells(fp), 4);
  EXPECT_EQ(footprint_bounds(fp), std::pair(Tile{65534, 65534, 0}, Tile{65535, 65535, 0}));
}

}  // namespace
}  // namespace dm::game
