#pragma once
// "--perf" in a window: the adapter once, then about every second the frame
// count and the average and worst draw and submit times.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dm::client {

struct FrameStats {
  std::optional<double> window_start;  // time since start of the window's first frame
  std::uint32_t frames = 0;
  double draw_total_ms = 0, draw_worst_ms = 0;
  double submit_total_ms = 0, submit_worst_ms = 0;
  bool adapter_printed = false;
};

// Counts one rendered frame and returns the lines due for standard output
// (each ending in a line break; usually none).
std::string report_frame_statistics(FrameStats& stats, std::string_view adapter, std::string_view backend,
                                    double time_since_start, std::chrono::nanoseconds draw,
                                    std::chrono::nanoseconds submit);

}  // namespace dm::client
