/*
 * Asks SDL once for the first display's usable area and scale, and makes each system cursor at its
 * first use; both are kept in function statics.
 */
#include "client/platform/desktop.hpp"

#include <array>
#include <mutex>

namespace dm::client {

namespace {

ScreenMetrics ask_screen_metrics() {
  ScreenMetrics metrics;
  SDL_Rect area{};
  if (SDL_GetDisplayUsableBounds(0, &area) == 0 && area.w > 0 && area.h > 0)
    metrics.work_area = WorkArea{float(area.x), float(area.y), float(area.w), float(area.h)};
  float hdpi = 0;
  // Only a scale above 1 replaces the default: 144 DPI gives 1.5, while 72 would give 0.75 and is
  // dropped.
  if (SDL_GetDisplayDPI(0, nullptr, &hdpi, nullptr) == 0 && hdpi > 0 && hdpi / 96.0f > 1.0f)
    metrics.scale = hdpi / 96.0f;
  return metrics;
}

}  // namespace

const ScreenMetrics& screen_metrics() {
  static std::once_flag once;
  static ScreenMetrics metrics;
  std::call_once(once, [] { metrics = ask_screen_metrics(); });
  return metrics;
}

void set_cursor_shape(std::uint8_t shape) {
  static std::array<SDL_Cursor*, 3> cursors{};
  static constexpr std::array<SDL_SystemCursor, 3> kinds{SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_SIZEALL,
                                                         SDL_SYSTEM_CURSOR_HAND};
  if (shape >= cursors.size()) return;
  // A cursor SDL could not create stays null, so the next call tries again.
  if (!cursors[shape]) cursors[shape] = SDL_CreateSystemCursor(kinds[shape]);
  if (cursors[shape]) SDL_SetCursor(cursors[shape]);
}

}  // namespace dm::client
