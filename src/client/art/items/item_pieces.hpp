#pragma once
// Pieces several item pictures are built from: a bladed weapon with its
// wrapped grip, the placed points of a pair of shoes and of an arc, and a
// folded map. The weapon pieces move every design point by (0, shift)
// before placing it; their widths and radii are multiples of `w` pixels.
#include <span>
#include <vector>

#include "client/art/items/blades.hpp"
#include "client/art/pictures.hpp"

namespace dm::client {

// Blade, lit half, ridge, outline, fuller, grip, guard and balls; the
// ramp's four entries from shadow to highlight.
void draw_blade_weapon(const ArtPlacement& placement, float shift, float w, Palette ramp, const BladeSpec& style);

// A leather grip of `half_length` about design y `centre_y`, wrapped every
// 2.4 units.
void draw_weapon_grip(const ArtPlacement& placement, float shift, float w, float centre_y, float half_length);

// One point per input: origin + unit × R × (0.85 × p + offset).
std::vector<shapes::Point> place_shoe_points(std::span<const shapes::Point> points, const ArtPlacement& placement,
                                             shapes::Point offset);

// The n + 1 points centre + (rx cos a, ry sin a) for a from a0 to a1,
// placed; none for n = 0.
std::vector<shapes::Point> arc_points_in_placement(float a0, float a1, unsigned n, const ArtPlacement& placement,
                                                   shapes::Point centre, float rx, float ry);

// A map folded into n upright panels across 34 units, a coast patch when
// `coast` is set and a dotted route; n = 0 draws nothing.
void draw_folded_map(float x, float y, float scale, unsigned n, bool coast);

}  // namespace dm::client
