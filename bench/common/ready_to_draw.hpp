#pragma once
// A 1280 x 720 screen at scale 1 with its glyph atlases made, for the
// benchmarks that draw a panel's shapes without a device, and the loop that
// times such a panel's frames.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "client/art/glyphs.hpp"
#include "common/counting_new.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace dm::bench {

inline void ready_to_draw() {
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  shapes::set_frame_clock(0.25, {});
  client::update_glyph_atlases(1280, 720);
  (void)shapes::take_texture_requests();
}

// Times `frame` over an emptied shape list and counts the heap allocations
// a frame makes ("allocs"). The first frame, which may make what the later
// ones keep, is not counted.
template <class Frame>
void time_panel_frames(benchmark::State& bench, const Frame& frame) {
  frame();
  std::size_t allocations = 0;
  for (auto _ : bench) {
    shapes::clear_shape_list(shapes::shape_list());
    const std::size_t before = allocations_so_far();
    frame();
    allocations += allocations_so_far() - before;
    benchmark::DoNotOptimize(shapes::shape_list().vertices.data());
  }
  bench.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  (void)shapes::take_texture_requests();
}

}  // namespace dm::bench
