// The fixture's map through the real renderer, headless, at zooms 2 and 6,
// written under build/art/ for a person to look at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../../gpu/gpu_support.hpp"
#include "atlas_fixture.hpp"
#include "client/art/atlas/memo.hpp"
#include "client/art/glyphs.hpp"
#include "gpu/png.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using Pixel = std::array<std::uint8_t, 4>;
constexpr std::uint32_t W = 1000, H = 700;
const shapes::Colour BACKGROUND{0.1f, 0.1f, 0.12f, 1.0f};

Pixel pixel_at(const gpu::CapturedFrame& frame, std::uint32_t x, std::uint32_t y) {
  const std::size_t at = (std::size_t{y} * frame.width + x) * 4;
  return {frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2], frame.pixels[at + 3]};
}

Pixel bytes(const shapes::Colour& c) {
  const auto rgba = shapes::to_rgba8(c);
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

TEST(MapScreenshot, TheFixtureAtZoomsTwoAndSix) {
  auto renderer = gpu::testing::headless_renderer(W, H);
  ASSERT_NE(renderer, nullptr);
  shapes::set_screen_size(W, H);
  shapes::set_view_scale(shapes::Explicit{W, H, 1});
  shapes::set_frame_clock(30.0, {});
  update_glyph_atlases(W, H);
  const testing::FixtureKnowledge knowledge = testing::fixture_knowledge();
  const std::vector<game::MonsterDef> creatures = testing::fixture_creatures();
  for (const float zoom : {2.0f, 6.0f}) {
    MapViewRequest request;
    request.creatures = creatures;
    request.knowledge = &knowledge;
    request.seed = 0x1234u;
    request.search = MapSearch{"Cow", 0.0};
    const MapViewport viewport{{40, 30, 920, 640}, zoom == 2.0f ? 130.0f : 104.0f, zoom == 2.0f ? 128.0f : 96.0f, zoom};
    shapes::ShapeList& list = shapes::shape_list();
    shapes::clear_shape_list(list);
    shapes::push_set_target(list, 0, 0, {0, 0, W, H});
    shapes::fill_rect(0, 0, W, H, BACKGROUND);
    draw_map_view(request, viewport);  // records
    shapes::clear_shape_list(list);
    shapes::push_set_target(list, 0, 0, {0, 0, W, H});
    shapes::fill_rect(0, 0, W, H, BACKGROUND);
    draw_map_view(request, viewport);  // replays

    auto frame = gpu::render_frame(*renderer, list, shapes::take_texture_requests(), true);
    ASSERT_TRUE(frame && frame->has_value());
    gpu::CapturedFrame& shot = **frame;
    // Nothing past the viewport's clip; parchment in the corner away from
    // the known sectors, inside the vignette.
    EXPECT_EQ(pixel_at(shot, 20, 20), bytes(BACKGROUND));
    EXPECT_EQ(pixel_at(shot, 980, 690), bytes(BACKGROUND));
    std::size_t inked = 0;
    for (std::uint32_t y = 30; y < 670; y += 2)
      for (std::uint32_t x = 40; x < 960; x += 2) inked += pixel_at(shot, x, y)[0] < 120;
    EXPECT_GT(inked, 500u) << zoom;

    const char* root = std::getenv("DUNMARSH_SOURCE_DIR");
    const std::filesystem::path dir = std::filesystem::path(root ? root : ".") / "build" / "art";
    std::filesystem::create_directories(dir);
    const std::string name = "atlas_zoom" + std::to_string(static_cast<int>(zoom));
    const auto temp = dir / (name + "." + std::to_string(::getpid()) + ".png");
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(gpu::save_screenshot(temp.string(), shot));
    ::testing::internal::GetCapturedStdout();
    std::filesystem::rename(temp, dir / (name + ".png"));
  }
}

}  // namespace
}  // namespace dm::client
