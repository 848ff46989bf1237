/*
 * Derives the search field from the layer row and gathers the boxes that hit_map reads.
 */
#include "client/screen/map/map_search_field.hpp"

#include <algorithm>

namespace dm::client {

std::optional<shapes::Rect> map_search_rect(const MapLayout& map) {
  if (!map.layer_row || map.map_level < 65) return std::nullopt;
  const shapes::Rect& row = *map.layer_row;
  // The default panel, 820 wide, has a row of 804 and gives the full 210; a row of 344 gives 108.
  const float w = std::min(row.w - 236, 210.0f);
  if (!(w >= 100)) return std::nullopt;
  return shapes::Rect{row.x + row.w - w - 2, row.y + row.h / 2 - 14, w, 28};
}

// The order follows the fields of MapPanelBoxes: the grip becomes button9 and the map view
// button10.
MapPanelBoxes map_panel_boxes(const MapLayout& map) {
  return {map.layer_row, map.map_level, map_search_rect(map), map.resize_grip, map.map_view};
}

}  // namespace dm::client
