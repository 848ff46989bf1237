// The program as a packager installs it: `cmake --install` of this build
// into a folder of its own, and the installed program started there.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "support/child_run.hpp"
#include "support/shell_word.hpp"
#include "support/test_server.hpp"

namespace {

namespace fs = std::filesystem;
using dm::test::shell_word;

// Every file under `root`, by its path there, in order.
std::vector<std::string> files_under(const fs::path& root) {
  std::vector<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (!entry.is_directory()) out.push_back(fs::relative(entry.path(), root).string());
  std::ranges::sort(out);
  return out;
}

// The red, green and blue of one point of a PNG of the design size.
std::vector<int> colour_at(const fs::path& path, std::size_t x, std::size_t y) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) || image.width != 1280) return {};
  const std::size_t at = (y * image.width + x) * 4;
  return {pixels[at], pixels[at + 1], pixels[at + 2]};
}

// Installed alone, the program starts from its folder however a user starts
// it, starts itself again there with its libraries bound (the loader names
// each program it starts, LD_DEBUG=files), needs no file beside it nor any
// of the build's and draws the login screen; nothing but it and the fonts'
// licence is installed.
TEST(Install, TheInstalledProgramStartsTwiceFromItsFolderAndDrawsTheLoginScreen) {
  const dm::test::TempDir dir;
  const fs::path prefix = dir.path() / "prefix";
  const dm::test::ChildRun install = dm::test::run_child(
      fmt::format("{} --install {} --prefix {}", shell_word(DM_CMAKE), shell_word(fs::absolute(DM_BUILD_DIR).string()),
                  shell_word(prefix.string())),
      dir.path() / "install.out", dir.path() / "install.err");
  ASSERT_EQ(install.code, 0) << install.out << install.err;
  EXPECT_EQ(files_under(prefix), (std::vector<std::string>{"bin/dunmarsh", "share/doc/dunmarsh/LICENSE-fonts.txt"}));
  EXPECT_NE(dm::test::read_whole_file(prefix / "share/doc/dunmarsh/LICENSE-fonts.txt")
                .find("SIL OPEN FONT LICENSE Version 1.1"),
            std::string::npos);

  const fs::path program = prefix / "bin" / "dunmarsh";
  struct Start {
    const char* name;
    std::string through;
  };
  const Start starts[] = {{"by its file", ""}, {"through the loader", "/lib64/ld-linux-x86-64.so.2 "}};
  // Where the test may mount, the build and the checkout are hidden from
  // the program, under empty folders of its own.
  const bool hidden = ::geteuid() == 0;
  const fs::path run_dir = dir.path() / "elsewhere";
  fs::create_directories(run_dir);
  for (const Start& start : starts) {
    SCOPED_TRACE(start.name);
    const fs::path shot = run_dir / "login.png";
    fs::remove(shot);
    const std::string started_there =
        fmt::format("cd {} && exec env -u DISPLAY -u LD_BIND_NOW LD_DEBUG=files MESA_SHADER_CACHE_DISABLE=true {}{} "
                    "--screenshot login.png",
                    shell_word(run_dir.string()), start.through, shell_word(program.string()));
    const std::string command =
        hidden ? "unshare --mount sh -c " +
                     shell_word(fmt::format("mount -t tmpfs none {} && mount -t tmpfs none {} && {}",
                                            shell_word(fs::absolute(DM_BUILD_DIR).string()),
                                            shell_word(fs::current_path().string()), started_there))
               : started_there;
    const dm::test::ChildRun run = dm::test::run_child(command, dir.path() / "out", dir.path() / "err");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "screenshot saved to login.png\n");
    const std::string started = "initialize program: " + program.string() + "\n";
    std::size_t starts_seen = 0;
    for (auto at = run.err.find(started); at != std::string::npos; at = run.err.find(started, at + 1)) ++starts_seen;
    EXPECT_EQ(starts_seen, 2u) << "started from " << program << " and again with its libraries bound";
    // The login panel's body and its button.
    EXPECT_EQ(colour_at(shot, 440, 240), (std::vector<int>{27, 30, 35}));
    EXPECT_EQ(colour_at(shot, 480, 395), (std::vector<int>{242, 201, 76}));
  }
  if (!hidden) GTEST_SKIP() << "the build and the checkout were not hidden from the program: mounting needs root";
}

}  // namespace
