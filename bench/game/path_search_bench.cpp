// Walks planned inside the search window: the longest straight walk on open
// ground, a long walk that a wall turns aside, and a winding walk through a
// maze that fills the window. The goal for the longest walk is under 200 us.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/engine/search.hpp"
#include "game/state/map.hpp"
#include "game/state/tile_set.hpp"

namespace dm::game {
namespace {

class NoLookups final : public WorldLookups {
 public:
  std::optional<DecorEntry> sector_entry_at_tile(Tile) const override { return std::nullopt; }
  const NodeDef* node_at_tile(Tile) const override { return nullptr; }
};

struct BenchWorld {
  AreaList ground;
  TileSet closed;
  Sides sides;
  NoLookups lookups;

  explicit BenchWorld(const std::vector<std::string>& rows) {
    const auto h = static_cast<std::uint16_t>(rows.size());
    const auto w = static_cast<std::uint16_t>(rows.front().size());
    std::vector<GroundKind> kinds;
    kinds.reserve(std::size_t{w} * h);
    for (const std::string& row : rows)
      for (char c : row) kinds.push_back(c == '~' ? GroundKind::Water : GroundKind::Grass);
    ground = single_area_map(w, h, kinds);
    closed = build_tile_set(ground);
    sides = build_level_sides(ground);
  }
  PathContext context() const { return {&sides, &ground, &closed, &lookups, &lookups}; }
};

// Plans the same walk again and again, and shows its steps.
void plan_walks(benchmark::State& state, const BenchWorld& world, Tile start, const PathGoal& goal) {
  for (auto _ : state) {
    std::optional<Path> path = find_path(world.ground, world.context(), start, goal);
    benchmark::DoNotOptimize(path);
    if (!path) {
      state.SkipWithError("no walk");
      break;
    }
    state.counters["steps"] = static_cast<double>(path->size());
  }
}

// From the window's centre to a tile 128 steps away on open ground.
void BM_PathOpenGroundLongestWalk(benchmark::State& state) {
  BenchWorld world(std::vector<std::string>(300, std::string(300, '.')));
  const Tile start{150, 150, 0};
  const PathGoal goal = goal::GoalTile{{278, 200, 0}};
  for (auto _ : state) {
    std::optional<Path> path = find_path(world.ground, world.context(), start, goal);
    benchmark::DoNotOptimize(path);
    if (!path || path->size() != 128) state.SkipWithError("unexpected walk");
  }
}
BENCHMARK(BM_PathOpenGroundLongestWalk)->Unit(benchmark::kMicrosecond);

// A walk of 100 steps as the crow flies that a long wall of water turns
// aside: no straight walk gets through, so the layers are found breadth first.
void BM_PathLongWalkAroundAWall(benchmark::State& state) {
  std::vector<std::string> rows(300, std::string(300, '.'));
  for (std::size_t y = 100; y <= 200; ++y) rows[y][200] = '~';
  BenchWorld world(rows);
  const Tile start{150, 150, 0};
  const PathGoal goal = goal::GoalTile{{250, 150, 0}};
  plan_walks(state, world, start, goal);
}
BENCHMARK(BM_PathLongWalkAroundAWall)->Unit(benchmark::kMicrosecond);

// A winding corridor of 17 tiles a row between rows of water, each row open at
// the other end: the goal is 14 rows away but the walk takes over 100 steps,
// past the first window into the second.
void BM_PathMazeWindingWalk(benchmark::State& state) {
  std::vector<std::string> rows(300, std::string(300, '~'));
  for (std::size_t y = 130; y <= 144; y += 2) {
    for (std::size_t x = 120; x <= 136; ++x) rows[y][x] = '.';
    if (y < 144) rows[y + 1][((y - 130) / 2) % 2 == 0 ? 136 : 120] = '.';
  }
  BenchWorld world(rows);
  const Tile start{128, 130, 0};
  const PathGoal goal = goal::GoalTile{{128, 144, 0}};
  plan_walks(state, world, start, goal);
}
BENCHMARK(BM_PathMazeWindingWalk)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dm::game
