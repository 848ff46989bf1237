/*
 * Checks find_path in two ways. The first tests use small maps with known answers for limits,
 * walls and the search window. The later ones use random maps, where reference_distance confirms
 * the length and plain_find_path, a slow reading of the same rules, has to give the same tiles. It
 * tries one or two windows through plain_attempt, which labels layers backward from the goal and
 * then goes forward from the start, choosing among shortest walks by their turns. The seeds are
 * fixed, so an added random draw changes the maps and trips after it.
 */
#include "game/engine/search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "world_fixture.hpp"

namespace dm::game {
namespace {

using testing_engine::TestWorld;

std::vector<Tile> as_list(const Path& p) { return {p.begin(), p.end()}; }

// Follows the walk from start, which the path itself leaves out. The ASSERT keeps can_step from
// getting a value that is no direction; it ends this helper, not the calling test.
void expect_touching_walk(const Path& path, Tile start, const PathContext& ctx) {
  Tile previous = start;
  for (const Tile& t : path) {
    const Direction d = direction_between(previous, t);
    ASSERT_LT(d, 8) << "tiles must touch";
    EXPECT_TRUE(can_step(ctx, previous, d));
    EXPECT_TRUE(is_standable(ctx, t));
    previous = t;
  }
}

TEST(FindPath, OpenGroundExamples) {
  TestWorld w = TestWorld::open(40, 40);
  const Tile start{10, 10, 0};
  struct Case {
    Tile goal;
    std::vector<Tile> walk;
  };
  const std::vector<Case> cases = {
      {{13, 13, 0}, {{11, 11, 0}, {12, 12, 0}, {13, 13, 0}}},
      // Turning once wins; of the walks that turn once, the one whose first
      // step heads toward the goal's direction.
      {{14, 12, 0}, {{11, 11, 0}, {12, 12, 0}, {13, 12, 0}, {14, 12, 0}}},
      {{10, 4, 0}, {{10, 9, 0}, {10, 8, 0}, {10, 7, 0}, {10, 6, 0}, {10, 5, 0}, {10, 4, 0}}},
      {{10, 10, 0}, {}},
  };
  for (const Case& c : cases) {
    for (int run = 0; run < 2; ++run) {  // the same answer every time
      std::optional<Path> path = find_path(w.ground, w.context(), start, goal::GoalTile{c.goal});
      ASSERT_TRUE(path.has_value()) << c.goal.x << "," << c.goal.y;
      EXPECT_EQ(as_list(*path), c.walk) << c.goal.x << "," << c.goal.y;
    }
  }
}

TEST(FindPath, NoPathCases) {
  TestWorld w({
      "........",
      "...~~...",
      "...~~...",
      "........",
  });
  const PathContext ctx = w.context();
  EXPECT_FALSE(find_path(w.ground, ctx, {0, 0, 0}, goal::GoalTile{{3, 1, 0}}));    // water
  EXPECT_FALSE(find_path(w.ground, ctx, {0, 0, 0}, goal::GoalTile{{3, 1, 1}}));    // other level
  EXPECT_FALSE(find_path(w.ground, ctx, {0, 0, 1}, goal::GoalTile{{3, 1, 1}}));    // no such level
  EXPECT_FALSE(find_path(w.ground, ctx, {0, 70, 0}, goal::GoalTile{{0, 71, 0}}));  // off the ground
  // The first candidates of NextTo are water; of the land ones, two lie two
  // steps away, and the straight diagonal walk wins.
  std::optional<Path> next = find_path(w.ground, ctx, {0, 0, 0}, goal::NextTo{{3, 2, 0}});
  ASSERT_TRUE(next.has_value());
  // Ending at (2, 1) would also take two steps, but with a turn between them.
  EXPECT_EQ(as_list(*next), (std::vector<Tile>{{1, 1, 0}, {2, 2, 0}}));
}

TEST(FindPath, DistanceLimitAndStartThatIsClosed) {
  TestWorld w = TestWorld::open(200, 4);
  const PathContext ctx = w.context();
  EXPECT_TRUE(find_path(w.ground, ctx, {0, 0, 0}, goal::GoalTile{{128, 0, 0}}));
  // The limit is inclusive: 128 steps pass and 129 do not, although the ground goes on to x 199.
  EXPECT_FALSE(find_path(w.ground, ctx, {0, 0, 0}, goal::GoalTile{{129, 0, 0}}));

  // The start is the closed tile at x 3. The tiles stepped onto have to be standable, the start
  // does not, so a walk can lead off it.
  TestWorld door({"...#..."});
  std::optional<Path> out = find_path(door.ground, door.context(), {3, 0, 0}, goal::GoalTile{{5, 0, 0}});
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(as_list(*out), (std::vector<Tile>{{4, 0, 0}, {5, 0, 0}}));
}

TEST(FindPath, SecondWindowFindsALongDetour) {
  // A wall of water from y = 0 to 58 between x = 10 and x = 11; the way round
  // is far longer than the first window (radius 16 for a goal 8 steps away).
  std::vector<std::string> rows(64, std::string(40, '.'));
  // The water fills column 10 down to y 58, which leaves y 59 to 63 open. Down and back is at
  // least 59 + 59 = 118 steps, within the second radius of 128.
  for (int y = 0; y < 59; ++y) rows[y][10] = '~';
  TestWorld w(std::vector<std::string_view>(rows.begin(), rows.end()));
  const Tile start{6, 0, 0};
  const Tile goal{14, 0, 0};
  std::optional<Path> path = find_path(w.ground, w.context(), start, goal::GoalTile{goal});
  ASSERT_TRUE(path.has_value());
  EXPECT_GT(path->size(), 100u);
  EXPECT_EQ(path->back(), goal);
  expect_touching_walk(*path, start, w.context());
}

TEST(FindPath, WalksAroundWallsAndCorners) {
  TestWorld w = TestWorld::open(20, 20);
  for (std::uint16_t x = 2; x <= 8; ++x) w.wall({x, 5, 0}, 0);  // a wall along y = 4.5
  const Tile start{5, 7, 0};
  // The wall is centred on the start's x 5, so walks round either end are equally long; the test
  // therefore fixes the length and the step rules, not the tiles.
  std::optional<Path> path = find_path(w.ground, w.context(), start, goal::GoalTile{{5, 2, 0}});
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(path->back(), (Tile{5, 2, 0}));
  expect_touching_walk(*path, start, w.context());
  // Four steps to (9, 5) past the wall's end (its corner cannot be cut), one
  // up, four back: nine.
  EXPECT_EQ(path->size(), 9u);
}

TEST(FindPath, SatisfiedStartNeedsNoSearch) {
  TestWorld w = TestWorld::open(10, 10);
  BodyState body;
  body.head = {5, 5, 0};
  const std::vector<BodyLink> links = {{LinkKind::Head, 0, 0, 0, 1}};
  const PathGoal g = goal::NearBody{ReachMode::Touch, 0, body_footprint(links, body)};
  std::optional<Path> path = find_path(w.ground, w.context(), {6, 6, 0}, g);
  // An empty path means already there, as (6, 6) touches (5, 5), and differs from no path.
  ASSERT_TRUE(path.has_value());
  EXPECT_TRUE(path->empty());
}

TEST(SearchWindow, StaysInsideTheLevel) {
  TestWorld w = TestWorld::open(100, 50);
  // x runs from 5 - 18, cut to 0, up to 5 + 18 = 23, so 24 columns; y runs from 40 - 18 = 22 to
  // the level's last row 49, so 28 rows.
  SearchWindow win = search_window(w.ground, {5, 40, 0}, 18);
  EXPECT_EQ(win.x0, 0);
  EXPECT_EQ(win.y0, 22);
  EXPECT_EQ(win.width, 24);
  EXPECT_EQ(win.height, 28);
  EXPECT_EQ(window_cell(win, {0, 22, 0}), 0u);
  // Cells are numbered row by row, so this is the last of 24 * 28 = 672.
  EXPECT_EQ(window_cell(win, {23, 49, 0}), 27u * 24u + 23u);
  EXPECT_EQ(window_cell(win, {24, 22, 0}), std::nullopt);
  EXPECT_EQ(window_cell(win, {0, 21, 0}), std::nullopt);
  EXPECT_EQ(window_cell(win, {0, 22, 1}), std::nullopt);
}

}  // namespace
}  // namespace dm::game

namespace dm::game {
namespace {

// Plain breadth-first distance over the step rules themselves, for checking
// the search's own reading of the window.
std::optional<std::size_t> reference_distance(const TestWorld& w, Tile from, Tile to) {
  // As in find_path, from need not be standable. There is no step limit here, so the two agree as
  // long as the shortest walks stay within 128 steps.
  const PathContext ctx = w.context();
  std::map<std::pair<int, int>, std::size_t> seen = {{{from.x, from.y}, 0}};
  std::vector<Tile> queue = {from};
  for (std::size_t i = 0; i < queue.size(); ++i) {
    // A copy, because push_back below can move the queue's storage.
    const Tile t = queue[i];
    if (t == to) return seen[{t.x, t.y}];
    for (Direction d : SEARCH_ORDER) {
      std::optional<Tile> n = step_from(t, d);
      if (!n || seen.contains({n->x, n->y}) || !is_standable(ctx, *n) || !can_step(ctx, t, d)) continue;
      seen[{n->x, n->y}] = seen[{t.x, t.y}] + 1;
      queue.push_back(*n);
    }
  }
  return std::nullopt;
}

TEST(FindPath, ShortestWalksOnRandomMaps) {
  // mt19937 gives the same numbers for a seed on every platform, and using % avoids the library
  // distributions, whose results may differ.
  std::mt19937 random(20261215);
  for (int map = 0; map < 30; ++map) {
    std::vector<std::string> rows(40, std::string(40, '.'));
    for (auto& row : rows) {
      for (char& c : row) {
        const auto roll = random() % 100;
        c = roll < 12 ? '~' : roll < 18 ? 'b' : roll < 24 ? '#' : '.';
      }
    }
    TestWorld w(std::vector<std::string_view>(rows.begin(), rows.end()));
    for (int i = 0; i < 150; ++i) {
      const Tile t{static_cast<std::uint16_t>(random() % 40), static_cast<std::uint16_t>(random() % 40), 0};
      // Doubling gives 0, 2, 4 or 6, the straight directions, where a tile has a side to close.
      w.wall(t, static_cast<Direction>(2 * (random() % 4)));
    }
    for (int trip = 0; trip < 10; ++trip) {
      const Tile from{static_cast<std::uint16_t>(random() % 40), static_cast<std::uint16_t>(random() % 40), 0};
      const Tile to{static_cast<std::uint16_t>(random() % 40), static_cast<std::uint16_t>(random() % 40), 0};
      if (!is_standable(w.context(), from)) continue;
      std::optional<Path> path = find_path(w.ground, w.context(), from, goal::GoalTile{to});
      std::optional<std::size_t> expected = reference_distance(w, from, to);
      // Stops on a mismatch, because expected is read below once path has a value.
      ASSERT_EQ(path.has_value(), expected.has_value()) << "map " << map << " trip " << trip;
      if (!path) continue;
      EXPECT_EQ(path->size(), *expected) << "map " << map << " trip " << trip;
      expect_touching_walk(*path, from, w.context());
    }
  }
}

}  // namespace
}  // namespace dm::game

namespace dm::game {
namespace {

// The search read plainly, one rule call at a time: breadth-first layers over
// the whole window, then every shortest walk layer by layer. The search
// itself reads the window in blocks, orders its layer pass and packs its
// arrivals; it must give exactly these walks.
std::optional<Direction> plain_preferred(Tile s, Tile c) {
  // Snaps the offset to the nearest of eight directions in whole numbers, with the borders at 22.5
  // degrees. (4, 2) gives 36 > 8 and 36 > 32, so both axes count and the result is a diagonal; (5,
  // 2) gives 49 > 8 but not 49 > 50, so it is straight along x. A zero offset matches no direction
  // and gives nullopt.
  const int dx = c.x - s.x;
  const int dy = c.y - s.y;
  const std::int64_t a = std::abs(dx), b = std::abs(dy);
  const int px = (a + b) * (a + b) > 2 * b * b ? (dx > 0) - (dx < 0) : 0;
  const int py = (a + b) * (a + b) > 2 * a * a ? (dy > 0) - (dy < 0) : 0;
  for (Direction d = 0; d < 8; ++d)
    if (DIRECTION_DX[d] == px && DIRECTION_DY[d] == py) return d;
  return std::nullopt;
}

// Eighths of a turn the short way round, 0 to 4: directions 7 and 0 give min(7, 1) = 1.
std::uint32_t plain_turns(Direction a, Direction b) {
  const int diff = std::abs(int{a} - int{b});
  return static_cast<std::uint32_t>(std::min(diff, 8 - diff));
}

// Finds a walk of at most radius steps, or nullopt. The start must not be a goal tile: it would
// get layer 0 and the spreading would not meet it. plain_find_path rules that out by checking
// goal_reached first.
std::optional<Path> plain_attempt(const AreaList& ground, const PathContext& ctx, Tile start,
                                  const PathGoal& goal, std::uint16_t radius) {
  const SearchWindow w = search_window(ground, start, radius);
  // 0xFFFF marks a tile without a layer; real layers go no higher than radius.
  std::vector<std::uint16_t> layer(std::size_t{w.width} * w.height, 0xFFFF);
  auto layer_of = [&](Tile t) -> std::uint16_t& { return layer[*window_cell(w, t)]; };
  std::vector<Tile> queue;
  for (const Tile& t : collect_goal_tiles(goal)) {
    if (!window_cell(w, t) || layer_of(t) != 0xFFFF) continue;
    // The candidate list can include tiles that do not meet the goal, such as the centre of
    // InLine.
    if (!is_standable(ctx, t) || !goal_reached(goal, ctx, t)) continue;
    layer_of(t) = 0;
    queue.push_back(t);
  }
  bool reached = false;
  for (std::size_t i = 0; i < queue.size() && !reached; ++i) {
    const Tile t = queue[i];
    // The last allowed layer is not spread from, which keeps the walk within radius steps.
    if (layer_of(t) == radius) continue;
    for (Direction d : SEARCH_ORDER) {
      std::optional<Tile> n = step_from(t, d);
      if (!n || !window_cell(w, *n) || layer_of(*n) != 0xFFFF) continue;
      if (*n == start) {
        // The spreading goes from goal to start but the walk goes the other way, so the rule is
        // asked from the start. Whether the start is standable is not asked, so a walk can leave a
        // closed tile.
        if (can_step(ctx, start, opposite(d))) {
          layer_of(*n) = static_cast<std::uint16_t>(layer_of(t) + 1);
          // Stopping here loses no shortest walk: a layer is taken from the queue after the one
          // before it has been spread in full, so the layers below the start's are complete, and
          // the second pass reads no others.
          reached = true;
          break;
        }
        continue;
      }
      if (!is_standable(ctx, *n) || !can_step(ctx, *n, opposite(d))) continue;
      layer_of(*n) = static_cast<std::uint16_t>(layer_of(t) + 1);
      queue.push_back(*n);
    }
  }
  if (!reached) return std::nullopt;

  // The cheapest way found to enter a tile by one direction; link is the index of the arrival
  // before it in the previous record.
  struct Arrival {
    bool reached = false;
    std::uint32_t cost = 0;
    std::uint32_t link = 0;
  };
  // The tiles of one layer. Tile p owns arrivals p * 8 to p * 8 + 7, and the offset is a position
  // in SEARCH_ORDER, not a direction code.
  struct Record {
    std::vector<Tile> tiles;
    std::vector<Arrival> arrivals;
  };
  const std::optional<Direction> preferred = plain_preferred(start, goal_centre(goal));
  const std::uint16_t total = layer_of(start);
  // A cell's position within its record. It needs no clearing between layers, since a cell has one
  // layer and so belongs to one record.
  std::vector<std::uint32_t> cell_map(layer.size(), 0xFFFFFFFF);
  std::vector<Record> records;
  // Each round goes one step nearer to the goal: records[0] holds tiles one step from the start,
  // the last record goal tiles.
  for (int l = total - 1; l >= 0; --l) {
    Record record;
    auto add = [&](Tile n, std::uint32_t k, std::uint32_t cost, std::uint32_t link) {
      std::uint32_t& p = cell_map[*window_cell(w, n)];
      if (p == 0xFFFFFFFF) {
        p = static_cast<std::uint32_t>(record.tiles.size());
        record.tiles.push_back(n);
        record.arrivals.resize(record.arrivals.size() + 8);
      }
      Arrival& a = record.arrivals[std::size_t{p} * 8 + k];
      // An equal cost keeps the earlier arrival, so the order in which tiles and directions are
      // scanned decides ties.
      if (a.reached && a.cost <= cost) return;
      a = Arrival{true, cost, link};
    };
    auto from = [&](Tile source, const Arrival* slot, std::uint32_t k, std::uint32_t entry) {
      for (std::uint32_t j = 0; j < 8; ++j) {
        const Direction d = SEARCH_ORDER[j];
        std::optional<Tile> n = step_from(source, d);
        if (!n || !window_cell(w, *n) || layer_of(*n) != l) continue;
        // A tile with a layer was already found standable, so a straight step needs just an open
        // side; a diagonal one still needs the full rule.
        if (!(is_straight(d) ? side_open(*ctx.sides, source, d) : can_step(ctx, source, d))) continue;
        if (!slot) {
          add(*n, j, preferred ? plain_turns(*preferred, d) : 0, 0);
        } else {
          // An eighth of a turn costs 8, while the first step adds at most 4 for leaving the
          // preferred direction, so that preference decides only between walks that turn equally.
          // From (10, 10) to (14, 12), two diagonals and then two straights cost 0 + 8 = 8,
          // straights first 1 + 8 = 9.
          add(*n, j, slot->cost + 8 * plain_turns(SEARCH_ORDER[k], d), entry);
        }
      }
    };
    if (records.empty()) {
      from(start, nullptr, 0, 0);
    } else {
      const Record& before = records.back();
      for (std::size_t p = 0; p < before.tiles.size(); ++p)
        for (std::uint32_t k = 0; k < 8; ++k)
          if (before.arrivals[p * 8 + k].reached)
            from(before.tiles[p], &before.arrivals[p * 8 + k], k, static_cast<std::uint32_t>(p * 8 + k));
    }
    records.push_back(std::move(record));
  }
  // The strict comparison keeps the lowest index among equals: the goal tile recorded first, then
  // the direction earliest in SEARCH_ORDER.
  std::optional<std::size_t> best;
  const Record& last = records.back();
  for (std::size_t e = 0; e < last.arrivals.size(); ++e)
    if (last.arrivals[e].reached && (!best || last.arrivals[e].cost < last.arrivals[*best].cost)) best = e;
  Path path;
  std::size_t entry = *best;
  // Follows the links back from the goal and puts tiles in front, so the path runs from the first
  // step to the goal. The link in records[0] leads nowhere and is not followed.
  for (std::size_t r = records.size(); r-- > 0;) {
    path.push_front(records[r].tiles[entry / 8]);
    entry = records[r].arrivals[entry].link;
  }
  return path;
}

std::optional<Path> plain_find_path(const AreaList& ground, const PathContext& ctx, Tile start,
                                    const PathGoal& goal) {
  // This comes before the other checks, so a satisfied start gives an empty path even on unknown
  // ground.
  if (goal_reached(goal, ctx, start)) return Path{};
  if (goal_centre(goal).level != start.level || !known_ground(ground, start)) return std::nullopt;
  const std::uint16_t d = goal_distance(goal, start);
  if (d > 128) return std::nullopt;
  const std::vector<Tile> candidates = collect_goal_tiles(goal);
  if (std::none_of(candidates.begin(), candidates.end(),
                   [&](Tile t) { return is_standable(ctx, t) && goal_reached(goal, ctx, t); }))
    return std::nullopt;
  // A distance of 8 gives radius 16 and 30 gives 60; from 64 on the first radius is already 128
  // and there is no second try.
  const auto first = static_cast<std::uint16_t>(std::clamp(2 * d, 16, 128));
  // A step changes x and y by at most 1, so a walk of up to radius steps cannot leave the window.
  // What the first window finds is therefore already a shortest walk.
  if (std::optional<Path> p = plain_attempt(ground, ctx, start, goal, first)) return p;
  if (first < 128) return plain_attempt(ground, ctx, start, goal, 128);
  return std::nullopt;
}

// A level of several ground blocks, one of them absent, away from the map's
// corner (or against its far edge), with water, bushes, closed tiles and
// walls: `water` and `bushes` in every hundred tiles, and one closed tile or
// wall in every `marks` tiles.
struct RandomLevel {
  AreaList ground;
  TileSet closed;
  Sides sides;
  testing_engine::FakeLookups lookups;
  MapLevel level;

  // The ground is filled first because closed and sides are built from it; the random marks are
  // then set on top.
  RandomLevel(MapLevel l, std::mt19937& random, unsigned water = 10, unsigned bushes = 5, int marks = 20)
      : level(l) {
    ground = *new_level(l);
    // Rounds up to whole blocks: a width of 150 needs (150 + 63) / 64 = 3.
    const std::uint16_t columns = static_cast<std::uint16_t>((l.width + 63) / 64);
    const std::uint16_t rows = static_cast<std::uint16_t>((l.height + 63) / 64);
    for (std::uint16_t j = 0; j < rows; ++j) {
      for (std::uint16_t i = 0; i < columns; ++i) {
        if (i == 1 && j == 1) continue;  // an absent block: nothing known there
        std::vector<GroundKind> kinds(SECTOR_TILES);
        for (GroundKind& k : kinds) {
          const auto roll = random() % 100;
          k = roll < water ? GroundKind::Water : roll < water + bushes ? GroundKind::Bushes : GroundKind::Grass;
        }
        const SectorKey key{l.level, static_cast<std::uint16_t>(l.origin_sector_x + i),
                            static_cast<std::uint16_t>(l.origin_sector_y + j)};
        EXPECT_TRUE(store_sector_ground(ground, key, std::span<const GroundKind>(kinds)));
      }
    }
    closed = build_tile_set(ground);
    sides = build_level_sides(ground);
    // 150 * 140 / 20 gives 1,050 draws, and fewer marked tiles where a draw repeats.
    for (int i = 0; i < l.width * l.height / marks; ++i) {
      const Tile t = any_tile(random);
      if (random() % 2) {
        closed.set_tile_flag(t);
      } else {
        set_tile_sides(sides, t, static_cast<std::uint8_t>(1u << (random() % 4)), true);
      }
    }
  }
  Tile any_tile(std::mt19937& random) const {
    return Tile{static_cast<std::uint16_t>(sector_to_tile(level.origin_sector_x) + random() % level.width),
                static_cast<std::uint16_t>(sector_to_tile(level.origin_sector_y) + random() % level.height),
                level.level};
  }
  // The context holds addresses of the members, so the level has to outlive it and stay in place.
  PathContext context() const { return {&sides, &ground, &closed, &lookups, &lookups}; }
};

// Walks to goals of four kinds around `to` are those of the plain search.
void expect_walks_as_the_plain_search(const RandomLevel& world, Tile from, Tile to,
                                      const ::testing::Message& where) {
  const PathContext ctx = world.context();
  const PathGoal goals[] = {goal::GoalTile{to}, goal::NextTo{to}, goal::Beside{3, 2, to}, goal::InLine{4, to}};
  for (const PathGoal& g : goals) {
    std::optional<Path> expected = plain_find_path(world.ground, ctx, from, g);
    std::optional<Path> path = find_path(world.ground, ctx, from, g);
    ASSERT_EQ(path.has_value(), expected.has_value()) << where << " goal " << g.index();
    if (path) {
      // Compares the tiles and not just the length, so a different choice between equally short
      // walks fails too.
      EXPECT_EQ(as_list(*path), as_list(*expected)) << where << " goal " << g.index();
    }
  }
}

TEST(FindPath, SameWalksAsThePlainSearch) {
  std::mt19937 random(1215);
  // Levels at the map's corner, away from it, and against its far edges.
  const std::vector<MapLevel> levels = {
      {0, 0, 0, 150, 140},
      {2, 1, 3, 200, 70},
      {1, 1022, 1022, 128, 128},
  };
  // The last level starts at block 1022 and is 128 tiles wide, so it ends at 1022 * 64 + 127 =
  // 65,535, the largest 16-bit coordinate.
  for (const MapLevel& l : levels) {
    RandomLevel world(l, random);
    for (int trip = 0; trip < 60; ++trip) {
      const Tile from = world.any_tile(random);
      const Tile near = world.any_tile(random);
      // Mostly goals a few steps away, so that first windows stay inside the level.
      const Tile to = trip % 2 ? near
                               : Tile{static_cast<std::uint16_t>(std::clamp<int>(from.x + int(random() % 21) - 10,
                                                                                sector_to_tile(l.origin_sector_x),
                                                                                sector_to_tile(l.origin_sector_x) + l.width - 1)),
                                      static_cast<std::uint16_t>(std::clamp<int>(from.y + int(random() % 21) - 10,
                                                                                sector_to_tile(l.origin_sector_y),
                                                                                sector_to_tile(l.origin_sector_y) + l.height - 1)),
                                      l.level};
      expect_walks_as_the_plain_search(world, from, to,
                                       ::testing::Message() << "level " << l.level << " trip " << trip);
    }
  }
}

// Long walks over ground that is mostly open, where the search settles its
// layers by sweeps instead of breadth first: plain ground, a little water and
// a few walls, and enough to make walks wind. Goals of several tiles tie
// between goal tiles, which only the plain search's record order decides.
TEST(FindPath, LongWalksAsThePlainSearch) {
  std::mt19937 random(1216);
  struct Ground {
    unsigned water;
    unsigned bushes;
    int marks;
  };
  // 300 * 280 tiles divided by 1 << 30 is 0, so the first ground gets no closed tiles or walls.
  const Ground grounds[] = {{0, 0, 1 << 30}, {1, 1, 400}, {4, 2, 60}};
  const MapLevel level{0, 0, 0, 300, 280};
  for (const Ground& g : grounds) {
    RandomLevel world(level, random, g.water, g.bushes, g.marks);
    for (int trip = 0; trip < 8; ++trip) {
      const Tile from{static_cast<std::uint16_t>(120 + random() % 60),
                      static_cast<std::uint16_t>(110 + random() % 60), 0};
      // 40 to 128 steps away, mostly along one axis.
      const int far = 40 + static_cast<int>(random() % 89);
      // The cast comes before the subtraction, which would wrap on an unsigned value. side stays
      // within 40 either way, so far is at least as large; 40 steps give a first radius of 80, and
      // 64 or more give 128.
      const int side = static_cast<int>(random() % 81) - 40;
      const bool along_x = random() % 2 == 0;
      const int sign = random() % 2 ? 1 : -1;
      const Tile to{static_cast<std::uint16_t>(from.x + (along_x ? sign * far : side)),
                    static_cast<std::uint16_t>(from.y + (along_x ? side : sign * far)), 0};
      expect_walks_as_the_plain_search(world, from, to,
                                       ::testing::Message() << "ground " << g.marks << " trip " << trip);
    }
  }
}

}  // namespace
}  // namespace dm::game
