#pragma once
// The wardrobe gallery: people dressed in bronze and iron in the eight
// facings, walkers and workers on a small yard, with a close-up of the yard
// on a tall screen; the fight and foothills panels share its frame.
#include <optional>
#include <vector>

#include "client/art/effects/work_strikes.hpp"
#include "game/figures.hpp"
#include "game/state/sketch.hpp"

namespace dm::client {

// The yard's tile size and the close-up's (below 64: no close-up), in
// logical pixels; none when the screen has no room for 21-pixel tiles.
struct WardrobeSizes {
  float tile = 0.0f;
  float close_up = 0.0f;
};
std::optional<WardrobeSizes> wardrobe_sizes(float width, float height);

// The yard: grass, a path along the bottom row, two trees and an anvil.
game::Sketch wardrobe_sketch();

// The 26 people of the yard at time t: 16 standing, 5 walking, 5 working
// the yard's trees and anvil.
std::vector<game::Roamer> wardrobe_people(const game::Sketch& yard, float t);

// One work record per working person, numbered by list place plus 100.
std::vector<WorkStrike> wardrobe_work(const std::vector<game::Roamer>& people);

// One frame of the gallery at gallery time t.
void run_wardrobe_gallery(float t);

}  // namespace dm::client
