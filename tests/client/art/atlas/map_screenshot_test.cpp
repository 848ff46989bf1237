// The fixture's map through the real renderer, headless, at zooms 2 and 6,
// written under build/art/ for a person to look at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "client/art/art_pictures.hpp"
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

using gpu::testing::pixel_at;
using gpu::testing::pixel_bytes;
// The target's size in pixels. The screen size and the view scale below use the same numbers at
// scale 1, so a layout unit is a pixel and the sampled positions can be read straight off the
// viewport's rectangle.
constexpr std::uint32_t W = 1000, H = 700;
const shapes::Colour BACKGROUND{0.1f, 0.1f, 0.12f, 1.0f};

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
    // Covers x 40 to 960 and y 30 to 670. Both zooms are exact floats, so choosing the centre with
    // == is reliable.
    const MapViewport viewport{{40, 30, 920, 640}, zoom == 2.0f ? 130.0f : 104.0f, zoom == 2.0f ? 128.0f : 96.0f, zoom};
    auto frame = gpu::testing::render_shapes_on(*renderer, W, H, [&] {
      shapes::fill_rect(0, 0, W, H, BACKGROUND);
      draw_map_view(request, viewport);  // records
      // The clear empties the list, so the recording pass leaves nothing in the picture, and the
      // target and the background have to be pushed again before the replay.
      shapes::ShapeList& list = shapes::shape_list();
      shapes::clear_shape_list(list);
      shapes::push_set_target(list, 0, 0, {0, 0, W, H});
      shapes::fill_rect(0, 0, W, H, BACKGROUND);
      draw_map_view(request, viewport);  // replays
    });
    ASSERT_TRUE(frame);
    gpu::CapturedFrame& shot = *frame;
    // Nothing past the viewport's clip; parchment in the corner away from
    // the known sectors, inside the vignette.
    EXPECT_EQ(pixel_at(shot, 20, 20), pixel_bytes(BACKGROUND));
    EXPECT_EQ(pixel_at(shot, 980, 690), pixel_bytes(BACKGROUND));
    // Samples every second pixel both ways, 460 by 320 of them, and counts those whose first byte
    // is below 120. The background is that dark too, so the loop must stay inside the viewport.
    std::size_t inked = 0;
    for (std::uint32_t y = 30; y < 670; y += 2)
      for (std::uint32_t x = 40; x < 960; x += 2) inked += pixel_at(shot, x, y)[0] < 120;
    EXPECT_GT(inked, 500u) << zoom;

    // The cast gives the names atlas_zoom2 and atlas_zoom6; to_string of a float would add six
    // decimals.
    ASSERT_TRUE(testing_art::save_art_picture(shot, "atlas_zoom" + std::to_string(static_cast<int>(zoom))));
  }
}

}  // namespace
}  // namespace dm::client
