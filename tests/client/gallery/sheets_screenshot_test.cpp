// The wardrobe, fauna and bodies galleries through the real renderer,
// headless, at the two screen sizes they are looked at in; the pictures are
// written where a person can look at them (DUNMARSH_SCREENSHOT_DIR).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../gpu/gpu_support.hpp"
#include "client/art/glyphs.hpp"
#include "client/gallery/bodies.hpp"
#include "client/gallery/fauna.hpp"
#include "client/gallery/sheet_frame.hpp"
#include "client/gallery/wardrobe.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using gpu::testing::pixel_at;

struct Gallery {
  const char* name;
  void (*frame)(float);
};
constexpr Gallery GALLERIES[] = {
    {"wardrobe", run_wardrobe_gallery}, {"fauna", run_fauna_gallery}, {"bodies", run_bodies_gallery}};

struct Screen {
  std::uint32_t w, h;
};

// The vertices and indices one frame pushes at 1280 x 720.
std::pair<std::vector<shapes::ShapeVertex>, std::vector<std::uint32_t>> frame_shapes(const Gallery& g, float t) {
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  shapes::ShapeList& list = shapes::shape_list();
  shapes::clear_shape_list(list);
  g.frame(t);
  auto out = std::pair{std::vector<shapes::ShapeVertex>(list.vertices.begin(), list.vertices.end()),
                       std::vector<std::uint32_t>(list.indices.begin(), list.indices.end())};
  shapes::clear_shape_list(list);
  // The texture requests stay queued: a render target is asked for once a
  // thread, so the renderer of a later shot must still receive it.
  shapes::set_view_scale(shapes::FromScreen{});
  return out;
}

bool same_vertices(const std::vector<shapes::ShapeVertex>& a, const std::vector<shapes::ShapeVertex>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(shapes::ShapeVertex)) == 0;
}

TEST(SheetGalleries, AFrameKeepsNothingForTheNext) {
  for (const Gallery& g : GALLERIES) {
    SCOPED_TRACE(g.name);
    const auto first = frame_shapes(g, 9.0f / 60.0f);
    frame_shapes(g, 2.5f);
    const auto again = frame_shapes(g, 9.0f / 60.0f);
    EXPECT_GT(first.first.size(), 1000u);
    EXPECT_TRUE(same_vertices(first.first, again.first));
    EXPECT_EQ(first.second, again.second);
  }
}

// The clear colour as the renderer stores it.
constexpr gpu::testing::Pixel CLEAR{10, 13, 18, 255};

// One 1920 x 1080 renderer for every shot, so the glyph atlases and the
// render targets, asked for once a thread, reach it. A logical screen of
// 1280 x 720 fills it at scale 1.5, as the window of that size shows it.
class Camera {
 public:
  static constexpr float WIDTH = 1920, HEIGHT = 1080;

  std::optional<gpu::CapturedFrame> shoot(const Screen& screen, void (*frame)(float), float t) {
    if (!renderer_) {
      renderer_ = gpu::testing::headless_renderer(1920, 1080);
      if (!renderer_) return std::nullopt;
      shapes::set_screen_size(WIDTH, HEIGHT);
      update_glyph_atlases(WIDTH, HEIGHT);
    }
    const auto w = static_cast<float>(screen.w), h = static_cast<float>(screen.h);
    shapes::set_screen_size(WIDTH, HEIGHT);
    shapes::set_view_scale(shapes::Explicit{WIDTH, HEIGHT, WIDTH / w});
    shapes::ShapeList& list = shapes::shape_list();
    shapes::push_set_target(list, 0, 0, {0, 0, w, h});
    frame(t);
    auto captured = gpu::render_frame(*renderer_, list, shapes::take_texture_requests(), true);
    shapes::clear_shape_list(list);
    shapes::set_screen_size(1280, 720);
    shapes::set_view_scale(shapes::FromScreen{});
    if (!captured || !captured->has_value()) return std::nullopt;
    return std::move(**captured);
  }

 private:
  std::unique_ptr<gpu::Renderer> renderer_;
};

// The pixel under a logical point of a shot of that logical screen.
gpu::testing::Pixel logical_pixel(const gpu::CapturedFrame& frame, const Screen& screen, float x, float y) {
  const float scale = Camera::WIDTH / static_cast<float>(screen.w);
  return pixel_at(frame, x * scale, y * scale);
}

TEST(SheetGalleries, TheyRenderAtBothScreenSizes) {
  // One camera for every shot: see Camera.
  Camera camera;
  for (const Screen& s : {Screen{1280, 720}, Screen{1920, 1080}}) {
    for (const Gallery& g : GALLERIES) {
      SCOPED_TRACE(testing::Message() << g.name << " at " << s.w << " x " << s.h);
      auto frame = camera.shoot(s, g.frame, 9.0f / 60.0f);
      ASSERT_TRUE(frame);
      gpu::testing::save_if_asked(*frame, std::string("gallery_") + g.name + "_" + std::to_string(s.w) + ".png");
      // Left of the panels and below the title the background shows; the panels cover the middle.
      EXPECT_EQ(logical_pixel(*frame, s, 2, 38), CLEAR);
      EXPECT_NE(logical_pixel(*frame, s, s.w / 2.0f - 200, 300), CLEAR);
      if (g.frame == run_wardrobe_gallery) {
        // The close-up below the fight panel: only a screen 1080 tall has room, from y 855.
        if (s.h == 1080) {
          EXPECT_EQ(logical_pixel(*frame, s, 300, 850), CLEAR);
          EXPECT_NE(logical_pixel(*frame, s, 300, 960), CLEAR);
        } else {
          EXPECT_EQ(logical_pixel(*frame, s, 300, 712), CLEAR);
        }
      }
    }
  }
}

}  // namespace
}  // namespace dm::client
