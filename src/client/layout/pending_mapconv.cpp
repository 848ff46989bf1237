/*
 * Places the map's search field from the layer row, and flips the map panel while queueing the
 * matching round request.
 */
#include "client/layout/pending_mapconv.hpp"

#include <algorithm>

#include "client/session/first_quest.hpp"

namespace dm::client {

std::optional<shapes::Rect> map_search_rect(const MapLayout& map) {
  if (!map.layer_row || map.map_level < 65) return std::nullopt;
  const shapes::Rect& row = *map.layer_row;
  const float w = std::min(row.w - 236, 210.0f);
  // A row 336 wide gives exactly 100 and passes; the negated test also turns away NaN.
  if (!(w >= 100)) return std::nullopt;
  return shapes::Rect{row.x + row.w - w - 2, row.y + row.h / 2 - 14, w, 28};
}

void toggle_corner_switch(SessionState& state) {
  namespace ro = protocol::round_order;
  if (state.map_open != 0) {
    state.map_open = 0;
    state.map_sketches.map_requests.emplace_back(ro::RoundsOff{});
    return;
  }
  // Only opening is held back; closing has already returned above.
  if (state.quest_book && !mind_the_paces_done(state)) return;
  state.map_open = 1;
  state.map_sketches.map_requests.emplace_back(ro::RoundsOn{});
}

}  // namespace dm::client
