// A busy frame's scene items and floor layer: 300 nodes, stations and walls,
// 60 people, 40 creatures and 100 effects of every kind, drawn from their
// sorted list with walls and still nodes and stations replayed from the art
// cache (goal: under 1 ms).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/art/world/draw_list.hpp"
#include "client/art/world/floor_layer.hpp"
#include "client/art/world/scene_items.hpp"
#include "client/art/world/stones.hpp"
#include "game/content/catalog.hpp"
#include "common/upload_copy.hpp"
#include "shapes/list.hpp"
#include "shapes/references.hpp"

namespace {

using namespace dm::client;
namespace game = dm::game;

// Callers give each field a salt of its own, so one index yields unrelated positions, phases and
// ages. The multiplication wraps at 32 bits as unsigned arithmetic allows.
float spread(std::uint32_t i, std::uint32_t salt, float range) { return hash_fraction(i * 2654435761u, salt) * range; }
// Steps of 7 over 40 columns and 13 over 22 rows visit 440 different tiles before repeating; 5
// gives (35, 21). With the offsets 0, 300 and 600 used below, the nodes, stations and walls all
// get tiles of their own.
game::Tile field_tile(std::uint32_t i) {
  return {static_cast<std::uint16_t>(i * 7 % 40), static_cast<std::uint16_t>(i * 13 % 22), 0};
}

// Holds a whole frame's contents together with the sorted items that refer to them. The contents
// point at the tile source and monster definitions stored beside them, so a frame must stay in
// place once built and is used as a local that nobody copies.
struct BusyFrame {
  SceneContents contents;
  SceneView view;
  SceneSources sources;
  std::vector<SceneItem> items;
  game::MonsterDef cow, chicken, serpent;
  game::EmptyTileSource empty;

  BusyFrame() {
    view.viewport = {0, 0, 1920, 1080};
    view.tile_size = 48;
    // 40 by 22 tiles at 48 pixels take 1920 by 1056, so the whole level fits in the viewport.
    view.level_width = 40;
    view.level_height = 22;
    contents.terrain_cache_key = 1;
    contents.tile_source = &empty;
    const game::NodeDef* nodes[] = {&game::nodes::oak, &game::nodes::larch, &game::nodes::copper_rock,
                                    &game::nodes::trout_shoal, &game::nodes::force_seam};
    const game::StationDef* stations[] = {&game::stations::furnace, &game::stations::anvil, &game::stations::campfire,
                                          &game::stations::archery_bench, &game::stations::lectern};
    for (std::uint32_t i = 0; i < 100; ++i) {
      // The remainder by five gives 20 of each node kind and, in the next line, 20 of each station
      // kind.
      contents.nodes.push_back({nodes[i % 5], field_tile(i), i % 7 == 0, false});
      contents.stations.push_back({stations[i % 5], field_tile(i + 300), static_cast<std::uint8_t>(i % 4)});
      contents.walls.push_back({&game::walls::stone_wall, field_tile(i + 600), static_cast<std::uint8_t>(i % 2)});
    }
    for (std::uint32_t i = 0; i < 60; ++i) {
      game::Roamer p;
      p.kind = i % 3 == 0 ? game::PersonKind::Dressed : game::PersonKind::OtherPlayer;
      // Dressed people, every third one, need an outfit to be drawn in; the others are players and
      // have none.
      p.outfit = i % 3 == 0 ? &game::outfits::forge_apron : nullptr;
      p.name = "walker";
      p.x = spread(i, 1, 40);
      p.y = spread(i, 2, 22);
      p.walking = i % 2;
      p.walk_phase = spread(i, 3, 4);
      // Fifteen people work at the station of the same index, which is why the stations must be
      // filled first. Person 4 uses station 4, a lectern. The person's own place stays random, and
      // the target alone holds the station's tile.
      if (i % 4 == 0) {
        const game::PlacedStation& s = contents.stations[i];
        p.activity = game::FigureActivity::Station;
        p.activity_def = s.station;
        p.target = {static_cast<float>(s.tile.x), static_cast<float>(s.tile.y)};
      }
      contents.people.push_back(std::move(p));
    }
    cow.key = "cow";
    chicken.key = "chicken";
    serpent.key = "great_serpent";
    serpent.body.resize(6);
    // Starts at 1 because the first part, the head of the chain, keeps its default. Part 1 gets 1,
    // and so on to part 5 with 5.
    for (std::size_t l = 1; l < 6; ++l) serpent.body[l].behind = static_cast<std::uint8_t>(l);
    for (std::uint32_t i = 0; i < 40; ++i) {
      game::SceneCreature c;
      // Gives 5 serpents (0, 8, 16, 24 and 32), 20 cows at the odd indices and 15 chickens at the
      // remaining even ones.
      c.monster = i % 8 == 0 ? &serpent : i % 2 ? &cow : &chicken;
      c.x = spread(i, 4, 40);
      c.y = spread(i, 5, 22);
      c.pose.moving = i % 2;
      if (c.monster == &serpent) {
        c.has_links = 1;
        c.link_count = 6;
        // Links run down from the creature's own place in steps of 0.8 tiles, so the sixth is 4
        // tiles below the first.
        for (std::size_t l = 0; l < 6; ++l) c.links[l] = {c.x, c.y + 0.8f * static_cast<float>(l)};
      }
      contents.lists.creatures.push_back(c);
    }
    // 100 effects: 30 strikes, 20 flights, 10 marks, 20 missiles, 20 impacts.
    for (std::uint32_t i = 0; i < 30; ++i) {
      WorkStrike s;
      // Each strike copies its node and tile from a node already in the frame, so it falls on
      // something that is there. The worker stands one tile to the east.
      const SceneNode& n = contents.nodes[i];
      s.node = n.node;
      s.tile = n.tile;
      s.worker_x = n.tile.x + 1.0f;
      s.worker_y = n.tile.y;
      s.age = spread(i, 6, 0.5f);
      s.seed = i;
      contents.work_strikes.push_back(s);
    }
    for (std::uint32_t i = 0; i < 20; ++i) {
      ItemFlight f{.item = i % 2 ? &game::items::bone_arrows : &game::items::spark_scroll, .count = 1,
                   .actor_x = spread(i, 7, 40), .actor_y = spread(i, 8, 22),
                   .kind = static_cast<ItemFlightKind>(i % 6), .target_kind = 1,
                   .station = &game::stations::furnace, .age = spread(i, 9, 0.9f)};
      // The offset 900 repeats the tiles of 20 to 39, so the flights happen at the tiles of nodes
      // 20 to 39.
      f.tile = field_tile(i + 900);
      contents.item_flights.push_back(f);
      // Twenty missiles run through the nine kinds about twice. Kind 1 alone carries an item,
      // which happens at 1, 10 and 19.
      contents.lists.missiles.push_back(Missile{.kind = static_cast<MissileKind>(i % 9),
                                                .item = i % 9 == 1 ? &game::items::flare_scroll : nullptr,
                                                .from_x = spread(i, 10, 40), .from_y = spread(i, 11, 22),
                                                .to_x = spread(i, 12, 40), .to_y = spread(i, 13, 22),
                                                .progress = spread(i, 14, 1)});
      // Adding 1 keeps the kind between 1 and 8, so 0 is never used.
      contents.lists.impacts.push_back(Impact{.kind = 1 + i % 8, .item = &game::items::splinter_scroll,
                                              .x = spread(i, 15, 40), .y = spread(i, 16, 22),
                                              .age = spread(i, 17, 0.45f)});
    }
    for (std::uint32_t i = 0; i < 10; ++i) contents.writing_marks.push_back({spread(i, 18, 40), spread(i, 19, 22), 0.1f * i});
    // Taken after the last push_back, so that the sources cover the complete lists. Collecting and
    // sorting come last because they work from these sources.
    sources.nodes = contents.nodes;
    sources.stations = contents.stations;
    sources.walls = contents.walls;
    sources.people = contents.people;
    sources.creatures = contents.lists.creatures;
    collect_scene_items(sources, view, items);
    sort_scene_items(items);
  }

  // Adds one frame to the shared shape list and doesn't clear it, so each caller has to do that
  // between frames. Both tile corners are included: (39, 21) is the last tile of the level.
  void draw() {
    draw_scene_items(items, sources, contents, view);
    draw_floor_layer(contents, view, VisibleTileCorners{game::Tile{0, 0, 0}, game::Tile{39, 21, 0}});
  }
};

// Args: 1 (the default) lets the list refer to the art cache, as the app's
// list does, 0 copies; 1 adds the renderer's upload into a plain buffer.
void BM_SceneItemsAndFloorLayer(benchmark::State& state) {
  BusyFrame frame;
  dm::shapes::ShapeList& list = dm::shapes::shape_list();
  const bool refer = state.range(0) != 0;
  const bool upload = state.range(1) != 0;
  dm::bench::UploadBuffer out;
  const auto start = [&] {
    dm::shapes::clear_shape_list(list);
    list.allow_references = refer;
  };
  // Three untimed frames fill the art cache and let the list and the upload buffer grow to size.
  for (int i = 0; i < 3; ++i) {
    start();
    frame.draw();
    if (upload) dm::bench::upload_into(list, out);
  }
  start();
  std::size_t vertices = 0, indices = 0;
  for (auto _ : state) {
    frame.draw();
    if (upload) dm::bench::upload_into(list, out);
    benchmark::DoNotOptimize(list);
    // Has to come before start(), which empties the list. It runs within the timed loop in both
    // modes, so its cost is part of the result.
    const dm::shapes::ResolvedCounts counts = dm::shapes::resolved_counts(list);
    vertices = counts.vertices;
    indices = counts.indices;
    start();
  }
  dm::shapes::clear_shape_list(list);
  state.counters["items"] = static_cast<double>(frame.items.size());
  state.counters["vertices"] = static_cast<double>(vertices);
  state.counters["indices"] = static_cast<double>(indices);
}
BENCHMARK(BM_SceneItemsAndFloorLayer)->Args({1, 0})->Unit(benchmark::kMicrosecond);
// Drawing plus upload, copying against referring.
BENCHMARK(BM_SceneItemsAndFloorLayer)->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond);

// The same frame with the people and creatures left out of the list, as if
// their figure drawers drew nothing: what the item drawing itself costs
// over the nodes, stations and walls, with every person still scanned for
// station use.
void BM_SceneItemsWithoutFigures(benchmark::State& state) {
  BusyFrame frame;
  // Removing items keeps the order of the rest, so the list needs no second sort. The sources
  // still hold all the people, so the drawing can go on looking them up.
  std::erase_if(frame.items, [](const SceneItem& item) {
    return item.tag == SceneItemTag::Person || item.tag == SceneItemTag::Creature ||
           item.tag == SceneItemTag::CreatureLink;
  });
  dm::shapes::ShapeList& list = dm::shapes::shape_list();
  for (int i = 0; i < 3; ++i) {
    frame.draw();
    dm::shapes::clear_shape_list(list);
  }
  for (auto _ : state) {
    frame.draw();
    benchmark::DoNotOptimize(list);
    dm::shapes::clear_shape_list(list);
  }
  state.counters["items"] = static_cast<double>(frame.items.size());
}
BENCHMARK(BM_SceneItemsWithoutFigures)->Unit(benchmark::kMicrosecond);

// One kind of item alone (3 nodes, 4 stations, 6 walls, 9 creatures, 10
// creature links, 11 people), to see where the frame goes.
void BM_SceneItemsOfOneKind(benchmark::State& state) {
  BusyFrame frame;
  // The argument is the tag's number, so the numbers registered below must follow the order of
  // SceneItemTag.
  const auto tag = static_cast<SceneItemTag>(state.range(0));
  std::erase_if(frame.items, [tag](const SceneItem& item) { return item.tag != tag; });
  dm::shapes::ShapeList& list = dm::shapes::shape_list();
  for (int i = 0; i < 3; ++i) {
    // Calls the item drawing directly, since draw() would add the floor layer to the time.
    draw_scene_items(frame.items, frame.sources, frame.contents, frame.view);
    dm::shapes::clear_shape_list(list);
  }
  std::size_t vertices = 0;
  for (auto _ : state) {
    draw_scene_items(frame.items, frame.sources, frame.contents, frame.view);
    benchmark::DoNotOptimize(list);
    // Read before the clear. This is the number of vertices held in the list itself, where the
    // first benchmark takes its count from resolved_counts.
    vertices = list.vertices.size();
    dm::shapes::clear_shape_list(list);
  }
  state.counters["items"] = static_cast<double>(frame.items.size());
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_SceneItemsOfOneKind)
    ->Arg(3)
    ->Arg(4)
    ->Arg(6)
    ->Arg(9)
    ->Arg(10)
    ->Arg(11)
    ->Unit(benchmark::kMicrosecond);

// The floor layer's 100 effects alone.
void BM_FloorLayer(benchmark::State& state) {
  BusyFrame frame;
  dm::shapes::ShapeList& list = dm::shapes::shape_list();
  for (auto _ : state) {
    // The same tile range as draw(), so the result can be set against the whole frame's.
    draw_floor_layer(frame.contents, frame.view, VisibleTileCorners{game::Tile{0, 0, 0}, game::Tile{39, 21, 0}});
    benchmark::DoNotOptimize(list);
    dm::shapes::clear_shape_list(list);
  }
}
BENCHMARK(BM_FloorLayer)->Unit(benchmark::kMicrosecond);

}  // namespace
