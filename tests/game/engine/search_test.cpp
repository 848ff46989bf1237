#include "game/engine/search.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "world_fixture.hpp"

namespace dm::game {
namespace {

using testing::TestWorld;

std::vector<Tile> as_list(const Path& p) { return {p.begin(), p.end()}; }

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
  EXPECT_EQ(as_list(*next), (std::vector<Tile>{{1, 1, 0}, {2, 2, 0}}));
}

TEST(FindPath, DistanceLimitAndStartThatIsClosed) {
  TestWorld w = TestWorld::open(200, 4);
  const PathContext ctx = w.context();
  EXPECT_TRUE(find_path(w.ground, ctx, {0, 0, 0}, goal::GoalTile{{128, 0, 0}}));
  EXPECT_FALSE(find_path(w.ground, ctx, {0, 0, 0}, goal::GoalTile{{129, 0, 0}}));

  TestWorld door({"...#..."});
  std::optional<Path> out = find_path(door.ground, door.context(), {3, 0, 0}, goal::GoalTile{{5, 0, 0}});
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(as_list(*out), (std::vector<Tile>{{4, 0, 0}, {5, 0, 0}}));
}

TEST(FindPath, SecondWindowFindsALongDetour) {
  // A wall of water from y = 0 to 58 between x = 10 and x = 11; the way round
  // is far longer than the first window (radius 16 for a goal 8 steps away).
  std::vector<std::string> rows(64, std::string(40, '.'));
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
  ASSERT_TRUE(path.has_value());
  EXPECT_TRUE(path->empty());
}

TEST(SearchWindow, StaysInsideTheLevel) {
  TestWorld w = TestWorld::open(100, 50);
  SearchWindow win = search_window(w.ground, {5, 40, 0}, 18);
  EXPECT_EQ(win.x0, 0);
  EXPECT_EQ(win.y0, 22);
  EXPECT_EQ(win.width, 24);
  EXPECT_EQ(win.height, 28);
  EXPECT_EQ(window_cell(win, {0, 22, 0}), 0u);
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
  const PathContext ctx = w.context();
  std::map<std::pair<int, int>, std::size_t> seen = {{{from.x, from.y}, 0}};
  std::vector<Tile> queue = {from};
  for (std::size_t i = 0; i < queue.size(); ++i) {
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
      w.wall(t, static_cast<Direction>(2 * (random() % 4)));
    }
    for (int trip = 0; trip < 10; ++trip) {
      const Tile from{static_cast<std::uint16_t>(random() % 40), static_cast<std::uint16_t>(random() % 40), 0};
      const Tile to{static_cast<std::uint16_t>(random() % 40), static_cast<std::uint16_t>(random() % 40), 0};
      if (!is_standable(w.context(), from)) continue;
      std::optional<Path> path = find_path(w.ground, w.context(), from, goal::GoalTile{to});
      std::optional<std::size_t> expected = reference_distance(w, from, to);
      ASSERT_EQ(path.has_value(), expected.has_value()) << "map " << map << " trip " << trip;
      if (!path) continue;
      EXPECT_EQ(path->size(), *expected) << "map " << map << " trip " << trip;
      expect_touching_walk(*path, from, w.context());
    }
  }
}

}  // namespace
}  // namespace dm::game
