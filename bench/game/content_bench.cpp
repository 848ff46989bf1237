// The first use of the content builds every registry, the derived tables and
// the fingerprint; this measures that whole first build, done fresh each time.
#include <benchmark/benchmark.h>

#include "game/content/content_hash.hpp"
#include "game/content/registry.hpp"

namespace {

using namespace dm::game;

// The builders are called directly, so every iteration constructs new tables instead of reading
// ones already made. The tables are locals of the loop body, so freeing them is timed too.
void BM_first_build_of_all_content(benchmark::State& state) {
  for (auto _ : state) {
    auto items = build_item_registry();
    auto recipes = build_recipe_registry();
    auto tools = build_tool_kind_registry();
    auto prices = build_npc_price_table();
    auto gear = build_gear_by_skill();
    // The reference gear is derived from the gear table, so `gear` has to be built first.
    auto reference = build_reference_gear(gear);
    const std::uint64_t hash = compute_content_hash();
    benchmark::DoNotOptimize(items);
    benchmark::DoNotOptimize(recipes);
    benchmark::DoNotOptimize(tools);
    benchmark::DoNotOptimize(prices);
    benchmark::DoNotOptimize(reference);
    benchmark::DoNotOptimize(hash);
  }
}
BENCHMARK(BM_first_build_of_all_content)->Unit(benchmark::kMillisecond);

// The hash takes no argument, so none of the tables built in the other benchmarks is handed to it;
// this gives its share of the first build.
void BM_content_hash_alone(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(compute_content_hash());
}
BENCHMARK(BM_content_hash_alone)->Unit(benchmark::kMillisecond);

// The same six builds without the hash. This one reports in microseconds and the other two in
// milliseconds, so 1 ms there reads as 1000 here.
void BM_registries_alone(benchmark::State& state) {
  for (auto _ : state) {
    auto items = build_item_registry();
    auto recipes = build_recipe_registry();
    auto tools = build_tool_kind_registry();
    auto prices = build_npc_price_table();
    auto gear = build_gear_by_skill();
    auto reference = build_reference_gear(gear);
    benchmark::DoNotOptimize(items);
    benchmark::DoNotOptimize(recipes);
    benchmark::DoNotOptimize(tools);
    benchmark::DoNotOptimize(prices);
    benchmark::DoNotOptimize(reference);
  }
}
BENCHMARK(BM_registries_alone)->Unit(benchmark::kMicrosecond);

}  // namespace
