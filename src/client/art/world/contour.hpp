#pragma once
// The crawling dashes round a targeted many-part creature: each closed
// outline is cut into dashes, and each dash into pieces that lie in front of
// one body link or behind them all, so the scene can draw a dash partly
// behind the links and partly over them.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "shapes/list.hpp"

namespace dm::client {

// A link's ground ellipse: centre and radii in tiles.
struct GroundEllipse {
  float cx = 0.0f;
  float cy = 0.0f;
  float rx = 0.0f;
  float ry = 0.0f;
};

struct ContourPiece {
  bool front = false;       // on the viewer's side of its ellipse
  std::size_t ellipse = 0;  // the nearest ellipse (meaningful in front)
  std::vector<shapes::Point> points;  // at least two
};

// Yields the pieces of every dash of every outline in order. Outlines are
// closed polylines without the closing point, in tiles; the phase in [0, 1)
// advances the dashes along them.
struct ContourCursor {
  std::span<const std::vector<shapes::Point>> outlines;
  std::span<const GroundEllipse> ellipses;  // at least one
  const float* phase = nullptr;
  std::size_t outline = 0;
  std::vector<std::vector<shapes::Point>> dashes;  // of the outline being cut
  std::size_t dash = 0;
  std::vector<ContourPiece> pieces;  // of the dash being split
  std::size_t piece = 0;
};

std::optional<ContourPiece> build_contour(ContourCursor& cursor);

// The point at distance d along the polyline whose cumulative lengths are
// `cum` (sorted, one per point); extrapolates past either end. Needs two
// points at least.
shapes::Point point_at_length(std::span<const float> cum, std::span<const shapes::Point> points, float d);

}  // namespace dm::client
