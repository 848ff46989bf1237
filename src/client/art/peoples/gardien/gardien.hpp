#pragma once
// The gardien, a giant seated figure of rough stones with glowing veins and
// crystals, and the pieces it is built of.
#include <array>
#include <cstdint>
#include <span>

#include "shapes/list.hpp"

namespace dm::client {

// A design point (dx, dy) is drawn at (x + dx·unit, y + dy·unit).
struct GardienFrame {
  float x = 0, y = 0;
  float unit = 1;
};

// The jittered outline of a stone centred on design point (cx, cy) with
// design radii rx, ry, in pixels, by increasing angle from screen-right.
std::array<shapes::Point, 9> gardien_stone_points(const GardienFrame& frame, float cx, float cy, float rx, float ry,
                                                  std::uint64_t seed);
// One shaded stone; side > 0 gives the shaded palette, otherwise the lit one.
void draw_gardien_stone(const GardienFrame& frame, float cx, float cy, float rx, float ry, std::uint64_t seed,
                        float side);
// A glowing vein through 2 to 5 design points, tapering along its length.
void draw_glow_vein(const GardienFrame& frame, std::span<const shapes::Point> points, float intensity);

// A shard's lean in radians from straight up (positive to screen-right)
// and its length in design units.
struct CrystalShard {
  float angle = 0;
  float length = 0;
};
// Three shards rising from design point (cx, cy), the shortest in front.
void draw_crystal_cluster(const GardienFrame& frame, float cx, float cy, const std::array<CrystalShard, 3>& shards);

// The seated gardien: (x, y) the ground under its seat, unit the design
// unit in pixels. The same picture at every call, only placed and scaled.
void draw_gardien(float x, float y, float unit);

}  // namespace dm::client
