#pragma once
// Carrying out an option: the check that its slot still holds its item, the
// windows that options leading away close, and then a walk to send, an item
// move, a change of the session, or a line in the log.
#include <optional>
#include <string>

#include "client/menu/menu_option.hpp"
#include "client/session/screen_regions.hpp"
#include "client/session/session_state.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

[[nodiscard]] std::optional<protocol::ClientMessage> act_on_option(SessionState& state, const MenuOption& option);

// A left click on a world tile: the tile's click option, after closing the
// open dialog and the trade and duel windows.
[[nodiscard]] std::optional<protocol::ClientMessage> act_on_click(SessionState& state, Tile tile);

// A duel challenge to a player within 10 tiles on the player's level;
// otherwise the log says the player is too far away.
void challenge_player(SessionState& state, PlayerId player);

// The pack item pressed at the point, with the slot and the press.
struct PackPress {
  const game::ItemDef* item = nullptr;
  std::uint64_t slot = 0;
  float x = 0;
  float y = 0;
  friend bool operator==(const PackPress&, const PackPress&) = default;
};
[[nodiscard]] std::optional<PackPress> press_pack_slot(const SessionState& state, const ScreenRegions& regions,
                                                       float x, float y);

// The log's description of what an Examine names.
[[nodiscard]] std::string examine_text(const WorldMirror* mirror, const ExamineTarget& target);

}  // namespace dm::client
