#pragma once
// Colours and strokes that more than one of the special people share.
#include "client/art/draw.hpp"
#include "client/art/pictures.hpp"
#include "shapes/list.hpp"

namespace dm::client::peoples {

inline const shapes::Colour GROUND_SHADOW{0, 0, 0, 0.28f};
inline const shapes::Colour LICHEN_ORANGE = rgb(192, 112, 58);
inline const shapes::Colour SASH = rgb(122, 43, 48);

// A round-capped line from a to b.
inline void capped(shapes::Point a, shapes::Point b, float width, const shapes::Colour& colour) {
  draw_capped_line(a.x, a.y, b.x, b.y, width, colour);
}

}  // namespace dm::client::peoples
