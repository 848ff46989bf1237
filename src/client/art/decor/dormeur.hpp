#pragma once
// The Dormeur category: houses and the cottage from the house drawer, the
// sleeping Dormeur in its nest composed from figure pieces, and the force
// crystal on its stone.
#include <cstdint>

#include "client/art/decor/classify.hpp"
#include "client/art/decor/dormeur_palettes.hpp"
#include "client/art/decor/outlying/dormeur_house.hpp"
#include "client/art/peoples/dormeur.hpp"
#include "client/art/peoples/sleep.hpp"
#include "game/state/map.hpp"

namespace dm::client {

// (31 × x) XOR (17 × y) of the piece's tile, wrapping.
std::uint32_t dormeur_seed(const game::Tile& tile);
// The cottage's palette: ochre, rose and stone by the seed's residue mod 3.
const DormeurPalette& dormeur_cottage_palette(std::uint32_t seed);
// One Dormeur piece over `footprint` from the tile corner (x, y).
void draw_dormeur_decor(DecorKind kind, float x, float y, float tile, float time, DecorFootprint footprint,
                        std::uint32_t seed);

}  // namespace dm::client
