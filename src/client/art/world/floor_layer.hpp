#pragma once
// The short-lived effects of work, item handling and combat, drawn over the
// scene items and under the name labels: strikes, writing marks, item
// flights, missiles and impacts, in that order. Nothing is cached.
#include <optional>

#include "client/art/world/scene.hpp"
#include "game/state/map.hpp"

namespace dm::client {

// Strikes are drawn only on tiles between the corners (by x and y; the
// level is not compared) and not at all without corners.
void draw_floor_layer(const SceneContents& contents, const SceneView& view,
                      const std::optional<VisibleTileCorners>& corners);

}  // namespace dm::client
