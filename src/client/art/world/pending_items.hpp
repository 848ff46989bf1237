#pragma once
// Stand-ins for the scene's own drawers that the item drawing calls and
// that are built elsewhere: they draw nothing (the target ellipse is a
// tile wide at the target's centre) until the real ones replace them.
#include <cstdint>
#include <optional>

#include "client/art/world/contour.hpp"
#include "client/art/world/scene.hpp"
#include "game/content/defs.hpp"
#include "game/state/sector/codec.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// `standing` 1 draws the standing part, 0 the part on the floor; `tile` is
// the tile's screen rectangle.
void draw_passage(const game::PassageDef& passage, std::uint8_t standing, std::uint8_t rotation,
                  const shapes::Rect& tile);

// The part of the rotating dashed ring round the screen ellipse between
// the two angles (radians).
void draw_target_ring(float cx, float cy, float rx, float ry, float scale, float time, float start, float end);

// The target's ground ellipse: centre offset and radii in tiles.
GroundEllipse target_ellipse(const TargetBody& body);

}  // namespace dm::client
