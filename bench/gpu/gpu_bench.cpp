// A 1280 x 720 frame of 50,000 small blended triangles, rendered offscreen
// on whatever Vulkan driver the loader finds (lavapipe here) and read back,
// and the renderer's own CPU work for that frame: the pass plan and uploads.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "gpu/buffers.hpp"
#include "gpu/passes.hpp"
#include "gpu/plan.hpp"

namespace {

using namespace dm;

constexpr std::uint32_t WIDTH = 1280, HEIGHT = 720;
// Must divide evenly by BATCHES, as scene() draws TRIANGLES / BATCHES in each: 50,000 / 100 gives
// 500, and any remainder would be dropped.
constexpr int TRIANGLES = 50000;
constexpr int BATCHES = 100;

// The generator's seed is fixed, so both benchmarks get the same scene. The target is set and
// cleared before the batches, which hold 150,000 vertices and as many indices in all, no vertex
// being shared.
shapes::ShapeList scene() {
  shapes::ShapeList list;
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(0, WIDTH), y(0, HEIGHT), size(2, 10);
  std::uniform_int_distribution<int> byte(0, 255);
  list.commands.push_back(shapes::DrawCommand::of_set_target({0, 0, 0, 0, WIDTH, HEIGHT}));
  list.commands.push_back(shapes::DrawCommand::of_clear({0.1f, 0.12f, 0.14f, 1}));
  for (int b = 0; b < BATCHES; ++b) {
    shapes::DrawBatch batch;
    // A batch covers the indices from `first` up to but not including `end`: batch 0 is 0 to 1500,
    // batch 1 is 1500 to 3000.
    batch.first = static_cast<std::uint32_t>(list.indices.size());
    for (int t = 0; t < TRIANGLES / BATCHES; ++t) {
      const float cx = x(random), cy = y(random), s = size(random);
      const auto r = static_cast<std::uint8_t>(byte(random)), g = static_cast<std::uint8_t>(byte(random));
      // The apex lies s above the centre and the base s below it, 2s wide: s = 5 covers 50 square
      // pixels. Corners may fall outside the frame.
      for (auto [dx, dy] : {std::pair{0.0f, -s}, std::pair{s, s}, std::pair{-s, s}}) {
        // Taken before the vertex is added, so the size is the index that vertex is about to get.
        list.indices.push_back(static_cast<std::uint32_t>(list.vertices.size()));
        list.vertices.push_back({cx + dx, cy + dy, 0, 0, 0, r, g, 128, 200});
      }
    }
    batch.end = static_cast<std::uint32_t>(list.indices.size());
    batch.blend = b % 2 ? shapes::BlendMode::Premultiplied : shapes::BlendMode::StraightAlpha;
    list.commands.push_back(shapes::DrawCommand::of_batch(shapes::TAG_DRAW_BATCH, batch));
  }
  return list;
}

// Null when no renderer can be started, with the reason on stderr; callers check before use.
std::unique_ptr<gpu::Renderer> renderer() {
  // Set before the driver starts, so that it sees it. The last argument, 0, leaves a value already
  // in the environment alone.
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  auto made = gpu::start_gpu_headless(WIDTH, HEIGHT);
  if (!made) {
    std::fprintf(stderr, "no renderer: %s\n", gpu::text(made.error()).c_str());
    return nullptr;
  }
  return std::move(*made);
}

void BM_RenderFrame50kTriangles(benchmark::State& state) {
  auto r = renderer();
  if (!r) {
    state.SkipWithError("no GPU");
    return;
  }
  const shapes::ShapeList list = scene();
  if (!gpu::render_frame(*r, list, {}, true)) state.SkipWithError("frame failed");  // warms the shader JIT
  for (auto _ : state) {
    auto frame = gpu::render_frame(*r, list, {}, true);
    benchmark::DoNotOptimize(frame);
  }
  // Iterations over elapsed time, which is wall time here because of UseRealTime: 200 frames in 4
  // seconds give 50.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderFrame50kTriangles)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the renderer itself does on the CPU before the driver rasterises.
void BM_PlanAndUpload50kTriangles(benchmark::State& state) {
  auto r = renderer();
  if (!r) {
    state.SkipWithError("no GPU");
    return;
  }
  // Null when the renderer is on another back end; the buffers and texture facts used below belong
  // to the Vulkan one.
  gpu::VulkanBackend* vk = gpu::vulkan_backend(*r);
  if (!vk) {
    state.SkipWithError("not on Vulkan");
    return;
  }
  const shapes::ShapeList list = scene();
  const gpu::PlanFrame frame = vk->plan_frame(WIDTH, HEIGHT);
  // Kept outside the loop, so that storage it has gained can serve the next iteration.
  gpu::PlanResult planned;
  for (auto _ : state) {
    (void)gpu::write_growable_buffer(vk->vertices, *vk->device, std::as_bytes(std::span(list.vertices)));
    (void)gpu::write_growable_buffer(vk->indices, *vk->device, std::as_bytes(std::span(list.indices)));
    gpu::plan_passes(list, vk->texture_facts(), frame, planned);
    benchmark::DoNotOptimize(planned.plan.data());
  }
}
BENCHMARK(BM_PlanAndUpload50kTriangles)->Unit(benchmark::kMicrosecond);

}  // namespace
