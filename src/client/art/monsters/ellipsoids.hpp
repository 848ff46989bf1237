#pragma once
// Posed ellipsoids drawn as lit, outlined blobs: samples of the surface with
// their normals, the hull of a point set, and the shaded drawing.
#include <array>
#include <cstdint>
#include <vector>

#include "shapes/list.hpp"

namespace dm::client {

// Model space: x right, y towards the viewer, z up. A surface point is the
// unit sphere scaled by the radii and moved to the centre, then turned about
// the pivot: by pitch about x, then by roll about y.
struct Ellipsoid {
  float centre_x = 0, centre_y = 0, centre_z = 0;
  float radius_x = 0, radius_y = 0, radius_z = 0;
  float pivot_x = 0, pivot_y = 0, pivot_z = 0;
  float roll = 0;
  float pitch = 0;
};

// (X, Y, Z) lands at (anchor x + scale (c X − s Y),
// anchor y + scale (0.55 (s X + c Y) − Z)): depth foreshortened, height up.
struct EllipsoidView {
  float anchor_x = 0, anchor_y = 0;
  float c = 1, s = 0;  // the creature's turn about the vertical
  float scale = 1;
};

// A projected surface point and its unit normal in view space (right,
// depth, up); a normal that cannot be made unit is zero.
struct EllipsoidSample {
  float x = 0, y = 0;
  float right = 0, depth = 0, up = 0;
};

// Shadow tone, base, light, specular.
using EllipsoidColours = std::array<shapes::Colour, 4>;

// The top pole, then `rings` rings of `segments` samples down to the bottom
// pole, or to the equator when `half` is non-zero: 1 + rings × segments.
std::vector<EllipsoidSample> ellipsoid_samples(const Ellipsoid& ellipsoid, const EllipsoidView& view,
                                               std::uint8_t half, std::uint32_t rings, std::uint32_t segments);

// The convex hull by monotone chains, without collinear or repeated points;
// fewer than three points come back unchanged.
std::vector<shapes::Point> convex_hull(std::vector<shapes::Point> points);

// Base, shadow patch, light patch, specular spot and outline, lit from the
// upper left.
void draw_shaded_ellipsoid(const EllipsoidView& view, const Ellipsoid& ellipsoid, const EllipsoidColours& colours,
                           std::uint8_t half);

}  // namespace dm::client
