#pragma once
// Filling simple polygons, convex or not, in either winding, by ear clipping.
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "shapes/list.hpp"

namespace dm::client {

// Three indices into the polygon's points, in the polygon's winding.
using PolygonTriangle = std::array<std::size_t, 3>;

// Exactly n − 2 triangles for n ≥ 3 points: ears while some can be found,
// then a fan over what remains (which on a bad outline may overlap).
std::vector<PolygonTriangle> triangulate_polygon(std::span<const shapes::Point> points);

// The same into caller-owned buffers, so a warm caller allocates nothing.
void triangulate_polygon_into(std::span<const shapes::Point> points, std::vector<PolygonTriangle>& triangles,
                              std::vector<std::size_t>& remaining);

// Triangulates and draws each triangle with vertices of its own (while
// recording, as a mesh of its own).
void fill_polygon(std::span<const shapes::Point> points, const shapes::Colour& colour);

}  // namespace dm::client
