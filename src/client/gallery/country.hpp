#pragma once
// The country gallery: every kind of outlying decor on one map of the lands
// outside the town (harbour, Dormeur houses, curio shop, study, farm,
// foothills with the mine, wallow), with the Dormeurs and a few workers.
#include <string>
#include <vector>

#include "client/art/world/scene.hpp"
#include "game/figures.hpp"
#include "game/state/sketch.hpp"

namespace dm::client {

// The 42 rows of 80 tiles, row 0 first.
std::vector<std::string> country_sketch_rows();
// The parsed rows with the country's decor, walls and seven people.
game::Sketch country_gallery_map();
// The seven people of the map's list, then the four named workers.
std::vector<game::Roamer> country_gallery_roamers();
// What the gallery's world scene draws at time t: the map's pieces, the
// people and the Surveyor's paperwork.
SceneContents country_gallery_scene(float t);

void run_country_gallery(float t);

}  // namespace dm::client
