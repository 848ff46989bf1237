#pragma once
// Carrying out an option: the check that its slot still holds its item, the
// windows that options leading away close, and then a walk to send, an item
// move, a change of the session, or a line in the log.
#include <cstdint>
#include <optional>
#include <string>

#include "client/screen/frame/drop.hpp"
#include "client/screen/frame/panel_table.hpp"
#include "client/widgets/context_menu.hpp"
#include "client/widgets/menu_option.hpp"
#include "client/widgets/screen_regions.hpp"
#include "client/session/session_state.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

[[nodiscard]] std::optional<protocol::ClientMessage> act_on_option(SessionState& state, const MenuOption& option);

// A press while the context menu is open: the row under it, if any.
[[nodiscard]] std::optional<protocol::ClientMessage> act_on_menu_press(SessionState& state, const ContextMenu& menu,
                                                                       shapes::Point p);

// A released drag's action carried out; `worn` the worn items as shown. A
// pile let go on a panel goes to that panel's on_drop step in `rows`.
[[nodiscard]] std::optional<protocol::ClientMessage> act_on_drop(SessionState& state, const DropAction& action,
                                                                 const game::Equipment& worn);
[[nodiscard]] std::optional<protocol::ClientMessage> act_on_drop(SessionState& state, const DropAction& action,
                                                                 const game::Equipment& worn, PanelRows rows);

// A left click on a world tile: the tile's click option, after closing the
// open dialog and the trade and duel windows.
[[nodiscard]] std::optional<protocol::ClientMessage> act_on_click(SessionState& state, Tile tile);

// A left click on pack slot `slot`: what the first panel the pack serves
// makes of it (the trade and sell windows offer the pile, the bank deposits
// by its quantity choice, the market prices it for sale), else the slot's
// first option.
[[nodiscard]] std::optional<protocol::ClientMessage> act_on_slot_click(SessionState& state, std::uint64_t slot);
[[nodiscard]] std::optional<protocol::ClientMessage> act_on_slot_click(SessionState& state, std::uint64_t slot,
                                                                       PanelRows rows);

// A duel challenge to a player within 10 tiles on the player's level;
// otherwise the log says the player is too far away.
void challenge_player(SessionState& state, PlayerId player);

// The walk to trade with a listed player, who becomes the pending trade
// partner once the order itself goes out; a player the mirror no longer
// lists is too far away, named as his last trade request named him.
[[nodiscard]] std::optional<protocol::ClientMessage> act_trade_with(SessionState& state, PlayerId player);
// The walk to follow a listed player, who becomes the followed one.
[[nodiscard]] std::optional<protocol::ClientMessage> act_follow(SessionState& state, PlayerId player);
// The walk to attack a listed monster, which becomes the chosen target.
[[nodiscard]] std::optional<protocol::ClientMessage> act_attack_monster(SessionState& state, std::uint32_t monster);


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
