#include "client/shell/frame_stats.hpp"

#include <gtest/gtest.h>

namespace dm::client {
namespace {

using std::chrono::milliseconds;

TEST(FrameStats, AdapterLineFirstThenOneReportPerWindowOfASecond) {
  FrameStats stats;
  std::string out;
  // 61 frames at 60 a second: the first window ends with the frame at 1.0 s.
  for (int i = 0; i <= 60; ++i) {
    const auto draw = milliseconds(i == 30 ? 9 : 2);
    out += report_frame_statistics(stats, "llvmpipe", "Vulkan", 5.0 + i / 60.0, draw, milliseconds(4));
  }
  EXPECT_EQ(out,
            "llvmpipe (Vulkan)\n"
            "61 frames: draw 2.11 ms (worst 9.00), submit 4.00 ms (worst 4.00)\n");
  // The next window starts afresh: its worst times are its own.
  out = report_frame_statistics(stats, "llvmpipe", "Vulkan", 6.1, milliseconds(1), milliseconds(1));
  EXPECT_EQ(out, "");
  EXPECT_EQ(stats.frames, 1u);
  EXPECT_EQ(stats.draw_worst_ms, 1.0);
  out = report_frame_statistics(stats, "llvmpipe", "Vulkan", 60.0, milliseconds(3), milliseconds(5));
  EXPECT_EQ(out, "2 frames: draw 2.00 ms (worst 3.00), submit 3.00 ms (worst 5.00)\n");
}

TEST(FrameStats, ABackwardsDurationCountsAsZero) {
  FrameStats stats;
  report_frame_statistics(stats, "a", "Gl", 0.0, milliseconds(-5), milliseconds(2));
  EXPECT_EQ(stats.draw_total_ms, 0.0);
  EXPECT_EQ(stats.submit_total_ms, 2.0);
}

}  // namespace
}  // namespace dm::client
