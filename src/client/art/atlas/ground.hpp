#pragma once
// The map's land: ground fills, coasts and the guessed ways on past the
// edge of the known map, and the hand-drawn edges they are drawn with.
#include "client/art/atlas/grid.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// A line from a to b (tiles) through its wobbled midpoint; from 1.5 wide,
// with round ends.
void draw_map_edge(const MapDraw& d, shapes::Point a, shapes::Point b, float width, const shapes::Colour& colour);
// Dashes of 0.45 tiles with gaps of 0.3 from a to b, 1 wide.
void draw_dotted_map_line(const MapDraw& d, shapes::Point a, shapes::Point b, const shapes::Colour& colour);

// Layer 0: the ground fills and the flagstones.
void draw_map_ground(const MapDraw& d);
// Layer 1: coasts and, well known, their ripples.
void draw_map_coasts(const MapDraw& d);
// Layer 5: roads and shores guessed on past the known map.
void draw_map_guesses(const MapDraw& d);

}  // namespace dm::client
