// Every key, facing and pose through the entry: deterministic, finite and
// in its picture square; and a sheet of them rendered for a person to see.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../../../gpu/gpu_support.hpp"
#include "base/angles.hpp"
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
using testing::behind;
using testing::draw_into_list;
using testing::monster;

const char* const KEYS[] = {"chicken",       "cow",        "sheep",         "barmling",     "ironshell_tortoise",
                            "great_serpent", "giant_tortoise", "drake",     "gravelmaw",    "hollow_warden",
                            "cairn",         "scree_badger", "rough_hewn",  "grumbleback",  "thistlewisp",
                            "dungrumbler",   "mossbuck",   "inkcap",        "loghermit",    "wyvern"};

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
        EXPECT_TRUE(testing::same_vertices(once.vertices, twice.vertices));
        EXPECT_EQ(once.indices, twice.indices);
        EXPECT_TRUE(testing::all_finite(once.vertices));
        // The kinds built so far all draw something.
        if (kind <= 1 || kind == NO_CREATURE_KIND) {
          EXPECT_FALSE(once.vertices.empty());
        }
        // Upright and solid, a single body stays inside its picture square.
        if (!p.pose.dying && !is_multipart_kind(kind)) {
          for (const shapes::ShapeVertex& v : once.vertices) {
            EXPECT_LE(std::fabs(v.x - x), 1.5f * size);
            EXPECT_LE(std::fabs(v.y - (y + 0.2f * size)), 1.5f * size);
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
  auto renderer = gpu::testing::headless_renderer(640, 400);
  ASSERT_NE(renderer, nullptr);
  // One logical unit a pixel, so the screen target the fading path puts back matches the frame.
  shapes::set_screen_size(640, 400);
  shapes::set_view_scale(shapes::Explicit{640, 400, 1});
  shapes::ShapeList& list = shapes::shape_list();
  shapes::clear_shape_list(list);
  shapes::fill_rect(0, 0, 640, 400, {0.47f, 0.56f, 0.33f, 1});
  const char* const rows[] = {"chicken", "cow", "wyvern"};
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
  shapes::ShapeList frame_list = shapes::take_shape_list();
  auto frame = gpu::render_frame(*renderer, frame_list, shapes::take_texture_requests(), true);
  shapes::recycle_shape_list(std::move(frame_list));
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::FromScreen{});
  ASSERT_TRUE(frame && frame->has_value());
  gpu::CapturedFrame& captured = **frame;
  // The cow looking right: its white hide below the patches.
  const auto pixel = [&](std::uint32_t px, std::uint32_t py) {
    const std::size_t at = (std::size_t{py} * captured.width + px) * 4;
    return std::array{captured.pixels[at], captured.pixels[at + 1], captured.pixels[at + 2]};
  };
  EXPECT_EQ(pixel(190, 126), (std::array<std::uint8_t, 3>{233, 229, 220}));
  // The placeholder's pale disc.
  EXPECT_EQ(pixel(40, 205), (std::array<std::uint8_t, 3>{108, 102, 95}));
  if (const char* dir = std::getenv("DUNMARSH_SCREENSHOT_DIR")) {
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(gpu::save_screenshot((std::filesystem::path(dir) / "creatures.png").string(), captured));
    ::testing::internal::GetCapturedStdout();
  }
}

}  // namespace
}  // namespace dm::client
