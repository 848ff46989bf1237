#pragma once
// The round, turf-roofed Dormeur house and its door, and the force crystal.
// The house varies by its seed (turf spots, flowers, a bird) and moves only
// in its chimney smoke; the door and the crystal are still.
#include <cstdint>

#include "client/art/decor/dormeur_palettes.hpp"

namespace dm::client {

// The house over w × h tiles from (x, y); style is the number of window
// pairs (2 for a house, 1 for the cottage), each drawn only where it fits.
void draw_dormeur_house(float x, float y, float w, float h, float tile, std::uint32_t seed, float time,
                        std::uint8_t style, const DormeurPalette& palette);
// The round-topped door standing on (cx, bottom), 1.45 unit tall; lw the
// house's line width.
void draw_dormeur_door(float cx, float bottom, float unit, float lw, const DormeurPalette& palette);
// A glowing diamond centred on (x0, y0).
void draw_force_crystal(float x0, float y0, float half_width, float half_height, float glow_radius);

// The house's seeded jitter in [0, 1) for a salt.
float dormeur_jitter(std::uint32_t seed, std::uint32_t salt);

}  // namespace dm::client
