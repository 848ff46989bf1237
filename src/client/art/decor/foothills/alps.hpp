#pragma once
// The foothills' pieces: the mine works (headframe, rails, ore cart,
// wheelbarrow, spoil heap, barred gallery), the prospectors' camp (tent,
// assay counter, claim stake, drystone hut), and the rocks and alpine
// pieces (boulders, cairn, salt lick, raptor crag, scree, flowers, larch,
// sigil stone).
#include <array>
#include <cstdint>
#include <vector>

#include "client/art/decor/classify.hpp"
#include "game/state/sector/codec.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// Kinds 0..18 of the foothills; any other kind draws nothing. Only the
// rails and the scree follow the rotation.
void draw_foothills_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time);

// Shadow, body and lit colours of a boulder.
using BoulderPalette = std::array<shapes::Colour, 3>;

// A seeded boulder about (cx, cy) with radii in pixels, lit from the upper
// left; gives its nine outline points.
std::vector<shapes::Point> draw_boulder(float cx, float cy, float rx, float ry, const BoulderPalette& palette,
                                        std::uint32_t seed, float tile);

}  // namespace dm::client
