// The world mirror while the player walks: each step east decodes and
// stores the column of five full sectors that comes into the 5 x 5 window
// and forgets the column that leaves it.
#include <benchmark/benchmark.h>

#include "../../tests/client/session/mirror/mirror_fixture.hpp"
#include "base/invariant.hpp"
#include "client/session/mirror/levels.hpp"
#include "client/session/mirror/world_mirror.hpp"
#include "game/state/sector/codec.hpp"

namespace {

using namespace dm;
using namespace dm::client;

constexpr std::uint16_t COLUMNS = 24;
constexpr std::uint16_t ROWS = 5;
constexpr std::uint16_t WINDOW = 5;

void BM_WalkingPlayerStoresAndForgetsSectors(benchmark::State& state) {
  // The bytes of a full sector at every place of the level, as the server sends them.
  std::vector<std::vector<std::vector<std::uint8_t>>> bytes(COLUMNS);
  for (std::uint16_t x = 0; x < COLUMNS; ++x)
    for (std::uint16_t y = 0; y < ROWS; ++y) {
      const game::Sector s = testing_mirror::full_sector(1 + x * ROWS + y, SectorKey{0, x, y});
      bytes[x].push_back(game::write_sector(s));
      base::require(game::read_sector(bytes[x].back()).has_value(), "the benchmark's sectors read back");
    }
  WorldMirror mirror = testing_mirror::mirror_for(testing_mirror::level_of(0, 0, 0, COLUMNS, ROWS));
  auto store_column = [&](std::uint16_t x) {
    for (const auto& b : bytes[x]) {
      auto sector = game::read_sector(b);
      base::require(sector.has_value() && apply_sector(mirror, std::move(*sector)).has_value(), "a sector is stored");
    }
  };
  for (std::uint16_t x = 0; x < WINDOW; ++x) store_column(x);

  std::uint16_t first = 0;  // the window's first column; it wraps round the level
  for (auto _ : state) {
    for (std::uint16_t y = 0; y < ROWS; ++y) forget_sector(mirror, SectorKey{0, first, y});
    store_column(static_cast<std::uint16_t>((first + WINDOW) % COLUMNS));
    first = static_cast<std::uint16_t>((first + 1) % COLUMNS);
    benchmark::DoNotOptimize(mirror.stamp);
  }
  state.counters["sector"] = benchmark::Counter(static_cast<double>(state.iterations()) * ROWS,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["npcs"] = static_cast<double>(mirror.npcs.size());
  state.counters["decor_tiles"] = static_cast<double>(mirror.decor_by_tile.size());
  state.counters["walls"] = static_cast<double>(mirror.sides.wall_map.size());
  state.counters["station_tiles"] = static_cast<double>(mirror.stations_by_tile.size());
  state.counters["nodes"] = static_cast<double>(mirror.nodes_by_tile.size());
}
BENCHMARK(BM_WalkingPlayerStoresAndForgetsSectors)->Unit(benchmark::kMicrosecond);

}  // namespace
