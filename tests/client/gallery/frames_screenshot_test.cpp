// The three gallery frames through the real renderer, headless, at
// 1280 x 720: the background, the title and the world land where they
// should, and each picture is written where a person can look at it
// (DUNMARSH_SCREENSHOT_DIR).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>
#include <string>

#include "../../gpu/gpu_support.hpp"
#include "client/art/glyphs.hpp"
#include "client/art/pictures.hpp"
#include "client/gallery/country.hpp"
#include "client/gallery/screen.hpp"
#include "client/gallery/town.hpp"
#include "shapes/frame.hpp"
#include "shapes/list.hpp"

namespace dm::client {
namespace {

using gpu::testing::Pixel;
using gpu::testing::pixel_at;
using gpu::testing::pixel_bytes;

constexpr float CAPTURE_TIME = 9.0f / 60.0f;

// One renderer for every frame, as in the shell: the glyph atlases it was
// given with the first frame stay installed for the later ones.
class Frames : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { renderer_ = gpu::testing::headless_renderer(1280, 720).release(); }
  static void TearDownTestSuite() {
    delete renderer_;
    renderer_ = nullptr;
  }

  template <class Frame>
  static std::optional<gpu::CapturedFrame> render(Frame&& frame) {
    if (renderer_ == nullptr) return std::nullopt;
    shapes::set_screen_size(1280, 720);
    shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
    update_glyph_atlases(1280, 720);
    shapes::ShapeList& list = shapes::shape_list();
    shapes::clear_shape_list(list);
    shapes::push_set_target(list, 0, 0, {0, 0, 1280, 720});
    frame(CAPTURE_TIME);
    auto captured = gpu::render_frame(*renderer_, list, shapes::take_texture_requests(), true);
    shapes::clear_shape_list(list);
    if (!captured || !captured->has_value()) return std::nullopt;
    return std::move(**captured);
  }

  static gpu::Renderer* renderer_;
};
gpu::Renderer* Frames::renderer_ = nullptr;

bool near(const Pixel& a, const Pixel& b, int tolerance = 2) {
  for (std::size_t i = 0; i < 4; ++i)
    if (std::abs(int{a[i]} - int{b[i]}) > tolerance) return false;
  return true;
}

// Any pixel of the row span that is not the background: something is drawn there.
bool drawn_between(const gpu::CapturedFrame& f, float x0, float x1, float y) {
  const Pixel bg = pixel_bytes(GALLERY_BACKGROUND);
  for (float x = x0; x < x1; x += 1)
    if (!near(pixel_at(f, x, y), bg, 6)) return true;
  return false;
}

struct FrameCase {
  const char* name;
  std::function<void(float)> frame;
  float background_x, background_y;  // a spot nothing covers
  float world_x, world_y;            // inside the world's viewport
  float title_end;                   // the title's ink lies left of this
};

TEST_F(Frames, DrawTitleAndWorldOverTheBackground) {
  const FrameCase cases[] = {
      {"gallery_plain.png", run_gallery_screen, 900, 700, 120, 300, 110},
      {"gallery_town.png", run_town_gallery, 60, 400, 640, 360, 80},
      {"gallery_country.png", run_country_gallery, 640, 30, 640, 380, 110},
  };
  for (const FrameCase& c : cases) {
    auto frame = render(c.frame);
    ASSERT_TRUE(frame) << c.name;
    gpu::testing::save_if_asked(*frame, c.name);
    EXPECT_TRUE(near(pixel_at(*frame, c.background_x, c.background_y), pixel_bytes(GALLERY_BACKGROUND)))
        << c.name;
    EXPECT_FALSE(near(pixel_at(*frame, c.world_x, c.world_y), pixel_bytes(GALLERY_BACKGROUND), 6)) << c.name;
    EXPECT_TRUE(drawn_between(*frame, 16, c.title_end, 18)) << c.name << ": the title";
    EXPECT_FALSE(drawn_between(*frame, c.title_end + 40, c.title_end + 80, 18)) << c.name << ": past the title";
  }
}

TEST_F(Frames, PlainGalleryCellsAndSkills) {
  auto frame = render(run_gallery_screen);
  ASSERT_TRUE(frame);
  // The first cell (552, 60, 40, 40): its frame at the left edge's middle, its
  // inside near the bottom-left corner, where no picture reaches.
  EXPECT_TRUE(near(pixel_at(*frame, 552.5f, 80), pixel_bytes(rgb(42, 46, 53)), 3));
  EXPECT_TRUE(near(pixel_at(*frame, 555, 96), pixel_bytes(rgb(18, 20, 24)), 3));
  // The gap between two cells shows the background.
  EXPECT_TRUE(near(pixel_at(*frame, 593, 80), pixel_bytes(GALLERY_BACKGROUND)));
  // A skill icon in the first skill box (552, 500, 142, 64), centred at (623, 520).
  EXPECT_FALSE(near(pixel_at(*frame, 623, 520), pixel_bytes(GALLERY_BACKGROUND), 6));
}

// Only the time moves the picture: two frames at one time push the same shapes.
TEST(GalleryFrames, TheSameTimeGivesTheSamePicture) {
  shapes::set_screen_size(1280, 720);
  shapes::set_view_scale(shapes::Explicit{1280, 720, 1});
  for (const auto& frame : {std::function<void(float)>(run_gallery_screen), std::function<void(float)>(run_town_gallery),
                            std::function<void(float)>(run_country_gallery)}) {
    shapes::ShapeList& list = shapes::shape_list();
    shapes::clear_shape_list(list);
    frame(CAPTURE_TIME);
    const std::vector<shapes::ShapeVertex> first(list.vertices.begin(), list.vertices.end());
    shapes::clear_shape_list(list);
    frame(CAPTURE_TIME);
    const std::vector<shapes::ShapeVertex> second(list.vertices.begin(), list.vertices.end());
    shapes::clear_shape_list(list);
    EXPECT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(shapes::ShapeVertex)), 0);
  }
}

// A window far too small for the plain gallery's grid and views draws what
// fits and nothing out of bounds.
TEST(GalleryFrames, TinyWindowsDrawWithoutFault) {
  for (const auto& [w, h] : {std::pair{160.0f, 90.0f}, std::pair{64.0f, 24.0f}, std::pair{1.0f, 1.0f}}) {
    shapes::set_screen_size(w, h);
    shapes::set_view_scale(shapes::Explicit{w, h, 1});
    shapes::ShapeList& list = shapes::shape_list();
    shapes::clear_shape_list(list);
    run_gallery_screen(CAPTURE_TIME);
    run_town_gallery(CAPTURE_TIME);
    run_country_gallery(CAPTURE_TIME);
    EXPECT_FALSE(list.commands.empty()) << w << " x " << h;
    shapes::clear_shape_list(list);
  }
  shapes::set_view_scale(shapes::FromScreen{});
}

}  // namespace
}  // namespace dm::client
