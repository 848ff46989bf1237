#pragma once
// The town gallery: a made-up stretch of town with the decor of every town
// category, the nine wall pieces in a row and a column, the four passages
// in their four looks and ten people standing among them.
#include <string>
#include <vector>

#include "game/figures.hpp"
#include "game/state/sketch.hpp"

namespace dm::client {

// The 32 rows of 52 tiles, row 0 first.
std::vector<std::string> town_sketch_rows();
// The parsed rows with the town's decor, walls, passages and the four
// people who keep its stalls and counters.
game::Sketch town_gallery_map();
// The ten people drawn standing in the town.
std::vector<game::Roamer> town_gallery_roamers();

void run_town_gallery(float t);

}  // namespace dm::client
