#pragma once
// The icons of the game's 14 skills, drawn from fixed shapes and the shared
// pictures.
#include <cstdint>

namespace dm::client {

// Centred on (x, y), `size` the side of the 56-unit design box. The kind is
// the skill's position 0..13 in the skill table; any other kind draws nothing.
void draw_skill_icon(std::uint8_t kind, float x, float y, float size);

}  // namespace dm::client
