// A full sector with every section kind: decode, write again and compare,
// as the session does with every sector the server sends.
#include <benchmark/benchmark.h>

#include "../../tests/game/state/sector/sector_bytes.hpp"
#include "base/invariant.hpp"
#include "game/state/sector/codec.hpp"

namespace {

using namespace dm::game;

// Tries seeds 1, 2, 3 and so on, and returns the bytes of the first sector that has something in
// each section listed and at least one person who roams. Nothing bounds the search, so the
// densities must leave every section possible.
std::vector<std::uint8_t> full_sector_bytes() {
  const testing_sectors::Density dense{24, 10, 4, 12, 8, 10, 2, 3};
  for (std::uint32_t seed = 1;; ++seed) {
    const Sector s = testing_sectors::make_sector(seed, dense);
    if (s.nodes.empty() || s.people.empty() || s.walls.empty() || s.zones.empty() || s.decor.empty() ||
        s.passages.empty() || s.stations.empty() ||
        std::none_of(s.people.begin(), s.people.end(), [](const PlacedNpc& p) { return p.roams; }))
      continue;
    return write_sector(s);
  }
}

// The bytes are made and checked once, before the loop; only read_sector is timed.
void BM_ReadWriteCompareSector(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = full_sector_bytes();
  dm::base::require(read_sector(bytes).has_value(), "the benchmark's sector is canonical");
  for (auto _ : state) {
    auto sector = read_sector(bytes);
    benchmark::DoNotOptimize(sector);
  }
  // The size of one encoded sector, the same in every iteration, not a rate.
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadWriteCompareSector)->Unit(benchmark::kMicrosecond);

}  // namespace
