/*
 * Works out the first window's size, place and title. window_size_for() walks the arguments and
 * settles on a given size, the fixed screenshot size or fit_default_window(), which computes in
 * floats and rounds to whole pixels at the end. Without a work area the position stays empty.
 */
#include "client/shell/window_size.hpp"

#include <algorithm>
#include <cmath>

#include "base/numeric.hpp"
#include "client/shell/options.hpp"

namespace dm::client {

namespace {

// Rounded half away from zero, saturated to i32 (NaN gives 0).
std::int32_t round_i32(float value) { return base::saturate_cast<std::int32_t>(std::round(value)); }

// Negative lengths become 0 before the cast, which would otherwise wrap them to huge sizes.
std::uint32_t side(float value) { return static_cast<std::uint32_t>(std::max(round_i32(value), 0)); }

}  // namespace

WindowPlacement fit_default_window(const ScreenMetrics& metrics) {
  WindowPlacement placement;
  placement.title = WINDOW_TITLE;
  const float s = metrics.scale;
  if (!metrics.work_area) {
    placement.width = side(1280.0f * s);
    placement.height = side(720.0f * s);
    return placement;
  }
  const WorkArea& area = *metrics.work_area;
  // On a work area 1366 wide at scale 1, 85 % is 1161, but the floor min(1298, 1280) lifts the
  // limit to 1280. At 1920 wide and scale 1.5, the wanted 1920 is cut to 1632.
  const float width = std::min(std::round(1280.0f * s),
                               std::max(std::round(0.85f * area.width), std::min(std::round(0.95f * area.width), 1280.0f)));
  const float height = std::min(std::round(720.0f * s),
                                std::max(std::round(0.85f * area.height), std::min(std::round(0.95f * area.height), 720.0f)));
  placement.width = side(width);
  placement.height = side(height);
  placement.position = std::pair{round_i32(std::max(area.left, area.left + (area.width - width) / 2.0f)),
                                 round_i32(std::max(area.top, area.top + (area.height - height) / 2.0f))};
  return placement;
}

WindowPlacement window_size_for(std::span<const std::string> args, const std::function<ScreenMetrics()>& metrics) {
  std::optional<WindowSize> explicit_size;
  bool screenshot = false;
  bool perf = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--perf") perf = true;
    if (args[i] == "--window") {
      if (i + 1 < args.size()) {
        // An unreadable size leaves an earlier valid one standing.
        if (auto size = parse_window_size(args[i + 1])) explicit_size = size;
        // The word after "--window" is skipped as its value, so "--perf" must be looked for here
        // too; a "--screenshot" in that place does not count.
        if (args[i + 1] == "--perf") perf = true;
        ++i;
      }
    } else if (args[i] == "--screenshot") {
      screenshot = true;
    }
  }
  WindowPlacement placement;
  if (explicit_size) {
    placement.title = WINDOW_TITLE;
    placement.width = static_cast<std::uint32_t>(explicit_size->width);
    placement.height = static_cast<std::uint32_t>(explicit_size->height);
  } else if (screenshot) {
    placement.title = WINDOW_TITLE;
    placement.width = 1280;
    placement.height = 720;
  } else {
    placement = fit_default_window(metrics());
  }
  placement.perf = perf;
  return placement;
}

}  // namespace dm::client
