#pragma once
// The pieces station pictures share: light and shade on the furnace dome,
// the furnace mouth, fire, smoke, a ring of stones and a wooden bench top.
// Sizes are pixels, time seconds, the strike flash 0 at rest rising to 1.
#include <array>

#include "shapes/list.hpp"

namespace dm::client {

// Dark, middle and light.
using BenchPalette = std::array<shapes::Colour, 3>;

inline constexpr BenchPalette BENCH_BROWN{shapes::Colour{0.431f, 0.298f, 0.165f, 1}, {0.659f, 0.502f, 0.306f, 1},
                                          {0.769f, 0.604f, 0.392f, 1}};
inline constexpr BenchPalette BENCH_DARK_BROWN{shapes::Colour{0.227f, 0.149f, 0.086f, 1},
                                               {0.369f, 0.255f, 0.157f, 1}, {0.467f, 0.333f, 0.227f, 1}};

// Over a dome the caller has drawn, centred at (cx, dome_y) with radii rx, ry.
void draw_furnace_body(float cx, float cy, float base_y, float dome_y, float rx, float ry, float tile);
void draw_furnace_mouth(float cx, float top_y, float base_y, float tile, float time, float flash);
// Three flames standing on (cx, base_y), `width` across and up to `height` tall.
void draw_station_fire(float cx, float base_y, float width, float height, float time, float flash);
// Four puffs rising from (cx, cy) in units of `size`.
void draw_station_smoke(float cx, float cy, float size, float time);
// The back or the front half of the ten stones round a fire.
void draw_stone_ring(float cx, float cy, float tile, bool back);
// A table top over `top`; `along_x` when its planks run left to right.
void draw_bench_top(const shapes::Rect& top, float cx, float cy, float tile, bool along_x,
                    const BenchPalette& palette);

// The height factor of flame i (0..2): it breathes with time and rises
// with the flash, held to 0.2 .. 1.5.
float flame_scale(float time, int i, float flash);

}  // namespace dm::client
