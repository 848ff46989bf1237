#pragma once
// The frame the status bar, the log and the side panels share.
#include "shapes/list.hpp"

namespace dm::client {

void draw_side_frame(const shapes::Rect& rect);

}  // namespace dm::client
