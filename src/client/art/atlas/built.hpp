#pragma once
// What people built, as the map shows it: buildings, their ink outlines and
// roof lines, and walls.
#include "client/art/atlas/grid.hpp"

namespace dm::client {

// Layer 2: building fills and, at a master's hand, roof lines.
void draw_map_buildings(const MapDraw& d);
// Layer 3: each building side that faces no building.
void draw_map_building_outlines(const MapDraw& d);
// Layer 4: the wall pieces.
void draw_map_walls(const MapDraw& d);

}  // namespace dm::client
