// One frame of each of the wardrobe, fauna and bodies galleries at 1280 x
// 720, into the shape list only (no GPU). Goal: under 16 ms a frame on one
// core.
#include <benchmark/benchmark.h>

#include "client/gallery/bodies.hpp"
#include "client/gallery/fauna.hpp"
#include "client/gallery/wardrobe.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace {

using namespace dm;

void run_frames(benchmark::State& state, void (*frame)(float)) {
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  shapes::ShapeList& list = shapes::shape_list();
  float t = 0.0f;
  for (auto _ : state) {
    frame(t);
    benchmark::DoNotOptimize(list.vertices.data());
    shapes::clear_shape_list(list);
    (void)shapes::take_texture_requests();
    t += 1.0f / 60.0f;
  }
}

void BM_WardrobeGallery(benchmark::State& state) { run_frames(state, client::run_wardrobe_gallery); }
void BM_FaunaGallery(benchmark::State& state) { run_frames(state, client::run_fauna_gallery); }
void BM_BodiesGallery(benchmark::State& state) { run_frames(state, client::run_bodies_gallery); }

BENCHMARK(BM_WardrobeGallery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FaunaGallery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BodiesGallery)->Unit(benchmark::kMillisecond);

}  // namespace
