// The world map panel at 600 x 400 over 200 known cells: a warm frame,
// every cell replayed from the memo (goal under 0.5 ms), and a frame after
// a zoom change, every cell recorded afresh (goal under 20 ms).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>

#include "../../tests/client/art/atlas/atlas_fixture.hpp"
#include "client/art/atlas/memo.hpp"
#include "common/upload_copy.hpp"
#include "shapes/list.hpp"
#include "shapes/references.hpp"

namespace {

using namespace dm::client;

struct Panel {
  testing::FixtureKnowledge knowledge = testing::block_knowledge(20, 10, 99);
  std::vector<dm::game::MonsterDef> creatures = testing::fixture_creatures();
  MapViewRequest request;
  Panel() {
    request.creatures = creatures;
    request.knowledge = &knowledge;
    request.seed = 0xE150F46Bu;
  }
};

// The block is 320 x 160 tiles; the view is centred on it.
MapViewport panel_view(float zoom) { return {{0, 0, 600, 400}, 64 + 160, 64 + 80, zoom}; }

// The app's list refers to the memo's meshes; `refer` false copies them.
void frame(const Panel& p, const MapViewport& v, bool refer = true) {
  dm::shapes::ShapeList& list = dm::shapes::shape_list();
  dm::shapes::clear_shape_list(list);
  list.allow_references = refer;
  draw_map_view(p.request, v);
}

// Args: zoom x 100; 1 (the default) refers to the memo, 0 copies; 1 adds the
// renderer's upload of the list into a plain buffer.
void BM_MapPanelWarm(benchmark::State& state) {
  const Panel p;
  const MapViewport v = panel_view(static_cast<float>(state.range(0)) / 100.0f);
  const bool refer = state.range(1) != 0;
  const bool upload = state.range(2) != 0;
  dm::bench::UploadBuffer out;
  frame(p, v, refer);
  if (upload) dm::bench::upload_into(dm::shapes::shape_list(), out);
  for (auto _ : state) {
    frame(p, v, refer);
    if (upload) dm::bench::upload_into(dm::shapes::shape_list(), out);
  }
  state.counters["cells"] = static_cast<double>(map_memo_slot(MemoSlot::MapPanel).entries.size());
  state.counters["vertices"] = static_cast<double>(dm::shapes::resolved_counts(dm::shapes::shape_list()).vertices);
  std::array<double, MAP_LAYER_COUNT> per_layer{};
  for (const auto& [key, entry] : map_memo_slot(MemoSlot::MapPanel).entries)
    for (std::size_t l = 0; l < MAP_LAYER_COUNT; ++l)
      if (const auto* m = std::get_if<MapLayerMeshes>(&entry.layers[l]))
        for (const auto& mesh : **m) per_layer[l] += static_cast<double>(mesh.vertices.size());
  for (std::size_t l = 0; l < MAP_LAYER_COUNT; ++l) state.counters["L" + std::to_string(l)] = per_layer[l];
}
BENCHMARK(BM_MapPanelWarm)->Args({200, 1, 0})->Args({250, 1, 0})->Unit(benchmark::kMicrosecond);
// Replay plus upload, copying against referring.
BENCHMARK(BM_MapPanelWarm)
    ->Args({200, 0, 1})
    ->Args({200, 1, 1})
    ->Args({250, 0, 1})
    ->Args({250, 1, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_MapPanelZoomChange(benchmark::State& state) {
  const Panel p;
  const float zoom = static_cast<float>(state.range(0)) / 100.0f;
  const MapViewport views[2] = {panel_view(zoom), panel_view(std::nextafter(zoom, 10.0f))};
  std::size_t i = 0;
  for (auto _ : state) frame(p, views[i++ % 2]);
  state.counters["cells"] = static_cast<double>(map_memo_slot(MemoSlot::MapPanel).entries.size());
}
BENCHMARK(BM_MapPanelZoomChange)->Arg(200)->Arg(250)->Unit(benchmark::kMillisecond);

}  // namespace
