/*
 * Sizes the list of search results below the field and finds the row under a point.
 * map_search_result_at starts from map_results_box, so a list that is not shown cannot be pressed.
 */
#include "client/screen/map/map_results.hpp"

#include <algorithm>

#include "client/screen/map/map_search_field.hpp"
#include "client/widgets/button.hpp"
#include "client/screen/map/map_search.hpp"

namespace dm::client {

std::optional<MapResultsBox> map_results_box(const SessionState& state, const MapLayout& map) {
  const std::optional<shapes::Rect> field = map_search_rect(map);
  if (!field || !is_search_query(state.map_sketches.search_field.text)) return std::nullopt;
  const std::optional<std::vector<MapSearchResult>> results = map_search_results(state);
  // Having no answer yet hides the list, whereas an empty answer goes on and gets a box with zero
  // rows.
  if (!results) return std::nullopt;
  const float bw = std::min(map.view.rect.w, 410.0f);
  // The list lines up with the field's right edge unless that would push it past the map's left
  // edge.
  const float bx = std::max(field->x + field->w - bw, map.view.rect.x);
  const std::size_t rows = std::min<std::size_t>(results->size(), 6);
  // Three results need 3 * 24 + 8 = 80. An empty answer gets 32, the height of a single row.
  const float bh = rows == 0 ? 32.0f : 24.0f * static_cast<float>(rows) + 8;
  return MapResultsBox{{bx, field->y + field->h + 4, bw, bh}, rows};
}

std::optional<MapResultPress> map_search_result_at(const SessionState& state, const MapLayout& map, float x, float y) {
  const std::optional<MapResultsBox> results = map_results_box(state, map);
  if (!results || !point_in_rect(results->box, x, y)) return std::nullopt;
  // A point in the box but between its edge and the rows returns a press without a row, which lets
  // the caller consume it.
  MapResultPress press;
  for (std::size_t j = 0; j < results->rows; ++j) {
    const shapes::Rect row{results->box.x + 4, results->box.y + 4 + 24 * static_cast<float>(j), results->box.w - 8, 24};
    if (point_in_rect(row, x, y)) {
      press.row = j;
      break;
    }
  }
  return press;
}

}  // namespace dm::client
