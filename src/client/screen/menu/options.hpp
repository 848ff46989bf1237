#pragma once
// The options of a world tile, in the order the menu shows them, and the
// left click's default among them.
#include <optional>
#include <vector>

#include "client/widgets/menu_option.hpp"
#include "client/session/session_state.hpp"

namespace dm::client {

// Every option that applies at a world tile; empty outside the playing
// phase or without a world.
[[nodiscard]] std::vector<MenuOption> menu_options_at(const SessionState& state, Tile tile);

// A person's options from its services: bank, market, trade, then talk, then
// trade for one without the trade service who gives or buys.
[[nodiscard]] std::vector<MenuOption> npc_options(std::uint64_t id, const game::NpcDef& def);

// The first option of the list that a left click carries out: none of the
// social, survey, examine and cancel options; WalkHere on the tile when
// there is none.
[[nodiscard]] MenuOption click_option(const std::vector<MenuOption>& options, Tile tile);

// Open ground in a loaded sector, not closed to walking.
[[nodiscard]] bool walkable_tile(const WorldMirror& mirror, Tile tile);

}  // namespace dm::client
