#pragma once
// The cairn: five pale stones stacked into a tower bound by glowing veins,
// with stone arms and a carved face; dying, its stones slump and scatter.
#include <array>
#include <cstdint>

#include "client/art/monsters/bodies.hpp"

namespace dm::client {

struct CairnStonePlace {
  std::uint32_t index = 0;
  float x = 0;  // frame units
  float y = 0;
};

// The body stones where the slump (limited to 0..1) and sway put them, in
// drawing order: bottom up while standing, by height once they scatter.
std::array<CairnStonePlace, 5> cairn_stone_places(float fall, float sway);

void draw_cairn(const CreatureBodyInput& input);

}  // namespace dm::client
