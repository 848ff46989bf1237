/*
 * Paints the built tiles and walls of the cell at (d.cx, d.cy), which must be present in d.cells,
 * as three separate passes over the same MapDraw. The passes share the tile tests of the map grid,
 * so fills and outlines agree on which tiles count as built. Zoom and the level the cell is known
 * at decide what is drawn beyond the fills.
 */
#include "client/art/atlas/built.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "client/art/atlas/ground.hpp"
#include "shapes/per_thread.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

const Colour BUILDING{0.7865098f, 0.7065098f, 0.56533337f, 1.0f};
const Colour ROOF{0.57686275f, 0.50333333f, 0.39450982f, 1.0f};

struct BuiltScratch {
  std::vector<BuiltTile> tiles;
};

// The list belongs to the thread and is refilled by the next call, so a caller must be done with
// it by then.
std::vector<BuiltTile>& cell_built_tiles(const MapDraw& d) {
  std::vector<BuiltTile>& tiles = shapes::PerThread<BuiltScratch>::get().tiles;
  built_tiles(d, *d.cells.at(d.cx, d.cy), tiles);
  return tiles;
}

Point corner(const BuiltTile& t, float dx, float dy) {
  return {static_cast<float>(t.x) + dx, static_cast<float>(t.y) + dy};
}

}  // namespace

void draw_map_buildings(const MapDraw& d) {
  const MapCell& cell = *d.cells.at(d.cx, d.cy);
  const bool roofs = d.viewport.zoom >= 2.5f && known_at(&cell, 99);
  for (const BuiltTile& t : cell_built_tiles(d)) {
    fill_map_quad(map_point(d, corner(t, 0, 0)), map_point(d, corner(t, 1, 0)), map_point(d, corner(t, 1, 1)),
                  map_point(d, corner(t, 0, 1)), BUILDING);
    pass_map_pieces();
    if (!roofs) continue;
    const std::array<Point, 3> roof{map_point(d, corner(t, 0, 1)), map_point(d, corner(t, 0.5f, 0.5f)),
                                    map_point(d, corner(t, 1, 0))};
    shapes::stroke_polyline(roof, 0.45f, ROOF);
  }
}

void draw_map_building_outlines(const MapDraw& d) {
  const MapCell& cell = *d.cells.at(d.cx, d.cy);
  if (d.viewport.zoom < 2.5f || !known_at(&cell, 10)) return;
  // Zoom 2.5 gives 0.55, raised to 1; zoom 10 gives 2.2; from about 11.8 on it stays 2.6.
  const float b = std::min(std::max(0.22f * d.viewport.zoom, 1.0f), 2.6f);
  for (const BuiltTile& t : cell_built_tiles(d)) {
    // The neighbour may lie in the next cell, so a building across a cell border gets no line
    // there.
    if (!tile_is_built(d, t.x, t.y - 1)) draw_map_edge(d, corner(t, 0, 0), corner(t, 1, 0), b, MAP_INK);
    if (!tile_is_built(d, t.x + 1, t.y)) draw_map_edge(d, corner(t, 1, 0), corner(t, 1, 1), b, MAP_INK);
    if (!tile_is_built(d, t.x, t.y + 1)) draw_map_edge(d, corner(t, 0, 1), corner(t, 1, 1), b, MAP_INK);
    if (!tile_is_built(d, t.x - 1, t.y)) draw_map_edge(d, corner(t, 0, 0), corner(t, 0, 1), b, MAP_INK);
    pass_map_pieces();
  }
}

void draw_map_walls(const MapDraw& d) {
  const MapCell& cell = *d.cells.at(d.cx, d.cy);
  if (d.viewport.zoom < 2.5f || !known_at(&cell, 25)) return;
  const float w = std::min(std::max(0.28f * d.viewport.zoom, 1.2f), 3.2f);
  for (const game::SketchWall& wall : cell.detail->walls) {
    const BuiltTile t{cell.cx * 16 + game::cell_tile_x(wall.tile), cell.cy * 16 + game::cell_tile_y(wall.tile)};
    if (map_coverage(d, t.x, t.y) < 0.5f) continue;
    // A wall piece lies on its tile's low-y or low-x side, never on the other two.
    draw_map_edge(d, corner(t, 0, 0), wall.along_x ? corner(t, 1, 0) : corner(t, 0, 1), w, MAP_INK);
  }
}

}  // namespace dm::client
