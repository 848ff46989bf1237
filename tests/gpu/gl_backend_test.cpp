#include "gpu/gl_backend.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "gpu_support.hpp"
#include "scene.hpp"
#include "support/shell_word.hpp"

namespace dm::gpu {
namespace {

using testing::Rgba;

Rgba gl_pixel_at(const CapturedFrame& f, std::uint32_t x, std::uint32_t y) {
  const std::size_t i = (std::size_t{y} * f.width + x) * 4;
  return {f.pixels[i], f.pixels[i + 1], f.pixels[i + 2], f.pixels[i + 3]};
}

// Whether the 3 x 3 block around (x, y) is one colour: away from any edge, so
// antialiasing cannot differ there.
bool flat_at(const CapturedFrame& f, std::uint32_t x, std::uint32_t y) {
  if (x == 0 || y == 0 || x + 1 >= f.width || y + 1 >= f.height) return false;
  const Rgba centre = gl_pixel_at(f, x, y);
  for (std::uint32_t dy = 0; dy < 3; ++dy) {
    for (std::uint32_t dx = 0; dx < 3; ++dx) {
      if (gl_pixel_at(f, x + dx - 1, y + dy - 1) != centre) return false;
    }
  }
  return true;
}

// One frame of a run: the frame size, the requests and the shapes.
struct Step {
  std::uint32_t width, height;
  std::function<std::vector<shapes::TextureRequest>()> requests;
  std::function<shapes::ShapeList()> list;
};

std::vector<std::uint8_t> checker(std::uint32_t side) {
  std::vector<std::uint8_t> px;
  for (std::uint32_t y = 0; y < side; ++y) {
    for (std::uint32_t x = 0; x < side; ++x) {
      const bool dark = (x + y) % 2 == 0;
      const Rgba c = dark ? Rgba{20, 40, 60, 255} : Rgba{240, 220, 10, 255};
      px.insert(px.end(), c.begin(), c.end());
    }
  }
  return px;
}

// Everything the frame renderer does in one scene: a target drawn offscreen
// between two screen passes and sampled after, the three blend modes, a
// texture, a clip, a transform and a slanted edge. Top and bottom differ, so
// an image upside down cannot match.
shapes::ShapeList full_scene() {
  shapes::ShapeList l;
  l.transforms.push_back(shapes::Matrix4::translation(0, 30, 0));
  testing::clear(l, {27, 30, 35, 255});
  testing::add_quad(l, 2, 2, 30, 14, {200, 100, 50, 255});
  testing::set_target(l, 1, 7, 16, 16);
  testing::clear(l, {0, 0, 0, 0});
  testing::add_quad(l, 0, 0, 8, 16, {0, 128, 255, 255}, 0, shapes::BlendMode::IntoTarget);
  testing::set_target(l, 0, 0, 64, 48);
  testing::add_quad(l, 10, 4, 40, 20, {128, 0, 0, 128}, 0, shapes::BlendMode::Premultiplied);
  testing::add_quad(l, 44, 2, 62, 12, {0, 255, 0, 128});
  testing::add_quad(l, 2, 18, 18, 34, {255, 255, 255, 255}, 5);
  testing::add_quad(l, 20, 18, 60, 46, {90, 90, 200, 255});
  testing::clip_last(l, 24, 22, 12, 9);
  testing::add_quad(l, 40, 30, 56, 46, {255, 255, 255, 255}, 7, shapes::BlendMode::Premultiplied);
  testing::add_quad(l, 2, 2, 10, 10, {250, 250, 250, 255}, 0, shapes::BlendMode::StraightAlpha, 1);
  testing::add_triangle(l, {44, 14}, {62, 26}, {46, 28}, {10, 200, 120, 255});
  return l;
}

std::vector<shapes::TextureRequest> scene_textures() {
  std::vector<shapes::TextureRequest> out;
  out.emplace_back(shapes::CreateTarget{7, 16});
  out.emplace_back(shapes::CreateTexture{checker(4), 5, 4, 4, 1});
  return out;
}

std::vector<Step> steps() {
  return {
      {64, 48, scene_textures, full_scene},
      // The target keeps what it was given; the texture is updated in place.
      {64, 48,
       [] {
         std::vector<shapes::TextureRequest> out;
         std::vector<std::uint8_t> plain;
         for (int i = 0; i < 16; ++i) plain.insert(plain.end(), {70, 140, 210, 255});
         out.emplace_back(shapes::UpdateTexture{plain, 5});
         return out;
       },
       [] {
         shapes::ShapeList l;
         testing::add_quad(l, 0, 0, 32, 48, {255, 255, 255, 255}, 7, shapes::BlendMode::Premultiplied);
         testing::add_quad(l, 32, 0, 64, 48, {255, 255, 255, 255}, 5);
         return l;
       }},
      // A smaller frame, and a freed texture that is no longer drawn.
      {40, 24,
       [] {
         std::vector<shapes::TextureRequest> out;
         out.emplace_back(shapes::FreeTexture{5});
         return out;
       },
       [] {
         shapes::ShapeList l;
         testing::clear(l, {5, 6, 7, 255});
         testing::add_quad(l, 0, 0, 20, 24, {255, 255, 255, 255}, 5);
         testing::add_quad(l, 20, 0, 40, 12, {30, 60, 90, 255});
         return l;
       }},
  };
}

std::vector<CapturedFrame> run(const char* backend) {
  auto r = testing::headless_renderer(64, 48, backend);
  if (!r) return {};
  EXPECT_EQ(r->backend_label() == "Gl", std::string(backend) == "gl");
  std::vector<CapturedFrame> frames;
  for (const Step& step : steps()) {
    EXPECT_TRUE(resize_renderer(*r, step.width, step.height));
    auto frame = render_frame(*r, step.list(), step.requests(), true);
    if (!frame || !frame->has_value()) {
      ADD_FAILURE() << backend << ": " << (frame ? "nothing captured" : gpu::text(frame.error()));
      return {};
    }
    frames.push_back(std::move(**frame));
  }
  return frames;
}

TEST(GlBackend, FramesMatchVulkanAwayFromEdges) {
  const auto vulkan = run("vulkan");
  const auto gl = run("gl");
  ASSERT_EQ(vulkan.size(), steps().size());
  ASSERT_EQ(gl.size(), vulkan.size());
  for (std::size_t s = 0; s < vulkan.size(); ++s) {
    const CapturedFrame& v = vulkan[s];
    const CapturedFrame& g = gl[s];
    ASSERT_EQ(g.width, v.width);
    ASSERT_EQ(g.height, v.height);
    ASSERT_EQ(g.pixels.size(), v.pixels.size());
    for (std::uint32_t y = 0; y < v.height; ++y) {
      for (std::uint32_t x = 0; x < v.width; ++x) {
        if (!flat_at(v, x, y)) continue;
        ASSERT_EQ(gl_pixel_at(g, x, y), gl_pixel_at(v, x, y)) << "frame " << s << " at " << x << "," << y;
      }
    }
  }
  // Known values, so that matching images are also right ones.
  const struct {
    std::size_t frame;
    std::uint32_t x, y;
    Rgba colour;
  } probes[] = {
      {0, 60, 44, {27, 30, 35, 255}},    // the clear
      {0, 20, 6, {228, 50, 25, 255}},    // premultiplied over the fill
      {0, 35, 16, {141, 15, 17, 255}},   // premultiplied over the clear
      {0, 6, 36, {250, 250, 250, 255}},  // moved down by its transform
      {0, 30, 26, {90, 90, 200, 255}},   // inside the clip
      {0, 30, 40, {27, 30, 35, 255}},    // the same quad outside it
      {0, 42, 38, {0, 128, 255, 255}},   // the target's drawn half
      {0, 54, 38, {27, 30, 35, 255}},    // its transparent half
      {0, 4, 20, {20, 40, 60, 255}},     // a nearest texel
      {1, 4, 40, {0, 128, 255, 255}},    // the target, a frame later
      {1, 50, 20, {70, 140, 210, 255}},  // the updated texture
      {2, 10, 12, {5, 6, 7, 255}},       // the freed texture draws nothing
      {2, 30, 6, {30, 60, 90, 255}},
  };
  for (const auto& p : probes) {
    EXPECT_EQ(gl_pixel_at(gl[p.frame], p.x, p.y), p.colour) << "frame " << p.frame << " at " << p.x << "," << p.y;
  }
}

// Started as a child with no EGL vendor and no Vulkan driver: prints what the
// program would print after a failed start, for each setting in turn.
TEST(GlStartChild, PrintsTheFailureOfEverySetting) {
  if (!std::getenv("DM_GPU_START_CHILD")) GTEST_SKIP() << "run by GpuStartWithoutAnyDriver";
  for (const char* setting : {"", "gl", "vulkan,gl"}) {
    if (*setting) {
      setenv("DUNMARSH_GPU_BACKEND", setting, 1);
    } else {
      unsetenv("DUNMARSH_GPU_BACKEND");
    }
    auto renderer = start_gpu_headless(32, 32);
    if (renderer) {
      std::printf("started\n");
    } else {
      std::printf("error: %s\n%s\n", gpu::text(renderer.error()).c_str(), gpu_hint_line().c_str());
    }
  }
  std::fflush(stdout);
}

TEST(GpuStartWithoutAnyDriver, EveryAttemptFailsWithTheOpenGlErrorAndTheHint) {
  std::array<char, 4096> self{};
  const ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
  ASSERT_GT(n, 0);
  const std::string command = fmt::format(
      "env DM_GPU_START_CHILD=1 VK_DRIVER_FILES=/nonexistent.json VK_ICD_FILENAMES=/nonexistent.json "
      "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json ASAN_OPTIONS=detect_leaks=0 {} "
      "--gtest_filter=GlStartChild.PrintsTheFailureOfEverySetting 2>/dev/null",
      dm::test::shell_word(std::string(self.data(), static_cast<std::size_t>(n))));
  FILE* child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string lines;
  std::array<char, 512> buffer;
  while (std::fgets(buffer.data(), buffer.size(), child)) {
    const std::string line(buffer.data());
    if (line.starts_with("error: ") || line.starts_with("hint: ") || line.starts_with("started")) lines += line;
  }
  pclose(child);
  const std::string error = "error: no graphics card found: OpenGL: eglGetPlatformDisplay failed";
  const std::string hint = "hint: try another backend, DUNMARSH_GPU_BACKEND=gl (or vulkan, dx12)\n";
  std::size_t at = 0;
  for (int setting = 0; setting < 3; ++setting) {
    ASSERT_EQ(lines.compare(at, error.size(), error), 0) << lines;
    at = lines.find('\n', at) + 1;
    ASSERT_EQ(lines.compare(at, hint.size(), hint), 0) << lines;
    at += hint.size();
  }
  EXPECT_EQ(at, lines.size()) << lines;
}

}  // namespace
}  // namespace dm::gpu
