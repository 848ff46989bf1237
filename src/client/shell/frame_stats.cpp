/*
 * Gathers draw and submit times over a window of at least one second, then returns one line of
 * averages and worst values and starts afresh. Between reports the returned text is empty, apart
 * from the adapter line on the first call.
 */
#include "client/shell/frame_stats.hpp"

#include <cmath>

#include <fmt/format.h>

namespace dm::client {

namespace {

double milliseconds(std::chrono::nanoseconds d) {
  // A negative duration counts as zero, so it can't lower the totals.
  if (d.count() < 0) return 0;
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(d);
  const auto nanos = (d - whole).count();
  return (static_cast<double>(whole.count()) + static_cast<double>(nanos) / 1e9) * 1000.0;
}

void keep_worst(double& worst, double value) {
  if (value > worst || std::isnan(worst)) worst = value;
}

}  // namespace

std::string report_frame_statistics(FrameStats& stats, std::string_view adapter, std::string_view backend,
                                    double time_since_start, std::chrono::nanoseconds draw,
                                    std::chrono::nanoseconds submit) {
  std::string out;
  if (!stats.adapter_printed) {
    out += fmt::format("{} ({})\n", adapter, backend);
    stats.adapter_printed = true;
  }
  const double draw_ms = milliseconds(draw);
  const double submit_ms = milliseconds(submit);
  if (!stats.window_start) stats.window_start = time_since_start;
  stats.frames += 1;
  stats.draw_total_ms += draw_ms;
  keep_worst(stats.draw_worst_ms, draw_ms);
  stats.submit_total_ms += submit_ms;
  keep_worst(stats.submit_worst_ms, submit_ms);
  // A window opened at 5.0 s closes with the first frame at 6.0 s or later, and that frame is
  // counted in it.
  if (time_since_start - *stats.window_start < 1.0) return out;
  const double frames = stats.frames;
  out += fmt::format("{} frames: draw {:.2f} ms (worst {:.2f}), submit {:.2f} ms (worst {:.2f})\n", stats.frames,
                     stats.draw_total_ms / frames, stats.draw_worst_ms, stats.submit_total_ms / frames,
                     stats.submit_worst_ms);
  // Clears window_start too, so the next frame opens the new window; only adapter_printed must
  // survive.
  stats = FrameStats{.adapter_printed = true};
  return out;
}

}  // namespace dm::client
