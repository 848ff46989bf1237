#pragma once
// Two operations of the pointer's and the hover's side that the map panel's
// clicks and drawing need before those land: where the map's search field
// sits, and the map switch.
#include <optional>

#include "client/layout/screen_layout.hpp"
#include "client/session/session_state.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// Right-aligned in the layer row, 28 high; only from map level 65 and while
// the row leaves the field at least 100 wide.
std::optional<shapes::Rect> map_search_rect(const MapLayout& map);

// Opens or closes the map panel and queues the server's round switch; the
// map stays closed while the first quest still holds it back.
void toggle_corner_switch(SessionState& state);

}  // namespace dm::client
