#pragma once
// The tiles a level's known map cells cover, from the sector summaries.
#include <optional>

#include "client/session/mirror/sketches.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// None when no cell of the level is known.
[[nodiscard]] std::optional<shapes::Rect> known_map_bounds(const MapSketches& sketches, game::Level level);

}  // namespace dm::client
