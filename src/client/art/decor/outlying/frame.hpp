#pragma once
// What every outlying decor drawer shares: the footprint in tiles as
// floats, the seeds taken from a piece's tile, the usual ink width, and the
// five recipes its pieces are built from. The light of the recipes always
// comes from the upper left of the screen, whatever way a piece is turned.
#include <cstdint>
#include <span>

#include "client/art/pictures.hpp"
#include "game/state/map.hpp"
#include "game/state/shape.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// Tiles across and down after the rotation (odd quarter turns swap them).
struct OutlyingExtent {
  float w = 0;
  float h = 0;
};
OutlyingExtent outlying_extent(const game::Shape& shape, std::uint8_t rotation);

// (13 × x) XOR (7 × y), wrapping.
std::uint32_t harbour_seed(const game::Tile& tile);
// (7 × x) XOR (13 × y), wrapping.
std::uint32_t foothills_seed(const game::Tile& tile);

// max(c × tile, floor): the outline width of most pieces, in pixels.
float ink_width(float tile, float c = 0.028f, float floor = 0.9f);

// A round-ended bar in ink grown by iw each side, the bar, and a thin lit
// stripe up and to the left of its middle.
void stick(shapes::Point p1, shapes::Point p2, float width, const shapes::Colour& main, const shapes::Colour& lit,
           float iw);
// An inked rectangle with its left 35 % in the lit colour.
void panel(float left, float top, float right, float bottom, const shapes::Colour& main, const shapes::Colour& lit,
           float iw);
// An inked ellipse with a highlight towards its upper left.
void lit_oval(shapes::Point centre, float rx, float ry, const shapes::Colour& main, const shapes::Colour& lit,
              float iw);
// The polygon stroked 2 iw wide in ink, then filled.
void inked_polygon(std::span<const shapes::Point> points, const shapes::Colour& colour, float iw);
// A disc on an ink disc iw larger.
void inked_disc(shapes::Point centre, float r, const shapes::Colour& colour, float iw);

}  // namespace dm::client
