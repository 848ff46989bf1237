#pragma once
// The first window's size and place: from "--window", else 1280 x 720 at
// the display scale, fitted into the desktop's work area.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace dm::client {

struct WorkArea {
  float left = 0, top = 0, width = 0, height = 0;
};

struct ScreenMetrics {
  std::optional<WorkArea> work_area;  // the desktop without the task bar
  float scale = 1;                    // the display scale, at least 1
};

struct WindowPlacement {
  std::string title;
  std::uint32_t width = 0, height = 0;
  std::optional<std::pair<std::int32_t, std::int32_t>> position;
  bool resizable = true;
  bool perf = false;  // an argument is exactly "--perf"
};

inline constexpr const char* WINDOW_TITLE = "Dunmarsh Online";

// 1280 x 720 at the display scale, at most 85 % of the work area on each
// axis but never limited below min(95 %, 1280 x 720), centred in it.
WindowPlacement fit_default_window(const ScreenMetrics& metrics);

// Walks the arguments: the last valid "--window" size wins, else a
// screenshot run (an unconsumed "--screenshot") gets 1280 x 720, else the
// fitted default; `metrics` is asked only in that last case.
WindowPlacement window_size_for(std::span<const std::string> args, const std::function<ScreenMetrics()>& metrics);

}  // namespace dm::client
