#pragma once
// Draws a resource node on its tile: trees (the broadleaf, the conifer and
// the stump a felled tree leaves), rocks and shoals. Positions are fractions
// of the tile size about the tile's centre; the seed varies the picture per
// tile and the time animates it.
#include <cstdint>

#include "client/art/nodes/node_art.hpp"

namespace dm::client {

// (x, y) is the tile's centre; state 0 is a standing node, anything else a
// spent one; shake moves a living tree sideways, in pixels. A node without
// a picture draws a grey disc.
void draw_node(const NodeArt* art, float x, float y, float tile, std::uint8_t state, float time, std::uint32_t seed,
               float shake);

}  // namespace dm::client
