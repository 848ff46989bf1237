#pragma once
// The pieces passages between levels are drawn from: the padlock (also on
// the skill sheet's locked rows), the ladder with its fading rails, and a
// staircase's side posts. Each draws at once; y grows down the screen.
#include <array>
#include <cstdint>

namespace dm::client {

// Where one passage stands: the centre of its tile on screen and its size.
struct PassagePlace {
  float x = 0.0f;
  float y = 0.0f;
  float s = 48.0f;           // tile size in pixels
  float line_width = 1.4f;   // max(1.4 s / 48, 0.8)
  float k = 1.0f;            // s / 48, the scale of line widths
  std::uint8_t rotation = 0;  // quarter turns
};

PassagePlace passage_place(float x, float y, float s, std::uint8_t rotation);

// A padlock centred on x; its body spans y - 1.6u .. y + 8u, u = size / 16.
void draw_padlock(float x, float y, float size);

// A ladder standing on the tile and rising 1.5 tiles, with the hole at its
// top unless `no_opening` is set.
void draw_ladder(const PassagePlace& place, bool no_opening);

// One rail's x offsets at the foot and the top, in tiles.
struct RailOffsets {
  float foot = 0.0f;
  float top = 0.0f;
};

void draw_ladder_rails(const std::array<RailOffsets, 2>& rails, float x, float s, float k, float y0, float y1);

// The two side posts of a staircase, outlined `width` wide.
void draw_stair_sides(const PassagePlace& place, float width);

}  // namespace dm::client
