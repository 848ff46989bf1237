// A yard of nodes, stations, walls, people and creatures drawn through the
// draw list, with every kind of effect over them, into a picture for a
// person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "client/art/art_pictures.hpp"
#include "client/art/world/draw_list.hpp"
#include "client/art/world/floor_layer.hpp"
#include "client/art/world/scene_items.hpp"
#include "game/content/catalog.hpp"
#include "gpu/png.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

namespace i = game::items;
namespace n = game::nodes;
namespace st = game::stations;

// Fills the scene's lists by hand, then takes them through collecting, sorting and drawing, with
// the floor layer on top. The test itself only checks that a frame came back and was saved;
// whether things look right is left to the person viewing it.
TEST(SceneItemsPicture, AYardOfThingsAndEveryEffectThroughTheRenderer) {
  constexpr std::uint32_t W = 1280, H = 720;
  auto frame = gpu::testing::render_shapes(W, H, [&] {
    shapes::push_clear(shapes::shape_list(), {91 / 255.0f, 127 / 255.0f, 68 / 255.0f, 1});

    SceneView view;
    view.viewport = {0, 0, W, H};
    // At this size the level is 1280 by 768 pixels: exactly as wide as the picture and 48 pixels
    // taller.
    view.tile_size = 64;
    view.level_width = 20;
    view.level_height = 12;
    SceneContents c;
    c.clock = 2.3f;
    // Top row: nodes with their strikes.
    const game::NodeDef* nodes[] = {&n::oak, &n::larch, &n::copper_rock, &n::force_seam, &n::trout_shoal, &n::shrimp_shoal};
    for (std::uint16_t k = 0; k < 6; ++k) {
      // Columns 1, 4, 7 and so on to 16, which leaves room for a worker to the right of each node.
      const game::Tile t{static_cast<std::uint16_t>(1 + 3 * k), 1, 0};
      c.nodes.push_back({nodes[k], t, false, false});
      WorkStrike s;
      s.node = nodes[k];
      // The figure added below takes its place from these same two values, so the blow and the
      // person who strikes it stay together.
      s.worker_x = t.x + 1.0f;
      s.worker_y = t.y + 0.3f;
      // Ages run from 0.03 to 0.23, so each node is caught at a different moment of its strike.
      s.age = 0.03f + 0.04f * k;
      s.seed = 11u + k;
      s.tile = t;
      c.work_strikes.push_back(s);
      game::Roamer worker;
      worker.kind = game::PersonKind::OtherPlayer;
      worker.name = "worker";
      worker.x = s.worker_x;
      worker.y = s.worker_y;
      worker.facing = 3.14159f;
      c.people.push_back(worker);
    }
    // Second row: stations, two of them struck and worked.
    const game::StationDef* stations[] = {&st::furnace, &st::anvil, &st::campfire, &st::hearth, &st::archery_bench};
    for (std::uint16_t k = 0; k < 5; ++k) {
      const game::Tile t{static_cast<std::uint16_t>(1 + 4 * k), 4, 0};
      c.stations.push_back({stations[k], t, 0});
      // The first four stations are struck, at ages 0.05 to 0.35; the archery bench stays at rest.
      if (k < 4) {
        WorkStrike s;
        // Goes with the station pointer; the node strikes above set a node and leave this field at
        // its default.
        s.target_kind = 1;
        s.station = stations[k];
        s.worker_x = t.x;
        s.worker_y = t.y + 1.0f;
        s.age = 0.05f + 0.1f * k;
        s.seed = 5u + k;
        s.tile = t;
        c.work_strikes.push_back(s);
      }
    }
    for (std::uint16_t k = 0; k < 4; ++k) c.walls.push_back({&game::walls::stone_wall, {static_cast<std::uint16_t>(14 + k), 7, 0}, 0});
    // People: the special ones and a writer.
    game::Roamer gardien;
    gardien.kind = game::PersonKind::Dressed;
    gardien.outfit = &game::outfits::gardien;
    gardien.x = 2;
    gardien.y = 6;
    c.people.push_back(gardien);
    // A copy, so the kind and the row stay those of the first figure.
    game::Roamer judge = gardien;
    judge.outfit = &game::outfits::dormeur_judge;
    judge.x = 5;
    c.people.push_back(judge);
    game::Roamer writer;
    writer.kind = game::PersonKind::OwnPlayer;
    writer.name = "writer";
    writer.x = 8;
    writer.y = 7;
    c.people.push_back(writer);
    // The same place as the writer, so the mark belongs to that figure.
    c.writing_marks = {{8, 7, 0.86f}};
    // Only the keys are set. The creatures point at these two locals, which therefore have to live
    // until the drawing at the end of the lambda.
    game::MonsterDef cow, chicken;
    cow.key = "cow";
    chicken.key = "chicken";
    game::SceneCreature beast;
    beast.monster = &cow;
    beast.x = 11;
    beast.y = 7;
    c.lists.creatures.push_back(beast);
    // The list holds its own copy of the first beast, so the variable can be changed and added
    // again; the second keeps row 7.
    beast.monster = &chicken;
    beast.x = 12.5f;
    c.lists.creatures.push_back(beast);
    // Flights from the stations and between people.
    for (std::uint32_t k = 0; k < 6; ++k) {
      // One flight for each kind from 0 to 5, arrows on odd numbers and scrolls on even ones. Each
      // gets a station as well as another person one tile to the right, whichever its kind uses.
      // For k = 5 the actor is at 17, the other at 18, and the station's tile in column 18.
      ItemFlight f{.item = k % 2 ? &i::bone_arrows : &i::spark_scroll, .count = 3, .actor_x = 2.0f + 3 * k, .actor_y = 9,
                   .kind = static_cast<ItemFlightKind>(k), .target_kind = 1, .station = &st::furnace,
                   .age = 0.3f, .has_other = 1, .other_x = 3.0f + 3 * k, .other_y = 9};
      f.tile = {static_cast<std::uint16_t>(3 + 3 * k), 8, 0};
      c.item_flights.push_back(f);
    }
    // Missiles across the bottom, then their impacts.
    const game::ItemDef* scrolls[] = {&i::spark_scroll, &i::flare_scroll, &i::splinter_scroll};
    for (std::uint64_t k = 0; k <= 8; ++k) {
      const float x = 0.5f + 2.2f * static_cast<float>(k);
      // Nine missiles, kinds 0 to 8, each halfway along its path. Only kind 1 carries a scroll.
      // The last flies from 18.1 to 20.1, just past the level's right edge.
      c.lists.missiles.push_back(Missile{.kind = static_cast<MissileKind>(k), .item = k == 1 ? scrolls[0] : &i::bone_arrows,
                                         .from_x = x, .from_y = 10.6f, .to_x = x + 2, .to_y = 10, .progress = 0.5f});
    }
    // Kind 1 is shown once for each scroll; the loop after this covers kinds 2 to 8, which are
    // given no item.
    for (std::uint64_t k = 0; k < 3; ++k) {
      c.lists.impacts.push_back(Impact{.kind = 1, .item = scrolls[k], .x = 15.0f + 1.5f * k, .y = 5.6f, .age = 0.1f});
    }
    for (std::uint64_t k = 2; k <= 8; ++k) {
      c.lists.impacts.push_back(Impact{.kind = k, .x = 1.5f + 2.7f * static_cast<float>(k - 2), .y = 2.6f, .age = 0.15f});
    }

    // Set up only once the lists are full, since anything added to them later could be missed.
    // Flights, missiles, impacts and writing marks have no entry here and reach the drawers
    // through c.
    SceneSources sources;
    sources.nodes = c.nodes;
    sources.stations = c.stations;
    sources.walls = c.walls;
    sources.creatures = c.lists.creatures;
    sources.people = c.people;
    std::vector<SceneItem> items;
    // The items must be collected before they can be sorted, and sorted before they are drawn, as
    // their order in the list decides what covers what.
    collect_scene_items(sources, view, items);
    sort_scene_items(items);
    draw_scene_items(items, sources, c, view);
    // The two corners span all 20 by 12 tiles, so no strike is left out for being outside the
    // visible part.
    draw_floor_layer(c, view, VisibleTileCorners{game::Tile{0, 0, 0}, game::Tile{19, 11, 0}});
  });
  ASSERT_TRUE(frame);
  EXPECT_TRUE(testing_art::save_art_picture(*frame, "world-items"));
}

}  // namespace
}  // namespace dm::client
