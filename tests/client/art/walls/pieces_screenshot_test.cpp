// Wall, station and conifer pieces through the real renderer, headless:
// flat areas land in their colours, and the picture is written where a
// person can look at it (DUNMARSH_SCREENSHOT_DIR).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "../../../gpu/gpu_support.hpp"
#include "client/art/nodes/conifer.hpp"
#include "client/art/stations/pieces.hpp"
#include "client/art/walls/doors.hpp"
#include "client/art/walls/face.hpp"
#include "client/art/walls/fences.hpp"
#include "gpu/png.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

constexpr float TILE = 64;

void draw_pieces() {
  shapes::fill_rect(0, 0, 640, 360, {0.36f, 0.52f, 0.29f, 1});
  // A lone stone wall with quoins at both ends, an arched doorway beside it.
  const WallPiece wall{.x = 40, .y = 120, .tile = TILE, .height_tiles = 0.9f, .height_px = 0.9f * TILE, .time = 0,
                       .tile_x = 3, .tile_y = 4, .level = 0, .material = game::WallMaterial::Stone, .opening = WallOpening::None};
  const float base = wall.y + 0.1f * TILE;
  draw_wall_face(wall, wall.x, wall.x + TILE, base, 0.9f);
  draw_quoins(wall, wall.x, base, 1);
  draw_quoins(wall, wall.x + TILE, base, -1);
  for (int i = 0; i < 3; ++i) {
    const float bx = wall.x + TILE + static_cast<float>(i) * TILE;
    draw_arch_over_door(TILE, wall.x + TILE, wall.x + 4 * TILE, bx, bx + TILE, base - wall.height_px - 0.2f * TILE);
  }
  draw_door(TILE, wall.height_px, wall.x + TILE + 0.14f * TILE, base, 0.22f * TILE);
  // An edge-on timber wall with its window.
  WallPiece side = wall;
  side.x = 360, side.y = 110, side.material = game::WallMaterial::Timber;
  draw_wall_top_strip(side, side.y - side.height_px, side.y + 1.1f * TILE - side.height_px);
  draw_wall_end_face(side, side.y + 1.1f * TILE);
  draw_side_window(side, side.y - side.height_px, false);
  // A fence with its gate.
  draw_fence_rail(40, 300, 40 + TILE, 300, 0.08f * TILE, 0.03f * TILE, true, 0.4f, TILE);
  draw_fence_post(40, 306, 0.5f * TILE, 0.13f * TILE, TILE);
  draw_fence_post(40 + TILE, 306, 0.5f * TILE, 0.13f * TILE, TILE);
  draw_gate_leaf(40 + TILE, 306, 40 + 1.8f * TILE, 296, 0.5f * TILE, TILE);
  // A campfire, a bench and a conifer.
  draw_stone_ring(460, 220, TILE, true);
  draw_station_fire(460, 220 + 0.13f * TILE, 0.34f * TILE, 0.5f * TILE, 0.4f, 0);
  draw_stone_ring(460, 220, TILE, false);
  draw_station_smoke(460 + 0.02f * TILE, 220 - 0.3f * TILE, TILE, 0.4f);
  draw_bench_top({200, 280, 1.9f * TILE, 0.62f * TILE}, 200 + 0.45f * TILE + 0.5f * TILE, 280 + 0.43f * TILE, TILE,
                 true, BENCH_BROWN);
  draw_conifer(540, 200, TILE, 7);
}

TEST(WallAndStationPiecesScreenshot, FlatAreasKeepTheirColours) {
  auto frame = gpu::testing::render_shapes(640, 360, draw_pieces);
  ASSERT_TRUE(frame);
  gpu::CapturedFrame& shot = *frame;
  // The bench top's middle, below its highlight and away from its joints.
  EXPECT_EQ(gpu::testing::pixel_at(shot, 200 + 60, 280 + 34), gpu::testing::pixel_bytes(BENCH_BROWN[1]));
  // The leftmost quoin's middle, 8 pixels below the wall's top.
  EXPECT_EQ(gpu::testing::pixel_at(shot, 40 + 8, 120 + 0.1f * TILE - 0.9f * TILE + 8),
            gpu::testing::pixel_bytes(wall_colours::LIGHT_STONE));
  gpu::testing::save_if_asked(shot, "wall_station_pieces.png");
}

}  // namespace
}  // namespace dm::client
