#pragma once
// Clipping to a vertical band x_min ≤ x ≤ x_max, so that each tile of a
// shape spread over several tiles draws only its own slice. Either bound may
// be infinite; an edge is cut only at a finite bound it crosses.
#include <cmath>
#include <optional>
#include <span>
#include <utility>

#include "shapes/list.hpp"

namespace dm::client {

// The bound of a band open on that side.
inline constexpr float BAND_INF = INFINITY;

// The part of the segment inside the band, its ends ordered by x; none when
// it lies wholly to one side.
std::optional<std::pair<shapes::Point, shapes::Point>> clip_segment_to_band(shapes::Point a, shapes::Point b,
                                                                             float x_min, float x_max);

// Every edge of the closed outline, clipped, as a line; a disc of half the
// width at each corner inside the band.
void stroke_outline_in_band(std::span<const shapes::Point> points, float x_min, float x_max, float width,
                            const shapes::Colour& colour);

// The polygon clipped to the band and filled; fewer than three points left
// fill nothing.
void fill_polygon_in_band(std::span<const shapes::Point> points, float x_min, float x_max,
                          const shapes::Colour& colour);

}  // namespace dm::client
