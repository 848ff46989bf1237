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

Pixel pixel_at(const gpu::CapturedFrame& frame, std::uint32_t x, std::uint32_t y) {
  const std::size_t at = (std::size_t{y} * frame.width + x) * 4;
  return {frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2], frame.pixels[at + 3]};
}

Pixel bytes(const shapes::Colour& c) {
  const auto rgba = shapes::to_rgba8(c);
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

constexpr float T = 64;

void draw_pieces() {
  shapes::fill_rect(0, 0, 640, 360, {0.36f, 0.52f, 0.29f, 1});
  // A lone stone wall with quoins at both ends, an arched doorway beside it.
  const WallPiece wall{.x = 40, .y = 120, .tile = T, .height_tiles = 0.9f, .height_px = 0.9f * T, .time = 0,
                       .tile_x = 3, .tile_y = 4, .level = 0, .material = WALL_STONE, .opening = 0};
  const float base = wall.y + 0.1f * T;
  draw_wall_face(wall, wall.x, wall.x + T, base, 0.9f);
  draw_quoins(wall, wall.x, base, 1);
  draw_quoins(wall, wall.x + T, base, -1);
  for (int i = 0; i < 3; ++i) {
    const float bx = wall.x + T + static_cast<float>(i) * T;
    draw_arch_over_door(T, wall.x + T, wall.x + 4 * T, bx, bx + T, base - wall.height_px - 0.2f * T);
  }
  draw_door(T, wall.height_px, wall.x + T + 0.14f * T, base, 0.22f * T);
  // An edge-on timber wall with its window.
  WallPiece side = wall;
  side.x = 360, side.y = 110, side.material = WALL_TIMBER;
  draw_wall_top_strip(side, side.y - side.height_px, side.y + 1.1f * T - side.height_px);
  draw_wall_end_face(side, side.y + 1.1f * T);
  draw_side_window(side, side.y - side.height_px, false);
  // A fence with its gate.
  draw_fence_rail(40, 300, 40 + T, 300, 0.08f * T, 0.03f * T, true, 0.4f, T);
  draw_fence_post(40, 306, 0.5f * T, 0.13f * T, T);
  draw_fence_post(40 + T, 306, 0.5f * T, 0.13f * T, T);
  draw_gate_leaf(40 + T, 306, 40 + 1.8f * T, 296, 0.5f * T, T);
  // A campfire, a bench and a conifer.
  draw_stone_ring(460, 220, T, true);
  draw_station_fire(460, 220 + 0.13f * T, 0.34f * T, 0.5f * T, 0.4f, 0);
  draw_stone_ring(460, 220, T, false);
  draw_station_smoke(460 + 0.02f * T, 220 - 0.3f * T, T, 0.4f);
  draw_bench_top({200, 280, 1.9f * T, 0.62f * T}, 200 + 0.45f * T + 0.5f * T, 280 + 0.43f * T, T, true, BENCH_BROWN);
  draw_conifer(540, 200, T, 7);
}

TEST(WallAndStationPiecesScreenshot, FlatAreasKeepTheirColours) {
  auto renderer = gpu::testing::headless_renderer(640, 360);
  ASSERT_NE(renderer, nullptr);
  shapes::set_screen_size(640, 360);
  shapes::set_view_scale(shapes::Explicit{640, 360, 1});
  shapes::ShapeList& list = shapes::shape_list();
  shapes::clear_shape_list(list);
  shapes::push_set_target(list, 0, 0, {0, 0, 640, 360});
  draw_pieces();
  auto frame = gpu::render_frame(*renderer, list, shapes::take_texture_requests(), true);
  ASSERT_TRUE(frame && frame->has_value());
  gpu::CapturedFrame& shot = **frame;
  // The bench top's middle, below its highlight and away from its joints.
  EXPECT_EQ(pixel_at(shot, 200 + 60, 280 + 34), bytes(BENCH_BROWN[1]));
  // The leftmost quoin's middle.
  EXPECT_EQ(pixel_at(shot, 40 + 8, 120 + static_cast<std::uint32_t>(0.1f * T - 0.9f * T + 8)),
            bytes(wall_colours::LIGHT_STONE));
  if (const char* dir = std::getenv("DUNMARSH_SCREENSHOT_DIR")) {
    testing::internal::CaptureStdout();
    EXPECT_TRUE(gpu::save_screenshot((std::filesystem::path(dir) / "wall_station_pieces.png").string(), shot));
    testing::internal::GetCapturedStdout();
  }
}

}  // namespace
}  // namespace dm::client
