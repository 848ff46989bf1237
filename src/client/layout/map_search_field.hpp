#pragma once
// Where the map panel's search field sits: its clicks and its drawing agree.
#include <optional>

#include "client/layout/screen_layout.hpp"
#include "client/session/session_state.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// Right-aligned in the layer row, 28 high; only from map level 65 and while
// the row leaves the field at least 100 wide.
std::optional<shapes::Rect> map_search_rect(const MapLayout& map);

}  // namespace dm::client
