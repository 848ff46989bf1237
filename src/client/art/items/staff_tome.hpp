#pragma once
// The magic staff and the book. The book is also held in a figure's off
// hand, so it takes a directed placement.
#include <cstdint>

#include "client/art/pictures.hpp"

namespace dm::client {

// Centred on (x, y) in design units of `scale` pixels.
void draw_item_staff(float x, float y, float scale, Palette wood, Palette gem);

// The book along the pose's direction; positions scale with the pose,
// widths with `line_scale`. kind 0 primer (stitched, small gem), otherwise
// a tome (studs, ring, larger gem).
void draw_item_tome(const ArtPlacement& pose, float line_scale, Palette cover, Palette gem, std::uint8_t kind);

}  // namespace dm::client
