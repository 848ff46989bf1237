// Every mark over the world, in every passage kind, rotation and look,
// every target body, and badges and marks over their lives, at three zooms:
// the same call gives the same shapes and every vertex is finite. Then a
// picture of them through the real renderer for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/art/art_pictures.hpp"
#include "client/art/glyphs.hpp"
#include "client/art/items/recorded.hpp"
#include "client/art/world/bars.hpp"
#include "client/art/world/crossed_swords.hpp"
#include "client/art/world/darkness.hpp"
#include "client/art/world/ground_marks.hpp"
#include "client/art/world/labels.hpp"
#include "client/art/world/overlays.hpp"
#include "client/art/world/passages.hpp"
#include "client/art/world/target_marks.hpp"
#include "gpu/png.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/recording.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using shapes::ShapeMesh;
using testing_recorded::record;

// One drawing to sweep. The name serves only the failure trace. The view is passed in at the call,
// so one list of marks can be drawn at each zoom, and the function must own whatever else it draws
// with, since it runs after all_marks has returned.
struct Mark {
  std::string name;
  std::function<void(const SceneView&)> draw;
};

// Makes a new definition at each call and keeps it until the program ends. The list holds pointers
// rather than definitions, so those handed out earlier stay good when the list grows.
const game::PassageDef* passage_def(std::string_view key) {
  static std::vector<std::unique_ptr<game::PassageDef>> defs;
  defs.push_back(std::make_unique<game::PassageDef>(
      game::PassageDef{.key = key, .name = "", .examine = "", .down = "", .up = "", .lock = nullptr}));
  return defs.back().get();
}

// Static because a TargetBody only refers to its links: the bodies made from this list are copied
// into marks and drawn long after all_bodies has returned.
const std::vector<game::RawLink>& serpent_links() {
  static const std::vector<game::RawLink> links{{.size = 2}, {.behind = 1, .size = 2}, {.behind = 2, .size = 1},
                                                {.behind = 3, .size = 1}, {.by = 0, .size = 1}};
  return links;
}

// One body for each kind from 0 to 7. Kinds without a branch below keep the default fields, so the
// sweep also covers bodies that carry nothing but their kind.
std::vector<TargetBody> all_bodies() {
  std::vector<TargetBody> bodies;
  for (std::uint16_t kind = 0; kind < 8; ++kind) {
    TargetBody b;
    b.kind = kind;
    if (kind == TargetBody::FOOTPRINT) {
      b.width = 2;
      b.height = 3;
    }
    if (kind == TargetBody::MONSTER) b.monster = "drake";
    if (kind == TargetBody::LINKED) {
      b.body = serpent_links();
      // Far more than the five links of the definition, so drawing has to cut the count to the
      // links that exist.
      b.link_count = 200;
      for (std::size_t i = 0; i < 5; ++i) {
        // A wavy row: x goes from -1.0 at link 0 to 0.55 * 4 - 1 = 1.2 at link 4, and y stays
        // within 0.2 of 0.
        b.links[i] = {0.55f * static_cast<float>(i) - 1.0f, 0.2f * std::sin(static_cast<float>(i))};
      }
    }
    bodies.push_back(b);
  }
  return bodies;
}

// Builds 32 passages, 24 targets and five marks at each of 23 ages, 171 in all. Each closure
// captures by value, because the loop variables and the list of bodies are gone by the time it is
// drawn.
std::vector<Mark> all_marks() {
  std::vector<Mark> marks;
  for (const std::string_view key : {"ladder", "trapdoor", "staircase", "padlocked_trapdoor"}) {
    for (std::uint8_t rotation = 0; rotation < 4; ++rotation) {
      for (const bool standing : {false, true}) {
        marks.push_back({std::string(key), [=](const SceneView& v) {
                           draw_passage(*passage_def(key), standing, rotation,
                                        {tile_left(v, 3), tile_top(v, 3), v.tile_size, v.tile_size});
                         }});
      }
    }
  }
  for (const TargetBody& body : all_bodies()) {
    for (const float clock : {0.0f, 0.4f, 3.3f}) {
      marks.push_back({"target " + std::to_string(body.kind), [=](const SceneView& v) {
                         const SceneTarget target{body, nullptr, 3, 3};
                         draw_target_marks(std::span(&target, 1), v, clock);
                       }});
    }
  }
  // Steps from 0 to 7.7; the next step, 8.05, is past the end.
  for (float age = 0; age <= 8.0f; age += 0.35f) {
    for (const LevelledUp up : {LevelledUp::No, LevelledUp::Lately}) {
      marks.push_back({"badge", [=](const SceneView& v) {
                         // The value age - 7.0f runs from -7 to about 0.7, so the sweep meets it
                         // on both sides of 0.
                         XpMark m{0, 12345, 0.6f, 0.3f, age, age, age - 7.0f, static_cast<std::uint8_t>(age), up};
                         draw_xp_badge(screen_x(v, 3), screen_y(v, 3), m);
                       }});
    }
    marks.push_back({"skill marks", [=](const SceneView& v) {
                       // At age 0 the second and third marks start at -0.5 and -1, so marks whose
                       // time has not come are drawn too.
                       const std::vector<SkillMark> row{{age, 4, 7, 3}, {age - 0.5f, 4, 42, 9}, {age - 1, 4, 100, 13}};
                       draw_skill_marks(screen_x(v, 3), screen_y(v, 3), row);
                     }});
    marks.push_back({"light column", [=](const SceneView& v) {
                       draw_tile_pulse(screen_x(v, 3), screen_y(v, 3), v.tile_size, age, 2.4f);
                     }});
    marks.push_back({"hit number", [=](const SceneView& v) {
                       // The first number's age stays below 1 (7.7 / 8 = 0.96). The second's
                       // passes 1 from age 4.2 on, where a hit number is over and must draw
                       // nothing.
                       const std::vector<HitNumber> n{{3, 3, std::string_view("cow"), 17, age / 8.0f},
                                                      {3, 3, std::nullopt, 0, age / 4.0f}};
                       draw_hit_numbers(n, v);
                     }});
  }
  return marks;
}

// Draws each mark twice with the same view and compares the recordings, which shows up shapes that
// depend on something left over from an earlier draw. A mark that draws nothing at some age
// passes.
TEST(WorldMarks, SameShapesEachTimeAndEveryVertexFinite) {
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  for (const float tile : {12.0f, 48.0f, 96.0f}) {
    SceneView v;
    v.tile_size = tile;
    // Offsets that are no multiple of any of the tile sizes, so positions do not all fall on whole
    // tiles.
    v.offset_x = 17;
    v.offset_y = 9;
    for (const Mark& mark : all_marks()) {
      SCOPED_TRACE(::testing::Message() << mark.name << " at tile " << tile);
      const std::vector<ShapeMesh> first = record([&] { mark.draw(v); });
      const std::vector<ShapeMesh> second = record([&] { mark.draw(v); });
      ASSERT_TRUE(shapes::meshes_equal(first, second));
      for (const ShapeMesh& mesh : first) {
        // Indices count within their own mesh, so each is held against that mesh's vertices and
        // not the whole recording.
        for (const std::uint16_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
        for (const shapes::ShapeVertex& p : mesh.vertices) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
      }
    }
  }
}

using Pixel = std::array<std::uint8_t, 4>;

// Lays the marks out in rows on one 1280 by 720 frame. Only two pixels are checked; the rest is
// for the eye, so a mark added here needs a free place clear of both.
TEST(WorldMarks, APictureOfThemThroughTheRenderer) {
  constexpr std::uint32_t W = 1280, H = 720;
  // The labels' glyphs, at the picture's size.
  shapes::set_screen_size(W, H);
  shapes::set_view_scale(shapes::Explicit{W, H, 1});
  update_glyph_atlases(W, H);
  auto frame = gpu::testing::render_shapes(W, H, [&] {
    shapes::push_clear(shapes::shape_list(), {91 / 255.0f, 127 / 255.0f, 68 / 255.0f, 1});
    SceneView v;
    v.tile_size = 64;
    // Passages: every kind flat and standing, in two rotations.
    int column = 0;
    for (const std::string_view key : {"ladder", "trapdoor", "staircase", "padlocked_trapdoor"}) {
      for (const bool standing : {false, true}) {
        for (const std::uint8_t rotation : {0, 1}) {
          // The column advances for flat and standing alike, so the 16 pictures never share an x.
          // The last starts at 20 + 76 * 15 = 1160 and ends at 1224, inside the frame.
          const float x = 20 + 76.0f * static_cast<float>(column++);
          draw_passage(*passage_def(key), standing, rotation, {x, standing ? 130.0f : 20.0f, 64, 64});
        }
      }
    }
    v.offset_x = 40;
    v.offset_y = 150;
    // Target marks along a row at tile row 2.
    const std::vector<TargetBody> bodies = all_bodies();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      // Spaced 2.2 tiles apart, from x = -0.5 for kind 0 to 14.9 for kind 7, which also puts
      // targets between tiles.
      const SceneTarget target{bodies[i], nullptr, 2.2f * static_cast<float>(i) - 0.5f, 2};
      draw_target_marks(std::span(&target, 1), v, 0.3f);
    }
    const std::vector<SceneGroundItem> items{{nullptr, 1, 3, {2, 4, 0}}, {nullptr, 1, 4, {2, 4, 0}}};
    draw_ground_items(items, v);
    const std::vector<game::Tile> path{{3, 4, 0}, {4, 4, 0}, {5, 4, 0}};
    draw_path_dots(path, v);
    const std::vector<game::Tile> marked{{6, 4, 0}};
    draw_highlighted_tiles(marked, v);
    const std::vector<SceneNode> nodes{{nullptr, {7, 4, 0}, 0, 1}};
    draw_padlocks(nodes, v);
    const std::vector<HealthBar> bars{{9, 4.6f, std::string_view("cow"), 0.6f}, {10, 4.6f, std::nullopt, 0.25f}};
    draw_health_bars(bars, v);
    // A miss (amount 0), a two-digit hit and a three-digit hit, each at another point of its life.
    const std::vector<HitNumber> hits{{11, 4.2f, std::nullopt, 0, 0.5f}, {12, 4.2f, std::string_view("cow"), 23, 0.3f},
                                      {13, 4.2f, std::nullopt, 147, 0.9f}};
    draw_hit_numbers(hits, v);
    std::vector<game::Roamer> people(1);
    people[0].name = "Wren Hallow";
    people[0].chat = "Mind the trapdoor, it drops straight into the dark.";
    people[0].x = 7;
    people[0].y = 5.6f;
    SceneItem person;
    person.tag = SceneItemTag::Person;
    draw_name_labels(std::span(&person, 1), people, v);
    // A dark corner with daylight through an open trapdoor.
    SceneContents dark;
    dark.darkness = true;
    dark.clock = 2.0f;
    dark.passages.push_back({passage_def("trapdoor"), {15, 4, 0}, 0, 1});
    SceneView corner = v;
    // The narrower viewport ends at 1000 + 280 = 1280 across and 200 + 290 = 490 down, which keeps
    // the dark away from the other marks and from both checked pixels.
    corner.viewport = {1000, 200, 280, 290};
    // Drawn before the darkness so that the dark lies over it. The entry in dark.passages only
    // tells draw_darkness where the passage is.
    draw_passage(*passage_def("trapdoor"), true, 0, {tile_left(v, 15), tile_top(v, 4), 64, 64});
    draw_darkness(dark, corner, {});
    // Overlays along the bottom.
    for (int i = 0; i < 4; ++i) {
      // Amounts 40, 80, 120 and 12000 with progress from a quarter to full; only the third has
      // lately levelled up.
      XpMark m{static_cast<std::uint64_t>(i), i == 3 ? 12000u : 40u * static_cast<std::uint32_t>(i + 1),
               0.25f * static_cast<float>(i + 1), 0.1f * static_cast<float>(i), 1.0f, 0.7f, -1.0f,
               static_cast<std::uint8_t>(3 * i), i == 2 ? LevelledUp::Lately : LevelledUp::No};
      draw_xp_badge(60 + 55.0f * static_cast<float>(i), 560, m);
    }
    const std::vector<SkillMark> row{{1.0f, 4, 7, 2}, {1.0f, 4, 42, 5}, {1.0f, 4, 100, 11}};
    draw_skill_marks(420, 560, row);
    draw_tile_pulse(620, 600, 64, 0.9f, 2.4f);
    draw_world_banner(760, 580, "Duel!", 1.0f);
    draw_crossed_swords(880, 560, 60);
    draw_round_gauge(980, 560, 20, 20, {1, 1, 1, 1});
    draw_round_gauge(1060, 560, 5, 20, {1, 1, 1, 1});
    draw_round_gauge(1140, 560, 14, 20, {1, 1, 1, 1});
  });
  // Stops here on failure, because the checks below read through the frame.
  ASSERT_TRUE(frame);
  // No mark reaches this corner, so it still has the clear colour pushed first.
  EXPECT_EQ(gpu::testing::pixel_at(*frame, 5, 700), (Pixel{91, 127, 68, 255}));
  EXPECT_EQ(gpu::testing::pixel_at(*frame, 958, 560), (Pixel{110, 20, 24, 255}));  // a full gauge's dark liquid
  EXPECT_TRUE(testing_art::save_art_picture(*frame, "world-marks"));
}

}  // namespace
}  // namespace dm::client
