#pragma once
// What a left press does on the map panel: a layer shown or hidden, the
// panel closed, a search result chosen, the search field focused, or the
// start of a pan or a resizing, which the frame carries on.
#include <optional>

#include "client/screen/map/map_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"
#include "game/state/map.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The tiles covering every known chunk of the level; none when none is.
std::optional<shapes::Rect> known_map_bounds(const SessionState& state, game::Level level);

void focus_map_search(SessionState& state);

ClickOutcome click_map_panel(SessionState& state, const MapLayout& map, float x, float y, double now);

}  // namespace dm::client
