// The program's screenshot through each back end: Vulkan and OpenGL give the
// same picture wherever it is flat, and a run without any Vulkan driver
// still writes it through OpenGL.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/child_run.hpp"
#include "support/shell_word.hpp"

namespace {

namespace fs = std::filesystem;

using Rgba = std::array<std::uint8_t, 4>;

struct Image {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  Rgba at(std::uint32_t x, std::uint32_t y) const {
    const std::size_t i = (std::size_t{y} * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
  // Whether the 3 x 3 block around (x, y) is one colour: no edge is near, so
  // antialiasing cannot differ there.
  bool flat_at(std::uint32_t x, std::uint32_t y) const {
    if (x == 0 || y == 0 || x + 1 >= width || y + 1 >= height) return false;
    const Rgba centre = at(x, y);
    for (std::uint32_t dy = 0; dy < 3; ++dy) {
      for (std::uint32_t dx = 0; dx < 3; ++dx) {
        if (at(x + dx - 1, y + dy - 1) != centre) return false;
      }
    }
    return true;
  }
};

std::optional<Image> decode(const fs::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
  png.format = PNG_FORMAT_RGBA;
  Image out;
  out.width = png.width;
  out.height = png.height;
  out.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, out.rgba.data(), 0, nullptr)) return std::nullopt;
  return out;
}

struct Shot {
  int code = -1;
  std::string out, err;
  std::optional<Image> image;
};

class ScreenshotBackends : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("dunmarsh-backends-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // One headless run with the extra environment settings. One frame, so the
  // blinking caret is caught at the same moment in every run.
  Shot take(const std::string& name, const std::vector<std::string>& settings) {
    const fs::path png = dir_ / (name + ".png");
    std::string command = "env -u DISPLAY -u DUNMARSH_GPU_BACKEND MESA_SHADER_CACHE_DISABLE=true";
    for (const std::string& s : settings) command += " " + dm::test::shell_word(s);
    command += " " + dm::test::shell_word(DUNMARSH_PROGRAM) + " --window 640x360 --frames 1 --screenshot " +
               dm::test::shell_word(png.string());
    const dm::test::ChildRun child = dm::test::run_child(command, dir_ / "out", dir_ / "err");
    Shot shot;
    shot.code = child.code;
    shot.out = child.out;
    shot.err = child.err;
    EXPECT_EQ(shot.out, "screenshot saved to " + png.string() + "\n") << name << ": " << shot.err;
    // A refused texture or a failed attempt would show here.
    EXPECT_EQ(shot.err, "") << name;
    shot.image = decode(png);
    return shot;
  }

  fs::path dir_;
};

// Every pixel that is flat in `reference` has the same colour in `other`;
// the first that differs is reported.
void expect_same_where_flat(const Image& reference, const Image& other, const std::string& what) {
  ASSERT_EQ(other.width, reference.width) << what;
  ASSERT_EQ(other.height, reference.height) << what;
  std::uint64_t flat = 0;
  for (std::uint32_t y = 0; y < reference.height; ++y) {
    for (std::uint32_t x = 0; x < reference.width; ++x) {
      if (!reference.flat_at(x, y)) continue;
      ++flat;
      ASSERT_EQ(other.at(x, y), reference.at(x, y)) << what << " at " << x << "," << y;
    }
  }
  // The panel, the paving's stones and the grass leave a good part of the
  // login screen flat; an image of edges alone compares nothing.
  EXPECT_GT(flat, std::uint64_t{reference.width} * reference.height / 4) << what;
}

// Against the Vulkan picture: OpenGL asked for, and the default attempts
// with the Vulkan loader pointed at a driver file that does not exist.
TEST_F(ScreenshotBackends, EveryBackEndGivesThePictureOfVulkanAwayFromEdges) {
  const Shot vulkan = take("vulkan", {"DUNMARSH_GPU_BACKEND=vulkan"});
  ASSERT_EQ(vulkan.code, 0) << vulkan.err;
  ASSERT_TRUE(vulkan.image);
  EXPECT_EQ(vulkan.image->width, 640u);
  EXPECT_EQ(vulkan.image->height, 360u);
  // The login panel's body (logical 440, 240 at half scale), not a blank frame.
  EXPECT_EQ(vulkan.image->at(220, 120), (Rgba{27, 30, 35, 255}));
  const struct {
    const char* name;
    std::vector<std::string> settings;
  } cases[] = {
      {"gl", {"DUNMARSH_GPU_BACKEND=gl"}},
      {"no-vulkan-driver", {"VK_DRIVER_FILES=/nonexistent.json", "VK_ICD_FILENAMES=/nonexistent.json"}},
  };
  for (const auto& c : cases) {
    const Shot shot = take(c.name, c.settings);
    ASSERT_EQ(shot.code, 0) << c.name << ": " << shot.err;
    ASSERT_TRUE(shot.image) << c.name;
    expect_same_where_flat(*vulkan.image, *shot.image, c.name);
  }
}

}  // namespace
