#pragma once
// Where the map panel's search field and buttons sit: its clicks, its
// tooltip and its drawing agree.
#include <optional>

#include "client/screen/map/map_layout.hpp"
#include "client/session/session_state.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// Right-aligned in the layer row, 28 high; only from map level 65 and while
// the row leaves the field at least 100 wide.
std::optional<shapes::Rect> map_search_rect(const MapLayout& map);

// What the map's hit test reads of its block: the layer row, the map level,
// the search field, the grip and the map view.
MapPanelBoxes map_panel_boxes(const MapLayout& map);

}  // namespace dm::client
