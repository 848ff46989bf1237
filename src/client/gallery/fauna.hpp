#pragma once
// The fauna gallery: the six wallow creatures in the eight facings,
// standing and walking, a fight row striking at an armoured person while
// four others are hit, and a row fading out.
#include <vector>

#include "client/art/effects/impacts.hpp"
#include "client/art/effects/missiles.hpp"
#include "game/figures.hpp"
#include "game/state/sketch.hpp"

namespace dm::client {

// The gallery's map: 28 x 16 tiles of grass.
game::Sketch fauna_sketch();

// The fight row, six creatures about to strike.
std::vector<game::SceneCreature> fauna_gallery_creatures();

// Every creature of the frame at time t: the walking grid, the fight row,
// the fading row.
std::vector<game::SceneCreature> fauna_creatures(float t);
std::vector<game::Roamer> fauna_people();
std::vector<Missile> fauna_strikes();
std::vector<Impact> fauna_hits();

void run_fauna_gallery(float t);

}  // namespace dm::client
