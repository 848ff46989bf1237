// Runs of wall pieces joined through their contexts, through the real
// renderer, headless: flat areas land in their colours, and the picture is
// written where a person can look at it (DUNMARSH_SCREENSHOT_DIR).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "../../../gpu/gpu_support.hpp"
#include "client/art/pictures.hpp"
#include "client/art/walls/wall.hpp"
#include "game/content/catalog.hpp"
#include "gpu/png.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using Pixel = std::array<std::uint8_t, 4>;
namespace walls = game::walls;

constexpr std::uint32_t W = 960, H = 600;
constexpr float RUN_TILE = 56;

std::uint64_t kind_of(const game::WallDef* def) {
  if (def == nullptr) return 0;
  return def->kind == game::WallKind::Doorway ? 2 : 1;
}

// The context each piece of a straight run has, as the map would give it.
std::vector<std::uint64_t> run_contexts(const std::vector<const game::WallDef*>& run) {
  std::vector<std::uint64_t> out;
  for (std::size_t i = 0; i < run.size(); ++i) {
    const std::uint64_t back = i > 0 ? kind_of(run[i - 1]) : 0;
    const std::uint64_t forward = i + 1 < run.size() ? kind_of(run[i + 1]) : 0;
    std::uint64_t back_run = 0, forward_run = 0;
    for (std::size_t j = i; j > 0 && kind_of(run[j - 1]) == 2; --j) ++back_run;
    for (std::size_t j = i + 1; j < run.size() && kind_of(run[j]) == 2; ++j) ++forward_run;
    out.push_back(back | forward << 8 | back_run << 16 | forward_run << 32);
  }
  return out;
}

void draw_run(const std::vector<const game::WallDef*>& run, float x, float y, std::uint16_t tx, std::uint16_t ty,
              std::uint8_t side) {
  const auto contexts = run_contexts(run);
  for (std::size_t i = 0; i < run.size(); ++i) {
    if (run[i] == nullptr) continue;
    const auto k = static_cast<std::uint16_t>(i);
    const float step = static_cast<float>(i) * RUN_TILE;
    const game::PlacedWall wall{run[i], side == 0 ? game::Tile{static_cast<std::uint16_t>(tx + k), ty, 0}
                                                  : game::Tile{tx, static_cast<std::uint16_t>(ty + k), 0},
                                side};
    draw_wall(wall, contexts[i], side == 0 ? x + step : x, side == 0 ? y : y + step, RUN_TILE, 1.5f);
  }
}

void draw_runs() {
  shapes::fill_rect(0, 0, W, H, {0.36f, 0.52f, 0.29f, 1});
  draw_run({&walls::stone_wall, &walls::stone_window, &walls::stone_wall, nullptr, &walls::timber_wall,
            &walls::timber_window, &walls::timber_wall, nullptr, &walls::bank_window},
           40, 90, 3, 4, 0);
  // Doorways of two and three pieces, leaves folded against the walls beside.
  draw_run({&walls::stone_wall, &walls::stone_doorway, &walls::stone_doorway, &walls::stone_window, nullptr,
            &walls::timber_window, &walls::timber_doorway, &walls::timber_doorway, &walls::timber_doorway,
            &walls::timber_wall},
           40, 230, 3, 9, 0);
  draw_run({&walls::fence_wall, &walls::fence_wall, &walls::fence_doorway, &walls::fence_wall, nullptr,
            &walls::stone_doorway},
           40, 330, 3, 12, 0);
  // Edge-on: a stone run with a window, a timber doorway of two, a fence with its gate.
  draw_run({&walls::stone_wall, &walls::stone_window, &walls::stone_wall}, 500, 400, 20, 2, 1);
  draw_run({&walls::timber_wall, &walls::timber_doorway, &walls::timber_doorway, &walls::timber_wall}, 640, 370,
           22, 2, 1);
  draw_run({&walls::fence_wall, &walls::fence_doorway, &walls::fence_wall}, 780, 400, 24, 2, 1);
}

TEST(WallRunsScreenshot, FlatAreasKeepTheirColours) {
  auto frame = gpu::testing::render_shapes(W, H, draw_runs);
  ASSERT_TRUE(frame);
  gpu::CapturedFrame& shot = *frame;
  // The first stone wall's cap, below its highlight.
  const float face_top = 90 + 0.1f * RUN_TILE - 0.9f * RUN_TILE;
  EXPECT_EQ(gpu::testing::pixel_at(shot, static_cast<std::uint32_t>(40 + 0.5f * RUN_TILE),
                                   static_cast<std::uint32_t>(face_top - 0.08f * RUN_TILE)),
            gpu::testing::pixel_bytes(rgb(170, 162, 147)));
  gpu::testing::save_if_asked(shot, "wall_runs.png");
}

}  // namespace
}  // namespace dm::client
