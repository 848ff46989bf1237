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
// then a fan over what remains (which on a bad outline may overlap). A
// polygon of five or more corners that exact tests show strictly convex is
// fanned about its last corner without the search.
std::vector<PolygonTriangle> triangulate_polygon(std::span<const shapes::Point> points);

// The same into caller-owned buffers, so a warm caller allocates nothing.
void triangulate_polygon_into(std::span<const shapes::Point> points, std::vector<PolygonTriangle>& triangles,
                              std::vector<std::size_t>& remaining);

// Triangulates and draws each triangle with vertices of its own (while
// recording, as a mesh of its own).
void fill_polygon(std::span<const shapes::Point> points, const shapes::Colour& colour);

// The same for an outline drawn round `centre`, such as a lobed blob: where
// exact tests show that the centre sees every edge, turning about it the
// outline's way and once round, the polygon is clipped in linear time into
// other triangles of the same region; otherwise as triangulate_polygon_into.
void triangulate_polygon_about_into(std::span<const shapes::Point> points, shapes::Point centre,
                                    std::vector<PolygonTriangle>& triangles, std::vector<std::size_t>& remaining);
void fill_polygon_about(std::span<const shapes::Point> points, shapes::Point centre, const shapes::Colour& colour);

// The mean of the corners (the origin for none): a centre to try for a
// rounded outline drawn without one.
shapes::Point corner_mean(std::span<const shapes::Point> points);

}  // namespace dm::client
