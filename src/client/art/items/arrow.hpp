#pragma once
// The one arrow of all the art: the arrow items, arrows on the floor, on the
// archery bench, in a figure's hand and in decor.
#include "client/art/pictures.hpp"

namespace dm::client {

// Along the pose's direction (fletching towards the head), centred on the
// pose; positions scale with the pose, widths with `line_scale` alone. The
// head reads slots 1 (face) and 2 (lit half). The shaft runs from −length
// to length − 4 units along the direction, the head's tip lies at length + 5.
void draw_arrow(const ArtPlacement& pose, float line_scale, Palette head, float length);

}  // namespace dm::client
