// The world scene's draw list and art cache at the size of a busy frame:
// 3,000 items collected and sorted, and 1,500 cached stones and bushes
// replayed. Reports the heap allocations one warm frame makes beside its
// time (goals: sort under 300 us, replay under 500 us, no allocation).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "client/art/world/art_cache.hpp"
#include "client/art/world/draw_list.hpp"
#include "client/art/world/stones.hpp"
#include "common/counting_new.hpp"
#include "common/upload_copy.hpp"
#include "shapes/list.hpp"

namespace {

using namespace dm::client;
using dm::game::Tile;

// At 48 pixels a tile the viewport shows 40 columns and 22.5 rows, so the scattered field is as
// wide as the view but taller.
SceneView busy_view() {
  SceneView v;
  v.viewport = {0, 0, 1920, 1080};
  v.tile_size = 48;
  return v;
}

// A scattering over a 40 x 30 tile field, seeded so neighbours differ.
float spread(std::uint32_t i, std::uint32_t salt, float range) {
  // The product wraps at 32 bits, which is well defined for unsigned numbers. A different salt
  // gives the same index an unrelated value, so x, y and size don't move together.
  return hash_fraction(i * 2654435761u, salt) * range;
}

// Fills the field row by row and starts over after 1,200 tiles: 85 gives (5, 2), and 1,205 gives
// (5, 0) just as 5 does.
Tile field_tile(std::uint32_t i) { return Tile{static_cast<std::uint16_t>(i % 40), static_cast<std::uint16_t>(i / 40 % 30), 0}; }

// Owns the things that both benchmarks draw from. The creatures point at the member six_links, so
// a built scene must stay where it is: in a copy they would still point into the original.
struct BusyScene {
  std::vector<ScatterStone> stones;
  std::vector<Bush> bushes;
  std::vector<dm::game::PlacedWall> walls;
  std::vector<dm::game::Roamer> people;
  std::vector<dm::game::SceneCreature> creatures;
  dm::game::MonsterDef six_links;

  BusyScene(std::size_t stone_count, std::size_t bush_count, std::size_t walls_count, std::size_t people_count,
            std::size_t creature_count) {
    const SceneView v = busy_view();
    for (std::uint32_t i = 0; i < stone_count; ++i) {
      const Tile t = field_tile(i);
      // The position is shifted off the tile's centre while the tile itself is stored unshifted,
      // because the cache key and the recording position below use that tile.
      stones.push_back({column_centre_x(v, t.x) + spread(i, 1, 20) - 10, row_centre_y(v, t.y) + spread(i, 2, 20) - 10,
                        8 + spread(i, 3, 5), i * 31u, i % 3, t});
    }
    for (std::uint32_t i = 0; i < bush_count; ++i) {
      const Tile t = field_tile(i + 7);
      bushes.push_back({column_centre_x(v, t.x) + spread(i, 4, 20) - 10, row_centre_y(v, t.y) + spread(i, 5, 16) - 8,
                        10 + spread(i, 6, 4), i * 7u, i % 3, t, i % 3 == 0});
    }
    // Walls get no definition, since the one benchmark that asks for walls collects and sorts them
    // but doesn't draw them.
    for (std::uint32_t i = 0; i < walls_count; ++i) walls.push_back({nullptr, field_tile(i * 3), static_cast<std::uint8_t>(i % 2)});
    for (std::uint32_t i = 0; i < people_count; ++i) {
      dm::game::Roamer p;
      p.kind = i == 0 ? dm::game::PersonKind::OwnPlayer : dm::game::PersonKind::OtherPlayer;
      p.x = spread(i, 7, 40);
      p.y = spread(i, 8, 30);
      people.push_back(std::move(p));
    }
    // The body's length has to match the link_count of 6 given to each creature below.
    six_links.body.resize(6);
    for (std::uint32_t i = 0; i < creature_count; ++i) {
      dm::game::SceneCreature c;
      c.monster = &six_links;
      c.has_links = 1;
      c.link_count = 6;
      // The links share one x and step down by 0.7 tiles, so the sixth lies 3.5 tiles below the
      // first.
      for (std::size_t l = 0; l < 6; ++l) c.links[l] = {spread(i, 9, 40), spread(i, 10, 30) + static_cast<float>(l) * 0.7f};
      creatures.push_back(c);
    }
  }

  SceneSources sources() const {
    SceneSources s;
    s.stones = stones;
    s.bushes = bushes;
    s.walls = walls;
    s.people = people;
    s.creatures = creatures;
    return s;
  }
};

void BM_CollectAndSort3000(benchmark::State& state) {
  // 800 stones, 700 bushes, 600 walls, 300 people and 100 creatures of six links.
  const BusyScene scene(800, 700, 600, 300, 100);
  const SceneSources sources = scene.sources();
  const SceneView view = busy_view();
  std::vector<SceneItem> items;
  // Two untimed rounds let the item vector reach its full capacity before allocations are counted.
  for (int i = 0; i < 2; ++i) {
    collect_scene_items(sources, view, items);
    sort_scene_items(items);
  }
  // 800 + 700 + 600 + 300 single items plus 100 creatures of six links make 3,000. Checking after
  // the second round also shows that collecting replaces the old items, as appending would give
  // 6,000.
  if (items.size() != 3000) state.SkipWithError("the scene does not hold 3,000 items");
  const std::size_t before = dm::bench::allocations_so_far();
  for (auto _ : state) {
    collect_scene_items(sources, view, items);
    sort_scene_items(items);
    benchmark::DoNotOptimize(items.data());
  }
  const std::size_t made = dm::bench::allocations_so_far() - before;
  // Divided as doubles so that a rare allocation still shows: 3 in 1,000 frames give 0.003 and not
  // 0.
  state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
  state.counters["items"] = static_cast<double>(items.size());
}

// The frame's list refers to the cached meshes, as the app's list does.
void BM_ReplayCached1500(benchmark::State& state) {
  const BusyScene scene(750, 750, 0, 0, 0);
  const SceneView view = busy_view();
  const std::optional<std::uint64_t> stamp = 1;
  float time = 0.0f;
  const auto frame = [&] {
    for (const ScatterStone& s : scene.stones) {
      // Tile and index together form the key, as several stones can lie on one tile. The callback
      // may run with a view other than the frame's, so it converts the stone's position into that
      // view and scales by its tile size: 48 pixels give 1, 96 would give 2.
      draw_cached_art(StoneArtKey{s.tile, s.index}, stamp, view, time, [&s, &view](const SceneView& v, float) {
        draw_scatter_stone(s, record_position(s.x, s.y, s.tile, view, v), v.tile_size / 48);
      });
    }
    for (const Bush& b : scene.bushes) {
      draw_cached_art(BushArtKey{b.tile, b.index}, stamp, view, time, [&b, &view](const SceneView& v, float) {
        draw_bush(b, record_position(b.x, b.y, b.tile, view, v), v.tile_size / 48);
      });
    }
    evict_art_cache(time);
  };
  dm::shapes::ShapeList& list = dm::shapes::shape_list();
  // 1 (the default) lets the list refer to the cache; 0 copies.
  const bool refer = state.range(0) != 0;
  // 1 adds the renderer's upload of the list into a plain buffer.
  const bool upload = state.range(1) != 0;
  dm::bench::UploadBuffer out;
  // Run before each frame: it empties the list and then sets the chosen mode, so no shapes are
  // left from the frame before.
  const auto start = [&] {
    dm::shapes::clear_shape_list(list);
    list.allow_references = refer;
  };
  // These frames fill the cache, so that the timed ones replay pictures and don't record them.
  for (int i = 0; i < 2; ++i) {
    start();
    frame();
  }
  // 750 stones and 750 bushes need a picture each. Two of a kind with the same key would share one
  // and leave fewer.
  if (art_cache_size() != 1500) state.SkipWithError("the cache does not hold 1,500 pictures");
  // One more untimed frame, kept in the list for counting. Its upload also lets the buffer grow
  // before allocations are counted.
  start();
  frame();
  const dm::shapes::ResolvedCounts counts = dm::shapes::resolved_counts(list);
  state.counters["vertices"] = static_cast<double>(counts.vertices);
  state.counters["indices"] = static_cast<double>(counts.indices);
  if (upload) dm::bench::upload_into(list, out);
  start();
  const std::size_t before = dm::bench::allocations_so_far();
  for (auto _ : state) {
    time += 0.016f;
    // Steps of 0.016 pass 1 after about 63 frames, and the time then goes back to 0.
    if (time > 1.0f) time = 0.0f;
    frame();
    if (upload) dm::bench::upload_into(list, out);
    benchmark::DoNotOptimize(list.vertices.data());
    start();
  }
  const std::size_t made = dm::bench::allocations_so_far() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
  dm::shapes::clear_shape_list(list);
}

BENCHMARK(BM_CollectAndSort3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplayCached1500)->Args({1, 0})->Unit(benchmark::kMicrosecond);
// Replay plus upload, copying against referring.
BENCHMARK(BM_ReplayCached1500)->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
