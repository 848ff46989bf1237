#pragma once
// The forge yard: ore heaps, the bellows, a coal heap with its shovel, a
// quench trough, a grindstone, a weapon stand and a box of ingots. The
// bellows and grindstone face the other way only at rotation 2.
#include <cstdint>

#include "client/art/decor/classify.hpp"
#include "client/art/pictures.hpp"
#include "game/state/sector/codec.hpp"

namespace dm::client {

void draw_forge_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time);

// Six rocks flecked with the ramp's entries 1 and 2; the heaps pass their
// tile's x as the seed, so a column of heaps looks alike.
void draw_ore_heap(std::uint32_t seed, float x, float y, float tile, const ColourRamp& ramp);

}  // namespace dm::client
