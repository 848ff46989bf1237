#pragma once
// The town square's paving: stone fans in staggered rows, built once per
// footprint and thread in tile units and replayed at any size and place.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "shapes/list.hpp"

namespace dm::client {

// One stone of a fan, about the fan's centre.
struct FanStone {
  std::array<shapes::Point, 6> corners;  // inner start, middle, end, outer end, middle, start
  shapes::Point centre;
  std::int32_t ring = 0;  // 0..3 from the outside, −1 the keystone
  std::uint32_t index = 0;
};

// A stone laid in the footprint, in tiles from its top-left corner.
struct PavingStone {
  std::array<shapes::Point, 6> corners;
  shapes::Colour colour;
  shapes::Point centre;
  shapes::Point fan;
  std::int32_t ring = 0;
};

std::vector<FanStone> fan_stone_template();
// The stones that stay visible, fan by fan in laying order.
std::vector<PavingStone> lay_paving_stones(std::uint16_t w, std::uint16_t h);
// A fan's 24 grout rim points, those past the square's edge pulled onto it.
std::array<shapes::Point, 24> grout_rim(shapes::Point fan, shapes::Point centre);
std::vector<shapes::ShapeMesh> build_square_paving(std::uint16_t w, std::uint16_t h);
// This thread's cached paving for the footprint, built on the first call.
std::span<const shapes::ShapeMesh> paving_meshes(std::uint16_t w, std::uint16_t h);
// Replays the paving scaled by tile and moved to (x, y).
void draw_square_paving(std::uint16_t w, std::uint16_t h, float x, float y, float tile);

}  // namespace dm::client
