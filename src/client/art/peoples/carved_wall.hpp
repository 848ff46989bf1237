#pragma once
// The carved wall of the mine: a rock face three sizes wide with a tablet,
// three sigil panels and an eye whose glow breathes with the time.
#include <cstdint>
#include <span>

#include "shapes/list.hpp"

namespace dm::client {

// (x, y) the centre of its 3 × 1 box of side `size`. It reaches 1.56 size
// to either side, 1.21 size above and 0.5 size below the centre.
void draw_carved_wall(float x, float y, float size, float time);

// One point of the wall's jagged ridge: its hash value (below 1000) and the
// point in the box's frame (units of size from the top-left corner).
struct RidgePoint {
  std::uint32_t hash;
  shapes::Point point;
};
// The thirteen ridge points, left to right; the same for every wall.
std::span<const RidgePoint> carved_wall_ridge();

}  // namespace dm::client
