#pragma once
// The map dragged by its view, as the map panel starts it and the frame
// carries it on while the button is held.
#include <cstdint>

#include "shapes/list.hpp"

namespace dm::client {

enum class MapPanState : std::uint32_t { Unbounded = 0, Bounded = 1, None = 2 };

// Where the pointer and the map stood at the press; a bounded pan keeps the
// centre near the level's known bounds.
struct MapPan {
  MapPanState state = MapPanState::None;
  shapes::Rect bounds;  // in tiles
  shapes::Point press;
  shapes::Point centre;
  float scale = 0;
};

}  // namespace dm::client
