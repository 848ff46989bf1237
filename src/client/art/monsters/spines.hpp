#pragma once
// Long bodies drawn along a spine: a banded spine with its side lines, the
// places where a spine folds back, filled spans of a spine, and the turned
// ellipse for oval details on them.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "shapes/list.hpp"

namespace dm::client {

// The two side lines of a filled spine, of equal length.
struct SpineBand {
  std::vector<shapes::Point> left;
  std::vector<shapes::Point> right;
};

// A spine with a unit normal and a width at every point.
struct SpineWithWidths {
  std::span<const shapes::Point> points;
  std::span<const shapes::Point> normals;
  std::span<const float> widths;
};

// The unit vector of v, or zero when its length has no finite positive inverse.
shapes::Point unit_or_zero(shapes::Point v);

// Offsets the first nine points (at most; fewer when there are fewer widths)
// by half their width along the spine's normal and fills the band between.
// The direction at each point still looks at the points beyond.
SpineBand fill_spine_band(std::span<const shapes::Point> points, std::span<const float> widths,
                          const shapes::Colour& colour);
// The same into room of nine points a side, kept by the caller, so that a
// frame's many links make nothing on the heap; returns the points a side.
std::size_t fill_spine_band_into(std::span<const shapes::Point> points, std::span<const float> widths,
                                 const shapes::Colour& colour, std::span<shapes::Point, 9> left,
                                 std::span<shapes::Point, 9> right);

// 24 points of the ellipse about (cx, cy), every 15 degrees, its rx axis
// turned by `angle` from the screen's x.
std::array<shapes::Point, 24> rotated_ellipse_points(float cx, float cy, float rx, float ry, float angle);

// The same ellipse filled from its centre and outlined.
void draw_rotated_ellipse(float cx, float cy, float rx, float ry, float angle, const shapes::Colour& fill,
                          float unit);

// Walks a spine for the indices where it turns back by more than about
// 101.5 degrees: incoming directions from `incoming`, outgoing ones from
// `outgoing` (whose last index is `last`), indices next .. end − 1.
struct SharpTurnWalk {
  std::span<const shapes::Point> incoming;
  std::span<const shapes::Point> outgoing;
  std::size_t last = 0;
  std::size_t next = 1;
  std::size_t end = 0;
};

// The walk over one spine: from index 1 to its last index.
SharpTurnWalk sharp_turns_of(std::span<const shapes::Point> spine);

// The next index where the spine turns back, or nothing at the end.
std::optional<std::size_t> next_sharp_turn(SharpTurnWalk& walk);

// Fills the spine's span first..last (inclusive), each width grown by
// `extra`, its ends pushed out by `extension` along the spine. Nothing
// unless first < last and last lies inside all three lists.
void fill_band_span(const SpineWithWidths& spine, std::size_t first, std::size_t last, float extra,
                    float extension, const shapes::Colour& colour);

}  // namespace dm::client
