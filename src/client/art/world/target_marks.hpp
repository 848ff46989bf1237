#pragma once
// The marks under what the player has targeted: a soft ground ellipse with a
// dashed gold ring turning along it, or, for a creature of linked parts, one
// outline round the union of all its parts.
#include <cstddef>
#include <span>
#include <vector>

#include "client/art/world/contour.hpp"
#include "client/art/world/scene.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The ground ellipse of a body: centre offset and radii in tiles.
GroundEllipse target_ellipse(const TargetBody& body);
// One ellipse per shown link of a linked body (at most the link positions
// it holds, its count and its definition's links); any other body gives its
// one ground ellipse. A linked body without links gives none.
std::vector<GroundEllipse> target_part_ellipses(const TargetBody& body);

// The dashes of the ring on a screen ellipse between two angles (radians;
// y down, so pi..2pi is the half behind the body). s is tile size / 48.
void draw_target_ring(float cx, float cy, float rx, float ry, float s, float clock, float start, float end);
// The ring's phase in [0, 1): one dash slot every 1/1.2 s.
float target_ring_phase(float clock);

// Samples of a distance field, row by row; a point's place in tiles is
// origin + 0.25 (col, row).
struct DistanceGrid {
  shapes::Point origin;
  std::size_t nx = 0;
  std::size_t ny = 0;
  std::vector<float> values;
};

// The closed zero lines of the field (inside below 0), each turning the
// same way and without its closing point.
std::vector<std::vector<shapes::Point>> contour_chains(const DistanceGrid& grid);
// The field round a linked body's part ellipses and the links it pairs,
// sampled four times a tile with half a tile of margin; empty for other bodies.
DistanceGrid body_distance_grid(const TargetBody& body);
// The outline of a linked body, in tiles from its centre.
std::vector<std::vector<shapes::Point>> target_outline_chains(const TargetBody& body);

// The ground ellipses and back halves of the rings, and the back pieces of
// the outlines of linked bodies; the draw list adds the front halves.
void draw_target_marks(std::span<const SceneTarget> targets, const SceneView& view, float clock);

// The front dashes of a linked target's outline on screen, which the draw
// list lays over the creature; draw_target_marks draws the back ones.
void outline_linked_target(SceneTarget& target, const SceneView& view, float clock);

}  // namespace dm::client
