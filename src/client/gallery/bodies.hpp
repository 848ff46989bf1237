#pragma once
// The bodies gallery: every multi-part monster in the eight facings, each
// centred in a cell of its own, with four posed extras, the tiles the
// bodies cover, a giant banker beside a client and rings round the extras.
#include <vector>

#include "game/engine/body.hpp"
#include "game/figures.hpp"
#include "game/monsters.hpp"
#include "game/state/sketch.hpp"

namespace dm::client {

// A monster and where its body lies.
struct GalleryBody {
  const game::MonsterDef* monster = nullptr;
  game::BodyState placement;
};

// The gallery's map: 106 x 56 tiles of grass.
game::Sketch bodies_sketch();

// The 40 group bodies (five monsters, facings 0 to 7), then the 4 extras.
std::vector<GalleryBody> gallery_bodies();

// One creature per gallery body at time t, its links placed on their tiles.
std::vector<game::SceneCreature> animate_gallery_bodies(float t);

// The tiles each body covers, body by body in its footprint's order; where
// footprints overlap a tile comes more than once.
std::vector<game::Tile> gallery_body_tiles(const std::vector<GalleryBody>& bodies);

void run_bodies_gallery(float t);

}  // namespace dm::client
