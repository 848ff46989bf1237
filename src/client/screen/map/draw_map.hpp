#pragma once
// The map panel around the world map, drawn from its block of the layout and
// the session.
#include <span>

#include "client/screen/map/map_layout.hpp"
#include "client/session/session_state.hpp"
#include "game/monsters.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The mirror's creature kinds in its own order, as the map's creature
// pictures read them; empty without a mirror. Valid until the next call.
std::span<const game::MonsterDef> map_creature_definitions(const SessionState& state);

void draw_map_panel(const SessionState& state, const MapLayout& map, shapes::Point pointer);

}  // namespace dm::client
