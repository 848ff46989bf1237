#pragma once
// Where the map search's results hang below its field: the drawing and the
// clicks share the box.
#include <cstddef>
#include <optional>

#include "client/screen/map/map_layout.hpp"
#include "client/session/session_state.hpp"
#include "shapes/list.hpp"

namespace dm::client {

struct MapResultsBox {
  shapes::Rect box;
  std::size_t rows = 0;  // at most 6; 0 for the one "nothing noticed" row
};

// None unless the search field is shown, the text is a query and the
// session holds results (an empty list counts).
std::optional<MapResultsBox> map_results_box(const SessionState& state, const MapLayout& map);

// A press over the result list: the row under it, if any.
struct MapResultPress {
  std::optional<std::size_t> row;
};
std::optional<MapResultPress> map_search_result_at(const SessionState& state, const MapLayout& map, float x, float y);

}  // namespace dm::client
