#pragma once
// The three strokes in a panel's corner it is resized by: the map panel and
// the conversations panel draw it.
#include "shapes/list.hpp"

namespace dm::client {

void draw_grip(const shapes::Rect& grip);

}  // namespace dm::client
