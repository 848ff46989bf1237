// All item pictures drawn once at size 56, and the lookup of every item's
// picture. Reports the heap allocations of one warm call (goal for the
// lookup: none) beside the time a call takes (goal for the drawing: under
// 1 ms on one core).
#include <benchmark/benchmark.h>

#include "client/art/items/item_art.hpp"
#include "common/counting_new.hpp"
#include "game/content/registry.hpp"
#include "shapes/list.hpp"

namespace {

using namespace dm::client;

template <class Call>
void measure(benchmark::State& state, Call call) {
  dm::shapes::ShapeList& list = dm::shapes::shape_list();
  for (int i = 0; i < 2; ++i) {
    call();
    dm::shapes::clear_shape_list(list);
  }
  const std::size_t before = dm::bench::allocations_so_far();
  for (auto _ : state) {
    call();
    benchmark::DoNotOptimize(list.vertices.data());
    dm::shapes::clear_shape_list(list);
  }
  const std::size_t made = dm::bench::allocations_so_far() - before;
  state.counters["allocs_per_call"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}

void BM_AllItemPictures(benchmark::State& state) {
  const auto& items = dm::game::item_registry().defs;
  measure(state, [&] {
    float x = 40;
    for (const dm::game::ItemDef* item : items) {
      draw_item(*item, 1, x, 40, 56);
      x += 1;
    }
  });
}

void BM_ItemArtLookup(benchmark::State& state) {
  const auto& items = dm::game::item_registry().defs;
  measure(state, [&] {
    for (const dm::game::ItemDef* item : items) benchmark::DoNotOptimize(item_art_of(*item));
  });
}

BENCHMARK(BM_AllItemPictures);
BENCHMARK(BM_ItemArtLookup);

}  // namespace
