#pragma once
// The harbour: four moored boats, a boat's frame on its stocks and the
// quay's furniture. Boats are drawn in a frame along their length, turned
// with the piece; the quay pieces stand at fixed offsets from the corner.
#include <cstdint>

#include "client/art/decor/classify.hpp"
#include "game/state/sector/codec.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// A boat's placement: a frame point (u, v) is origin + u axis + v normal.
struct BoatFrame {
  shapes::Point origin;  // the footprint's centre
  shapes::Point axis;    // unit, towards the bow
  shapes::Point normal;  // the axis turned a quarter to the right on screen
  float length = 0;
  float beam = 0;

  shapes::Point at(float u, float v) const {
    return {origin.x + u * axis.x + v * normal.x, origin.y + u * axis.y + v * normal.y};
  }
};

// Along the footprint's longer side (x on a tie); `turned` points the bow
// the other way.
BoatFrame boat_frame(float x, float y, float w_px, float h_px, bool turned);

void draw_harbour_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time);
// A hull with its water shadow, gunwale in the trim colour and hold; the
// fullness exponent rounds the bow.
void draw_boat_hull(const BoatFrame& frame, float fullness, const shapes::Colour& trim, float tile);
// Five ropes from the mast foot at (mast × length, 0).
void draw_boat_rig(const BoatFrame& frame, float mast, float tile);

}  // namespace dm::client
