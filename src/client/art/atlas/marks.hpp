#pragma once
// The map's signs: creature areas, tree signs, the signs of workplaces,
// ways down, landmarks, people and resources (real pictures once the cell
// is known well enough), the pictures of creatures met, region names and
// the search highlight.
#include <cstdint>
#include <vector>

#include "client/art/atlas/grid.hpp"
#include "game/monsters.hpp"
#include "game/sketch_source.hpp"

namespace dm::client {

// The tree sign centred at (x, y); the map panel's first toggle uses it too.
void draw_map_mark(float x, float y, float size);

// One mark's sign at its screen place, by the mark's kind and how well its
// cell is known.
void draw_map_cell_pictures(const MapDraw& d, const game::SketchMarkRecord& mark, float x, float y, float size);

struct CreaturePicture {
  const game::MonsterDef* creature = nullptr;
  float x = 0;
  float y = 0;
  float size = 0;
};

// The creatures met in cell (d.cx, d.cy), side by side on its centre.
void cell_creature_pictures(const MapDraw& d, std::vector<CreaturePicture>& out);
void draw_map_creatures(const CreaturePicture& picture);

// Layer 6: hatching where creatures were met.
void draw_map_creature_areas(const MapDraw& d);
// Layer 7: tree signs and mark signs.
void draw_map_signs(const MapDraw& d);
// Layer 8: the creatures met.
void draw_map_creature_pictures(const MapDraw& d);
// Layer 9: the region's name.
void draw_map_region_name(const MapDraw& d);
// Layer 10: what the search names, ringed.
void draw_map_search(const MapDraw& d);

// Whether the search highlight shows `since` seconds after the search.
bool search_highlight_on(double since);

}  // namespace dm::client
