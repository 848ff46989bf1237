// One frame of the world view at 1280 x 720, 48 pixels a tile, over mixed
// ground with a hundred pieces of flat decor: warm from the caches (goal
// under 1 ms), the first frame that records every chunk and piece (under
// 20 ms), and drawn live without a cache key (under 8 ms). As the program
// draws it: the list may refer to the cached meshes, and each frame includes
// the renderer's take on the null back end: the cached meshes kept in its
// storage (the first frame uploads them) and the list's own vertices copied.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

#include "client/art/world/sample_scene.hpp"
#include "client/art/world/scene.hpp"
#include "shapes/frame.hpp"
#include "common/figures.hpp"
#include "common/renderer_take.hpp"
#include "gpu/null_backend.hpp"
#include "shapes/list.hpp"

namespace {

using namespace dm::client;

struct Frame {
  dm::game::AreaList map = testing::sample_map(40, 24);
  SceneContents contents;
  SceneView view = testing::sample_view(40, 24, 48, {0, 0, 1280, 720});

  Frame() {
    dm::shapes::set_screen_size(1280, 720);
    dm::shapes::set_view_scale(dm::shapes::Explicit{1280, 720, 1});
    contents.map = &map;
    contents.decor = testing::sample_decor(100, 28, 15);
    view.offset_x = -20;
    view.offset_y = -12;
  }

  std::unique_ptr<dm::gpu::Renderer> renderer = dm::gpu::create_null_renderer(1280, 720);
  dm::bench::UploadBuffer upload;

  void draw() {
    dm::shapes::ShapeList& list = dm::shapes::shape_list();
    dm::shapes::clear_shape_list(list);
    list.allow_references = true;
    draw_world_scene(contents, view);
    dm::bench::take_into(*renderer, list, upload);
  }

  // The frame's size as the renderer receives it, and how much of it the
  // list refers to rather than holds.
  static void count(benchmark::State& state) {
    const dm::shapes::ShapeList& list = dm::shapes::shape_list();
    const dm::shapes::ResolvedCounts counts = dm::shapes::resolved_counts(list);
    state.counters["vertices"] = static_cast<double>(counts.vertices);
    state.counters["indices"] = static_cast<double>(counts.indices);
    state.counters["referred_vertices"] = static_cast<double>(counts.vertices - list.vertices.size());
  }
};

void BM_WarmCachedFrame(benchmark::State& state) {
  Frame f;
  f.contents.terrain_cache_key = 1;
  f.draw();
  for (auto _ : state) {
    f.contents.clock += 1.0f / 60;
    f.draw();
  }
  f.count(state);
}
BENCHMARK(BM_WarmCachedFrame)->Unit(benchmark::kMicrosecond);

void BM_FirstCachedFrame(benchmark::State& state) {
  Frame f;
  std::uint64_t key = 100;
  for (auto _ : state) {
    f.contents.terrain_cache_key = ++key;  // a new key empties both caches
    f.draw();
  }
}
BENCHMARK(BM_FirstCachedFrame)->Unit(benchmark::kMillisecond);

void BM_LiveFrame(benchmark::State& state) {
  Frame f;
  for (auto _ : state) {
    f.contents.clock += 1.0f / 60;
    f.draw();
  }
}
BENCHMARK(BM_LiveFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  dm::bench::FigureReporter reporter;
  if (!dm::bench::run_benchmarks(argc, argv, reporter)) return 1;
  // Each frame against the goal the program holds it to.
  for (const auto& [name, goal_ms] : {std::pair{"BM_WarmCachedFrame", 1.0}, std::pair{"BM_FirstCachedFrame", 20.0},
                                      std::pair{"BM_LiveFrame", 8.0}}) {
    const auto f = reporter.find(name);
    if (!f) continue;
    std::printf("%s: %.2f ms a frame, goal under %.0f ms: %s\n", name, f->cpu_seconds * 1e3, goal_ms,
                f->cpu_seconds * 1e3 < goal_ms ? "met" : "not met");
  }
  return 0;
}
