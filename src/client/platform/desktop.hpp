#pragma once
// What the desktop tells about itself, and the pointer's shape.
#include <SDL.h>

#include <cstdint>

#include "client/shell/window_size.hpp"

namespace dm::client {

// The primary display's usable area and its scale (horizontal DPI / 96,
// at least 1); computed once and kept. Needs SDL's video started.
const ScreenMetrics& screen_metrics();

// Shows the system's arrow (0), four-way move (1) or pointing hand (2).
void set_cursor_shape(std::uint8_t shape);

}  // namespace dm::client
