/*
 * Checks the client window's starting size and placement against tables of cases. One table hands
 * screen metrics straight to fit_default_window; the other hands arguments to window_size_for,
 * with a callback that supplies metrics on demand. The assertions run in loops, so failures print
 * the case name or the joined arguments.
 */
#include "client/shell/window_size.hpp"

#include <gtest/gtest.h>

namespace dm::client {
namespace {

using Position = std::optional<std::pair<std::int32_t, std::int32_t>>;

TEST(WindowSize, DefaultWindowIsScaledAndFittedIntoTheWorkArea) {
  struct Case {
    const char* name;
    ScreenMetrics metrics;
    std::uint32_t width, height;
    Position position;
  };
  // At scale 1.5, 1280x720 would become 1920x1080, but the first row expects 85% of the work area,
  // 1632x884; the 1300x700 row expects 95%, 1235x665. Half the leftover space is added to the
  // area's origin: (1300 - 1235) / 2 = 32.5 gives 33.
  const Case cases[] = {
      {"scale 1.5 on 1920x1040", {WorkArea{0, 0, 1920, 1040}, 1.5f}, 1632, 884, std::pair{144, 78}},
      {"small work area, halves away from zero", {WorkArea{0, 0, 1300, 700}, 1.0f}, 1235, 665, std::pair{33, 18}},
      {"large work area keeps 1280x720", {WorkArea{0, 0, 2560, 1400}, 1.0f}, 1280, 720, std::pair{640, 340}},
      {"offset work area", {WorkArea{100, 30, 1920, 1050}, 1.0f}, 1280, 720, std::pair{420, 195}},
      {"small area at scale 2", {WorkArea{10, 20, 800, 500}, 2.0f}, 760, 475, std::pair{30, 33}},
      {"no work area", {std::nullopt, 1.25f}, 1600, 900, std::nullopt},
  };
  for (const Case& c : cases) {
    const WindowPlacement p = fit_default_window(c.metrics);
    EXPECT_EQ(p.width, c.width) << c.name;
    EXPECT_EQ(p.height, c.height) << c.name;
    EXPECT_EQ(p.position, c.position) << c.name;
    EXPECT_EQ(p.title, "Dunmarsh Online") << c.name;
    EXPECT_TRUE(p.resizable) << c.name;
  }
}

TEST(WindowSize, ArgumentsChooseTheSize) {
  struct Case {
    std::vector<std::string> args;
    std::uint32_t width, height;
    bool asked_metrics;
    bool perf;
  };
  // The last valid size wins, so "abc" does not undo 1600x900. --window swallows a following
  // --screenshot as its value, yet --perf still counts there.
  const Case cases[] = {
      {{"--window", "1600x900"}, 1600, 900, false, false},
      {{"--window", "1600x900", "--window", "abc"}, 1600, 900, false, false},
      {{"--window", "800x600", "--window", "1024x768"}, 1024, 768, false, false},
      {{"--window", "0x900"}, 1920, 1080, true, false},
      {{"--screenshot", "a.png"}, 1280, 720, false, false},
      {{"--window", "--screenshot", "a.png"}, 1920, 1080, true, false},
      {{"--name", "--screenshot"}, 1280, 720, false, false},
      {{"--window"}, 1920, 1080, true, false},
      {{"--perf"}, 1920, 1080, true, true},
      {{"--window", "--perf"}, 1920, 1080, true, true},
  };
  for (const Case& c : cases) {
    bool asked = false;
    // The flag records whether metrics were requested, which should happen only when the arguments
    // settle no size; 1280x720 at 1.5 then gives 1920x1080.
    const WindowPlacement p = window_size_for(c.args, [&] {
      asked = true;
      return ScreenMetrics{WorkArea{0, 0, 3840, 2160}, 1.5f};
    });
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    EXPECT_EQ(p.width, c.width) << shown;
    EXPECT_EQ(p.height, c.height) << shown;
    EXPECT_EQ(asked, c.asked_metrics) << shown;
    EXPECT_EQ(p.perf, c.perf) << shown;
    if (!c.asked_metrics) {
      EXPECT_FALSE(p.position) << shown;
    }
  }
}

}  // namespace
}  // namespace dm::client
