#pragma once
// The scree badger's pieces: a clawed leg and the zigzag edge its plated
// body outline is built from.
#include <cstdint>
#include <vector>

#include "client/art/monsters/kit.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The badger's walk and the frame it faces in.
struct BadgerFrame {
  std::uint32_t moving = 0;
  float walk_phase = 0;
  FacingFrame frame;
};

struct LegJoints {
  float hip_x = 0;
  float hip_y = 0;
  float knee_x = 0;
  float knee_y = 0;
  float paw_x = 0;
  float paw_y = 0;
};

// A two-part leg with a paw pad and four claws; the far leg is darker.
void draw_clawed_leg(const BadgerFrame& badger, const LegJoints& leg, std::uint8_t far_side);

// 15 screen points along the curve P0, P1, P2 whose odd points stand off it
// by `side` (teeth above for negative values) and back against the facing.
std::vector<shapes::Point> jagged_curve_points(const BadgerFrame& badger, float p0x, float p0y, float p1x, float p1y,
                                               float p2x, float p2y, float side);

}  // namespace dm::client
