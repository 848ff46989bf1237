/*
 * Draws the item placeholder at the placement's position and scale for each shared item piece. The
 * two functions that return points also give back a list of the size their arguments imply, with
 * every point on the placement's origin, so a caller can still walk or index it.
 */
#include "client/art/items/shared_pieces_pending.hpp"

#include "client/art/items/item_art.hpp"

namespace dm::client {

void draw_blade_weapon(const ArtPlacement& placement, float, float, Palette, const BladeSpec&) {
  draw_item_placeholder(placement.x, placement.y, placement.scale);
}
void draw_weapon_grip(const ArtPlacement& placement, float, float, float, float) {
  draw_item_placeholder(placement.x, placement.y, placement.scale);
}
std::vector<shapes::Point> place_shoe_points(std::span<const shapes::Point> points, const ArtPlacement& placement,
                                             shapes::Point) {
  draw_item_placeholder(placement.x, placement.y, placement.scale);
  return std::vector<shapes::Point>(points.size(), {placement.x, placement.y});
}
std::vector<shapes::Point> arc_points_in_placement(float, float, unsigned n, const ArtPlacement& placement,
                                                   shapes::Point, float, float) {
  draw_item_placeholder(placement.x, placement.y, placement.scale);
  // With n = 4 this gives five points, one more than the steps; n = 0 gives none.
  return std::vector<shapes::Point>(n == 0 ? 0 : n + 1, {placement.x, placement.y});
}
void draw_folded_map(float x, float y, float scale, unsigned, bool) { draw_item_placeholder(x, y, scale); }

}  // namespace dm::client
