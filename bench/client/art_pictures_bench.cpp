// Every landed picture drawn into the frame's shape list again and again.
// Reports the heap allocations one warm call makes (goal: none) beside the
// time a call takes.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/pictures.hpp"
#include "client/art/skills/skill_icons.hpp"
#include "client/art/weapons.hpp"
#include "shapes/list.hpp"
#include "common/counting_new.hpp"

namespace {

using namespace dm::client;
using dm::shapes::Point;

// Each benchmark hands one drawing call with fixed arguments to a shared template, which runs it
// twice untimed and then over and over in the timed loop. The drawing functions are not given a
// list: they add to the one that shape_list() returns, so that list is state all the benchmarks
// share, and it is emptied after every call. The palette, placement and outline are constants at
// namespace scope, so the lambdas use them without capturing.
const std::array<dm::shapes::Colour, 8> PALETTE{rgb(110, 68, 25), rgb(176, 118, 52), rgb(226, 174, 104),
                                                rgb(242, 205, 138), rgb(31, 63, 143), rgb(79, 143, 240),
                                                rgb(156, 198, 255), rgb(255, 255, 255)};
const ArtPlacement TURNED = ArtPlacement::at(120, 80, 0.4f, 1.5f);
// Two corners turn inwards, (10, 10) and (3, 7), so a plain fan of triangles from (0, 0) would
// spill over the outline.
const std::array<Point, 7> CONCAVE{{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}, {3, 7}}};

// The first call warms the shape list and every scratch buffer; the list is
// emptied (keeping its capacity) after each call so it never grows again.
template <class Draw>
void measure(benchmark::State& state, Draw draw) {
  dm::shapes::ShapeList& list = dm::shapes::shape_list();
  for (int i = 0; i < 2; ++i) {
    draw();
    dm::shapes::clear_shape_list(list);
  }
  // Read after the untimed calls, so that the growth they cause is not charged to the timed ones.
  const std::size_t before = dm::bench::allocations_so_far();
  for (auto _ : state) {
    draw();
    benchmark::DoNotOptimize(list.vertices.data());
    // Clearing sits inside the timed loop, so its cost is part of the reported time.
    dm::shapes::clear_shape_list(list);
  }
  // The difference covers the whole loop; one allocation in 1000 calls shows as 0.001, not as
  // zero.
  const std::size_t made = dm::bench::allocations_so_far() - before;
  state.counters["allocs_per_call"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}

void BM_ToolHandle(benchmark::State& s) { measure(s, [] { draw_tool_handle(TURNED, 1.5f); }); }
void BM_Axe(benchmark::State& s) { measure(s, [] { draw_axe(120, 80, 1.5f, PALETTE); }); }
void BM_Pickaxe(benchmark::State& s) { measure(s, [] { draw_pickaxe(120, 80, 1.5f, PALETTE); }); }
void BM_Hammer(benchmark::State& s) { measure(s, [] { draw_hammer(TURNED, 1.5f, PALETTE); }); }
void BM_Crystal(benchmark::State& s) { measure(s, [] { draw_crystal(TURNED, {11, 4.4f, 1.5f}, PALETTE); }); }
void BM_Coin(benchmark::State& s) { measure(s, [] { draw_coin(120, 80, 1.5f, 10.5f); }); }
void BM_Ore(benchmark::State& s) { measure(s, [] { draw_ore(120, 80, 1.5f, PALETTE, 3); }); }
void BM_Shield(benchmark::State& s) { measure(s, [] { draw_shield(TURNED, 1.5f, PALETTE); }); }
void BM_GlowingGem(benchmark::State& s) {
  // Passes entries 4 to 7 of the palette as a view, without copying them.
  measure(s, [] { draw_glowing_gem(120, 80, 4, 1.5f, std::span(PALETTE).subspan(4)); });
}
void BM_Wand(benchmark::State& s) { measure(s, [] { draw_wand(TURNED, 1.5f, PALETTE); }); }
void BM_Bow(benchmark::State& s) { measure(s, [] { draw_bow(TURNED, 1.5f, PALETTE, 0.6f); }); }
void BM_SkillIcon(benchmark::State& s) {
  const auto kind = static_cast<std::uint8_t>(s.range(0));
  measure(s, [kind] { draw_skill_icon(kind, 120, 80, 70); });
}
void BM_CappedLine(benchmark::State& s) {
  // One call draws both lines, so the time is for the pair.
  measure(s, [] {
    draw_capped_line(1, 2, 30, 17, 3, PALETTE[1]);
    draw_capped_line(1, 2, 60, -17, 24, PALETTE[2]);
  });
}
void BM_EllipsePolygon(benchmark::State& s) { measure(s, [] { fill_ellipse_polygon(3, 4, 30, 12, 0.7f, PALETTE[3]); }); }
void BM_HalfDisc(benchmark::State& s) { measure(s, [] { fill_half_disc({5, 6}, 1.25f, 2, -3, 9.5f, 5, PALETTE[4]); }); }
void BM_Polygon(benchmark::State& s) { measure(s, [] { fill_polygon(CONCAVE, PALETTE[5]); }); }

BENCHMARK(BM_ToolHandle);
BENCHMARK(BM_Axe);
BENCHMARK(BM_Pickaxe);
BENCHMARK(BM_Hammer);
BENCHMARK(BM_Crystal);
BENCHMARK(BM_Coin);
BENCHMARK(BM_Ore);
BENCHMARK(BM_Shield);
BENCHMARK(BM_GlowingGem);
BENCHMARK(BM_Wand);
BENCHMARK(BM_Bow);
// DenseRange includes both ends: 14 separate runs, for kinds 0 to 13.
BENCHMARK(BM_SkillIcon)->DenseRange(0, 13);
BENCHMARK(BM_CappedLine);
BENCHMARK(BM_EllipsePolygon);
BENCHMARK(BM_HalfDisc);
BENCHMARK(BM_Polygon);

}  // namespace
