#pragma once
// A grey standing stone with a carved sigil, seeded lichen and grass at its
// foot: the mine's wayside sigil and a decor piece of the foothills.
#include <cstdint>

namespace dm::client {

// A design point (a, b) is drawn at (x + a·s, y + b·s); the stone spans a
// from 0.2 to 0.8 and b from -0.5 to 0.9. Only the lichen follows the seed.
void draw_sigil_stone(float x, float y, float s, std::uint32_t seed);

}  // namespace dm::client
