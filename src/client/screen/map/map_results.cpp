#include "client/screen/map/map_results.hpp"

#include <algorithm>

#include "client/screen/map/map_search_field.hpp"
#include "client/screen/map/map_search.hpp"

namespace dm::client {

bool map_search_query(std::string_view text) {
  const std::uint64_t trimmed = count_characters(trim_white_space(text));
  return trimmed >= 2 && trimmed <= SEARCH_LIMIT && count_characters(text) <= SEARCH_LIMIT;
}

std::optional<MapResultsBox> map_results_box(const SessionState& state, const MapLayout& map) {
  const std::optional<shapes::Rect> field = map_search_rect(map);
  if (!field || !map_search_query(state.map_sketches.search_field.text)) return std::nullopt;
  const std::optional<std::vector<MapSearchResult>> results = map_search_results(state);
  if (!results) return std::nullopt;
  const float bw = std::min(map.view.rect.w, 410.0f);
  const float bx = std::max(field->x + field->w - bw, map.view.rect.x);
  const std::size_t rows = std::min<std::size_t>(results->size(), 6);
  const float bh = rows == 0 ? 32.0f : 24.0f * static_cast<float>(rows) + 8;
  return MapResultsBox{{bx, field->y + field->h + 4, bw, bh}, rows};
}

}  // namespace dm::client
