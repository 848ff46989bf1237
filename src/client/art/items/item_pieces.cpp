/*
 * Supplies the pieces that several item pictures share. The two weapon functions wrap the
 * placement in an adapter that lowers each design point, then call the header's templates, so
 * every kind of frame goes through the same drawing steps. The shoe and arc functions draw nothing
 * and return placed points for the caller to use. The map is painted in layers: panels, then
 * coast, then route.
 */
#include "client/art/items/item_pieces.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/picture_parts.hpp"

namespace dm::client {
namespace {

using namespace parts;
using shapes::Colour;
using shapes::Point;

// A placement whose design points are first moved down by `shift`.
struct Shifted {
  const ArtPlacement& p;
  float shift;
  // The shift is added in design units, before placing, so it follows the placement's scale: with
  // shift 3, design y -10 is placed as -7.
  Point map(float x, float y) const { return p.map(x, y + shift); }
  Point map(Point q) const { return map(q.x, q.y); }
};

}  // namespace

void draw_weapon_grip(const ArtPlacement& placement, float shift, float w, float centre_y, float half_length) {
  draw_weapon_grip(Shifted{placement, shift}, w, centre_y, half_length);
}

void draw_blade_weapon(const ArtPlacement& placement, float shift, float w, Palette ramp, const BladeSpec& style) {
  draw_blade_weapon(Shifted{placement, shift}, w, ramp, style);
}

std::vector<Point> place_shoe_points(std::span<const Point> points, const ArtPlacement& placement, Point offset) {
  std::vector<Point> out;
  out.reserve(points.size());
  for (const Point p : points) out.push_back(placement.map(0.85f * p.x + offset.x, 0.85f * p.y + offset.y));
  return out;
}

std::vector<Point> arc_points_in_placement(float a0, float a1, unsigned n, const ArtPlacement& placement, Point centre,
                                           float rx, float ry) {
  std::vector<Point> out;
  if (n == 0) return out;  // no steps to divide the arc into
  out.reserve(std::size_t{n} + 1);
  // Both ends are included: n = 4 gives five points, the last at a1.
  for (unsigned i = 0; i <= n; ++i) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
    out.push_back(placement.map(centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)));
  }
  return out;
}

void draw_folded_map(float x, float y, float scale, unsigned n, bool coast) {
  if (n == 0) return;  // no panel to fold
  const ArtPlacement f{x, y, 1, 0, scale};
  const float panels = static_cast<float>(n);
  for (unsigned i = 0; i < n; ++i) {
    // The panels split the width from -17 to 17: for n = 4 each is 8.5 wide and the first ends at
    // -8.5.
    const float l = -17 + 34 * static_cast<float>(i) / panels, r = l + 34 / panels;
    const bool even = i % 2 == 0;
    // Even and odd panels slant opposite ways, so neighbours meet at the same height on each fold.
    const auto panel =
        even ? mapped(f, {{l, -14}, {r, -17}, {r, 13}, {l, 16}}) : mapped(f, {{l, -17}, {r, -14}, {r, 16}, {l, 13}});
    shapes::stroke_closed_polyline(panel, 2.4f * scale, INK);
    fill_polygon(panel, even ? rgb(244, 230, 196) : rgb(230, 210, 164));
  }
  const Colour route = rgb(58, 42, 28);
  if (coast) {
    fill_polygon(mapped(f, {{-16, -13}, {-6, -15}, {-8, -6}, {-15, -2}}), rgb(188, 207, 201));
    const Point a = f.map(-6, -15), b = f.map(-8, -6), c = f.map(-15, -2);
    draw_capped_line(a.x, a.y, b.x, b.y, 1.3f * scale, route);
    draw_capped_line(b.x, b.y, c.x, c.y, 1.3f * scale, route);
  }
  for (int k = 0; k < 6; ++k) {
    // The dots climb from (-11, 8) at k = 0 to (11, -2) at k = 5.
    const float fk = static_cast<float>(k);
    disc(f, -11 + 4.4f * fk, 8 - 2 * fk, 1.1f * scale, route);
  }
}

}  // namespace dm::client
