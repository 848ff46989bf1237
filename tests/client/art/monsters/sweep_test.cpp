// Every key, facing and pose through the entry: deterministic, finite and
// in its picture square; and a sheet of them rendered for a person to see.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/angles.hpp"
#include "client/art/art_pictures.hpp"
#include "client/art/creature_kinds.hpp"
#include "client/art/monsters/bodies.hpp"
#include "creature_fixture.hpp"
#include "gpu/png.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using base::PI;
using testing_creatures::behind;
using testing_creatures::draw_into_list;
using testing_creatures::monster;

const char* const KEYS[] = {"chicken",       "cow",        "sheep",         "barmling",     "ironshell_tortoise",
                            "great_serpent", "giant_tortoise", "drake",     "gravelmaw",    "hollow_warden",
                            "cairn",         "scree_badger", "rough_hewn",  "grumbleback",  "thistlewisp",
                            "dungrumbler",   "mossbuck",   "inkcap",        "loghermit",    "wyvern"};

// A body of the shape each multi-part kind is drawn for: the serpent and
// the gravelmaw a trail of links, the tortoise head, shell and tail, the
// drake head, body, two tail pieces and a wing on each side.
std::vector<game::RawLink> beast_body(CreatureKind kind) {
  switch (kind) {
    case 6: return {{}, behind(2, 3), behind(4)};
    case 7:
      return {{}, behind(2, 2), behind(4), behind(5), testing_creatures::by(1, 0, 2), testing_creatures::by(1, 0, -2)};
    default: return {{}, behind(1), behind(2), behind(3), behind(4), behind(5), behind(6), behind(7)};
  }
}

game::MonsterDef any_monster(std::string_view key) {
  const CreatureKind kind = creature_kind_by_name(key);
  return is_multipart_kind(kind) ? monster(std::string(key), beast_body(kind)) : monster(std::string(key));
}

struct NamedPose {
  const char* name;
  game::CreaturePose pose;
};

std::vector<NamedPose> poses() {
  game::CreaturePose walking;
  walking.moving = 1;
  walking.walk_phase = 3.3f;
  game::CreaturePose striking;
  striking.attack_swing = 1;
  game::CreaturePose falling;
  falling.dying = 1;
  falling.fall = 0.6f;
  falling.alpha = 0.7f;
  return {{"still", {}}, {"walking", walking}, {"striking", striking}, {"dying", falling}};
}

std::vector<float> facings() {
  std::vector<float> out{0, PI / 2, PI, -PI / 2};
  for (int k = 0; k < 8; ++k) out.push_back(static_cast<float>(k) * PI / 4 + PI / 8);
  return out;
}

TEST(CreatureSweep, EveryKeyFacingAndPoseDrawsTheSameFiniteShapesTwice) {
  const float x = 320, y = 240, size = 48;
  const auto body = [](std::string_view key) {
    return is_multipart_kind(creature_kind_by_name(key)) ? monster(std::string(key), {{}, behind(1), behind(2)})
                                                         : monster(std::string(key));
  };
  for (const char* key : KEYS) {
    const game::MonsterDef def = body(key);
    const CreatureKind kind = creature_kind_by_name(key);
    for (const NamedPose& p : poses()) {
      for (const float facing : facings()) {
        SCOPED_TRACE(std::string(key) + " " + p.name + " " + std::to_string(facing));
        const auto once = draw_into_list([&] { draw_creature(def, x, y, facing, size, p.pose, 2.5f); });
        const auto twice = draw_into_list([&] { draw_creature(def, x, y, facing, size, p.pose, 2.5f); });
        EXPECT_TRUE(testing_creatures::same_vertices(once.vertices, twice.vertices));
        EXPECT_EQ(once.indices, twice.indices);
        EXPECT_TRUE(testing_creatures::all_finite(once.vertices));
        // The kinds built so far all draw something.
        if (kind <= 18 || kind == NO_CREATURE_KIND) {
          EXPECT_FALSE(once.vertices.empty());
        }
        // Upright and solid, a single body stays inside its picture square.
        if (!p.pose.dying && !is_multipart_kind(kind)) {
          // A striking mossbuck throws its antlers up past the square's top.
          const float above = std::string_view(key) == "mossbuck" ? 1.6f : 1.5f;
          for (const shapes::ShapeVertex& v : once.vertices) {
            EXPECT_LE(std::fabs(v.x - x), 1.5f * size);
            EXPECT_LE(v.y - (y + 0.2f * size), 1.5f * size);
            EXPECT_LE((y + 0.2f * size) - v.y, above * size);
          }
        }
      }
    }
  }
}

// Bodies of n links as the world holds them: winding along a trail, all on
// the head's tile, or in pairs on one spot.
std::vector<shapes::Point> trail_positions(std::size_t n, int layout, float tile_px) {
  std::vector<shapes::Point> out;
  for (std::size_t i = 0; i < n; ++i) {
    const float step = layout == 1 ? 0.0f : static_cast<float>(layout == 2 ? i / 2 : i);
    out.push_back({400 - tile_px * step, 300 + 0.6f * tile_px * std::sin(1.3f * step)});
  }
  return out;
}

std::vector<PartsMotion> parts_motions(float tile_px) {
  std::vector<PartsMotion> out{{tile_px, 0, 0, 0, 0, 1.7f}};
  for (const float phase : {0.0f, 0.35f, 1.0f}) out.push_back({tile_px, 1, phase, 0, 0, 0.4f});
  out.push_back({tile_px, 0, 0, 1, 0, 0});
  out.push_back({tile_px, 0, 0, 0.55f, 1, 3});
  return out;
}

TEST(CreatureSweep, EveryLinkOfBodiesOfOneToSixteenDrawsTheSameFiniteShapesNearItsLinks) {
  const float tile_px = 32;
  for (const CreatureKind kind : {CreatureKind{5}, CreatureKind{6}, CreatureKind{7}, CreatureKind{8}, CreatureKind{12}}) {
    // The short bodies where ends and pieces meet, then longer ones up to the most a body places;
    // the tortoise's and the drake's pieces end at links 2 and 5, so their longer bodies only repeat.
    for (const std::size_t n : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 10u, 16u}) {
      if (n > 7 && (kind == 6 || kind == 7 || kind == 12)) continue;
      for (int layout = 0; layout < 3; ++layout) {
        const std::vector<shapes::Point> positions = trail_positions(n, layout, tile_px);
        const CreatureLinks links{positions, {}};
        for (int octant = 0; octant < 8; ++octant) {
          const float facing = static_cast<float>(octant) * PI / 4 - PI / 2;
          for (const PartsMotion& motion : parts_motions(tile_px)) {
            // Stacked links are a matter of where they stand, not of the motion.
            if (layout > 0 && motion.moving == 1) continue;
            SCOPED_TRACE(fmt::format("kind {} of {} layout {} octant {} walk {} swing {} fall {}", kind, n, layout,
                                     octant, motion.walk_phase, motion.attack_swing, motion.fall));
            std::size_t vertices = 0;
            for (std::size_t link = 0; link < n; ++link) {
              const auto draw = [&] { draw_multipart_creature(kind, links, link, facing, motion); };
              const auto once = testing_creatures::record(draw);
              ASSERT_TRUE(shapes::meshes_equal(once, testing_creatures::record(draw))) << "link " << link;
              const float reach = 2 * tile_px;
              for (const shapes::ShapeMesh& mesh : once) {
                ASSERT_TRUE(testing_creatures::all_finite(mesh.vertices)) << "link " << link;
                for (const shapes::ShapeVertex& v : mesh.vertices) {
                  const bool near_a_link = std::any_of(positions.begin(), positions.end(), [&](const shapes::Point& p) {
                    return (v.x - p.x) * (v.x - p.x) + (v.y - p.y) * (v.y - p.y) <= reach * reach;
                  });
                  ASSERT_TRUE(near_a_link) << "link " << link << " at " << v.x << ", " << v.y;
                }
                vertices += mesh.vertices.size();
              }
            }
            // Below two positions the tortoise and the drake have nothing to stand on.
            EXPECT_EQ(vertices > 0, n >= 2 || kind == 5 || kind == 8 || kind == 12);
          }
        }
      }
    }
  }
}

TEST(CreatureSweep, AMultipartKindWithOnePlainLinkDrawsNothingOfItsOwn) {
  for (const char* key : {"great_serpent", "giant_tortoise", "drake", "gravelmaw", "rough_hewn"}) {
    for (const NamedPose& p : poses()) {
      SCOPED_TRACE(std::string(key) + " " + p.name);
      const auto drawn = draw_into_list([&] { draw_creature(monster(key), 100, 100, 0, 48, p.pose, 0); });
      // Fading, it still takes the target path: the quad of an empty texture.
      EXPECT_EQ(drawn.vertices.size(), p.pose.dying ? 4u : 0u);
    }
  }
}

// Rows: the chicken, the cow and the placeholder at the eight octants;
// then each standing, walking, striking and fading, and beside each the
// same fallen over, looking the other way.
TEST(CreatureSweep, ASheetRendersThroughTheRealRenderer) {
  const char* const rows[] = {"chicken", "cow", "wyvern"};
  auto frame = testing_art::render_sheet(640, 400, testing_art::SHEET_GRASS, [&] {
    for (int r = 0; r < 3; ++r) {
      for (int k = 0; k < 8; ++k) {
        draw_creature(monster(rows[r]), 40 + 75.0f * k, 45 + 80.0f * r, static_cast<float>(k) * PI / 4 - PI / 2, 64,
                      {}, 0.4f);
      }
    }
    const std::vector<NamedPose> all = poses();
    for (int r = 0; r < 2; ++r) {
      for (int i = 0; i < 4; ++i) {
        game::CreaturePose pose = all[static_cast<std::size_t>(i)].pose;
        const float row_y = 290 + 65.0f * r;
        draw_creature(monster(rows[r]), 40 + 150.0f * i, row_y, 0.3f, 48, pose, 1.0f);
        pose.dying = 1;
        pose.alpha = 1;
        pose.fall = 1;
        draw_creature(monster(rows[r]), 110 + 150.0f * i, row_y, PI - 0.3f, 48, pose, 1.0f);
      }
    }
  });
  ASSERT_TRUE(frame);
  gpu::CapturedFrame& captured = *frame;
  const auto pixel = [&](std::uint32_t px, std::uint32_t py) { return testing_art::rgb_at(captured, px, py); };
  // The cow looking right: its white hide below the patches.
  EXPECT_EQ(pixel(190, 126), (std::array<std::uint8_t, 3>{233, 229, 220}));
  // The placeholder's pale disc.
  EXPECT_EQ(pixel(40, 205), (std::array<std::uint8_t, 3>{108, 102, 95}));
  gpu::testing::save_if_asked(captured, "creatures.png");
}

// Links placed in tiles forward along the facing and to the creature's
// right, as a body stands on the ground, mapped to the screen at `tile_px`.
std::vector<shapes::Point> links_at(shapes::Point anchor, float facing, float tile_px,
                                    std::initializer_list<std::pair<float, float>> forward_right) {
  const float c = std::cos(facing), s = std::sin(facing);
  std::vector<shapes::Point> out;
  for (const auto& [f, r] : forward_right) {
    out.push_back({anchor.x + tile_px * (f * c - r * s), anchor.y + tile_px * (f * s + r * c)});
  }
  return out;
}

// The four beasts as the world shows them alive, their links standing
// apart: a winding serpent and gravelmaw (two of its links on one spot),
// the tortoise and the drake with its wings spread.
std::vector<std::pair<CreatureKind, std::vector<shapes::Point>>> live_beasts(shapes::Point anchor, float facing,
                                                                             float tile_px) {
  return {
      {5, links_at(anchor, facing, tile_px,
                   {{0, 0}, {-1, 0.5f}, {-2, 0.8f}, {-3, 0.4f}, {-4, -0.4f}, {-5, -0.8f}, {-6, -0.4f}, {-7, 0.3f}})},
      {8, links_at(anchor, facing, tile_px,
                   {{0, 0}, {-1, 0.4f}, {-2, 0.6f}, {-2, 0.6f}, {-3, 0}, {-3.6f, -0.8f}, {-4.4f, -1.2f},
                    {-5.2f, -0.6f}})},
      {6, links_at(anchor, facing, tile_px, {{1.6f, 0}, {0, 0}, {-1.7f, 0.2f}})},
      {7, links_at(anchor, facing, tile_px, {{1.5f, 0}, {0, 0}, {-1.4f, 0}, {-2.6f, 0.3f}, {0, 1.8f}, {0, -1.8f}})},
      {12, links_at(anchor, facing, tile_px, {{0, 0}, {-1, 0}})},
  };
}

// Every key, one row each, looking up the screen and on clockwise through
// the eight octants; below them the five beasts alive, facing right and
// towards the viewer, the rough-hewn figure last.
TEST(CreatureSweep, ASheetOfEveryKindInEightFacings) {
  constexpr std::uint32_t CELL = 80;
  constexpr std::uint32_t WIDTH = 8 * CELL, HEIGHT = 20 * CELL + 5 * 3 * CELL;
  auto frame = testing_art::render_sheet(WIDTH, HEIGHT, testing_art::SHEET_GRASS, [&] {
    for (std::size_t r = 0; r < std::size(KEYS); ++r) {
      const game::MonsterDef def = any_monster(KEYS[r]);
      for (int k = 0; k < 8; ++k) {
        const float x = (static_cast<float>(k) + 0.5f) * CELL, y = (static_cast<float>(r) + 0.45f) * CELL;
        draw_creature(def, x, y, static_cast<float>(k) * PI / 4 - PI / 2, 60, {}, 0.4f);
      }
    }
    const float tile = 24;
    PartsMotion motion{tile, 1, 0.6f, 0, 0, 0.4f};
    for (int row = 0; row < 5; ++row) {
      const float y = 20.0f * CELL + (static_cast<float>(row) + 0.5f) * 3.0f * CELL;
      const auto right = live_beasts({0.6f * WIDTH, y}, 0.15f, tile)[static_cast<std::size_t>(row)];
      draw_creature_links(right.second, {}, right.first, 0.15f, motion);
      const auto down =
          live_beasts({0.2f * WIDTH, y + 0.6f * CELL}, PI / 2 - 0.3f, tile)[static_cast<std::size_t>(row)];
      draw_creature_links(down.second, {}, down.first, PI / 2 - 0.3f, motion);
    }
  });
  ASSERT_TRUE(frame);
  gpu::testing::save_if_asked(*frame, "creature_kinds.png");
}

}  // namespace
}  // namespace dm::client