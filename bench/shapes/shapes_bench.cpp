// A typical frame's drawing into the shape list: 10,000 mixed primitives and
// 200 filled polygons, then the hand-over and recycling of the list. Reports
// vertices per second and the allocations a warm frame makes (goal: none).
#include <benchmark/benchmark.h>

#include <vector>

#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "shapes/clip.hpp"
#include "shapes/list.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"
#include "common/counting_new.hpp"

namespace {

using namespace dm::shapes;

// Times one frame as a cycle over a shared shape list: the art is built once, then each pass
// clears the current list, draws into it, takes it out and hands it back. The drawing calls name
// no list, so clearing, drawing, taking and recycling must keep that order. Warm-up passes come
// before the allocation count is first read, which keeps their buffer growth out of the result.
struct FrameArt {
  std::vector<std::vector<Point>> polygons;
  std::vector<Point> polyline;
};

// One polygon in four is a concave L of six corners; the other 150 come from blob_points. The L's
// place repeats every 40 polygons: i = 44 gives x = 4 * 30 = 120, as i = 4 does.
FrameArt make_art() {
  FrameArt art;
  for (std::uint32_t i = 0; i < 200; ++i) {
    if (i % 4 == 0) {
      const float x = static_cast<float>(i % 40) * 30.0f;
      art.polygons.push_back({{x, 0}, {x + 20, 0}, {x + 20, 10}, {x + 10, 10}, {x + 10, 20}, {x, 20}});
    } else {
      art.polygons.push_back(dm::client::blob_points(static_cast<float>(i) * 6.0f, 300, 14, 9, 12, i));
    }
  }
  for (int i = 0; i < 8; ++i) art.polyline.push_back({static_cast<float>(i) * 9.0f, static_cast<float>(i % 3) * 4.0f});
  return art;
}

// 10,000 primitives in the proportions a game frame draws them.
void draw_frame(const FrameArt& art) {
  const Colour ink{0.1f, 0.1f, 0.12f, 1.0f};
  const Colour leaf{0.3f, 0.6f, 0.2f, 0.9f};
  ShapeVertex quad[4] = {{0, 0, 0, 0, 0, 255, 255, 255, 255}, {8, 0, 0, 1, 0, 255, 255, 255, 255},
                         {8, 12, 0, 1, 1, 255, 255, 255, 255}, {0, 12, 0, 0, 1, 255, 255, 255, 255}};
  for (int i = 0; i < 1000; ++i) {
    const float x = static_cast<float>(i % 100) * 12.0f;
    const float y = static_cast<float>(i / 100) * 70.0f;
    // A new clip starts each row of 100 steps, ten in a frame. At i = 205 the row set at i = 200
    // still holds, with x = 5 * 12 = 60 and y = 2 * 70 = 140.
    if (i % 100 == 0) set_clip_rect({1, {0, y, 1280, 70}});
    fill_rect(x, y, 10, 10, leaf);
    fill_circle(x + 5, y + 20, 3.0f + static_cast<float>(i % 12), leaf);
    draw_line(x, y + 30, x + 10, y + 34, 1.5f, ink);
    fill_triangle(x, y + 40, x + 6, y + 40, x + 3, y + 46, ink);
    draw_rect_outline(x, y, 10, 10, 1, ink);
    dm::client::draw_capped_line(x, y + 50, x + 8, y + 55, 3, ink);
    if (i % 4 == 0) {
      fill_rounded_rect({x, y + 56, 11, 8}, 3, leaf);
    } else {
      fill_ellipse(x + 5, y + 60, 5, 3, leaf);
    }
    if (i % 2 == 0) {
      stroke_polyline(art.polyline, 1, ink);
    } else {
      fill_quad({x, y}, {x + 4, y}, {x + 4, y + 4}, {x, y + 4}, ink);
    }
    // A word of text: glyph quads from one atlas.
    std::array<ShapeVertex, 4> glyph{quad[0], quad[1], quad[2], quad[3]};
    // The shift works on a copy, since adding x to quad itself would pile up from step to step.
    for (ShapeVertex& v : glyph) v.x += x;
    draw_textured_quad(1, glyph);
    fill_regular_polygon(x + 2, y + 66, 6, 2, ink);
  }
  // Without this the last row's rectangle, y 630 to 700, would still be set for the polygons.
  set_clip_rect({0, {}});
  for (const std::vector<Point>& polygon : art.polygons) dm::client::fill_polygon(polygon, leaf);
}

void BM_TypicalFrame(benchmark::State& state) {
  const FrameArt art = make_art();
  // Warm up both alternating lists and every scratch buffer.
  for (int i = 0; i < 3; ++i) {
    draw_frame(art);
    recycle_shape_list(take_shape_list());
  }
  std::size_t vertices = 0;
  std::size_t batches = 0;
  const std::size_t before = dm::bench::allocations_so_far();
  for (auto _ : state) {
    clear_shape_list(shape_list());
    draw_frame(art);
    ShapeList list = take_shape_list();
    vertices += list.vertices.size();
    // Keeps the last frame's count only, while vertices add up; both are read before the list is
    // moved away.
    batches = list.commands.size();
    benchmark::DoNotOptimize(list.vertices.data());
    recycle_shape_list(std::move(list));
  }
  const std::size_t made = dm::bench::allocations_so_far() - before;
  state.counters["vertices"] = benchmark::Counter(static_cast<double>(vertices), benchmark::Counter::kIsRate);
  state.counters["frame_vertices"] = static_cast<double>(vertices) / static_cast<double>(state.iterations());
  state.counters["batches"] = static_cast<double>(batches);
  // An average, so one allocation in 1,000 frames shows as 0.001.
  state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TypicalFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
