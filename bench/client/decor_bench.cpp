// The paved town square replayed from its cache, its first paving build,
// and the six town houses, at 48 pixels a tile (goals on one core: under
// 2 ms for the square, under 20 ms for the first build, under 1 ms for the
// six houses).
#include <benchmark/benchmark.h>

#include "client/art/decor/draw_decor.hpp"
#include "client/art/decor/square/paving.hpp"
#include "game/content/catalog.hpp"
#include "shapes/list.hpp"

namespace {

using namespace dm::client;
namespace d = dm::game::decor;

template <class Call>
void measure(benchmark::State& state, Call call) {
  dm::shapes::ShapeList& list = dm::shapes::shape_list();
  call();
  dm::shapes::clear_shape_list(list);
  for (auto _ : state) {
    call();
    benchmark::DoNotOptimize(list.vertices.data());
    dm::shapes::clear_shape_list(list);
  }
}

void BM_TownSquareCached(benchmark::State& state) {
  measure(state, [] { draw_decor({&d::town_square, {1, 3}, 0}, 48, 144, 48, 1.5f); });
}
BENCHMARK(BM_TownSquareCached)->Unit(benchmark::kMillisecond);

void BM_FirstPavingBuild(benchmark::State& state) {
  for (auto _ : state) {
    auto meshes = build_square_paving(22, 22);
    benchmark::DoNotOptimize(meshes.data());
  }
}
BENCHMARK(BM_FirstPavingBuild)->Unit(benchmark::kMillisecond);

void BM_SixHouses(benchmark::State& state) {
  const dm::game::DecorDef* houses[] = {&d::house_stone_6x4,   &d::house_timber_6x4,  &d::house_thatch_5x6,
                                        &d::house_tiles_7x5,   &d::house_shingle_6x6, &d::house_thatch_7x5};
  measure(state, [&] {
    float x = 25 * 48;
    for (const dm::game::DecorDef* def : houses) {
      draw_decor({def, {25, 3}, 0}, x, 144, 48, 1.5f);
      x += 8 * 48;
    }
  });
}
BENCHMARK(BM_SixHouses)->Unit(benchmark::kMillisecond);

}  // namespace
