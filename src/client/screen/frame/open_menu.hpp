#pragma once
// The right-click menu opened at the pointer: the rows of what lies under
// it and the box, kept inside the screen area; and the option lists of the
// items the panels show, empty where a slot holds nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "client/screen/frame/screen_layout.hpp"
#include "client/widgets/context_menu.hpp"
#include "client/widgets/menu_option.hpp"
#include "client/widgets/screen_regions.hpp"
#include "client/session/player_name.hpp"
#include "client/session/session_state.hpp"
#include "game/content/defs.hpp"
#include "game/state/map.hpp"
#include "shapes/list.hpp"

namespace dm::client {

using PackSlots = std::span<const std::optional<game::ItemStack>>;
using WornItemList = std::array<const game::ItemDef*, game::EQUIP_PART_COUNT>;

// None when nothing under the pointer offers an option, the session is not
// playing, or a modal dialog or a panel's body has the pointer.
[[nodiscard]] std::optional<ContextMenu> open_context_menu(const SessionState& state, const ScreenRegions& regions,
                                                           const ScreenLayout& layout, const shapes::Rect& area,
                                                           std::optional<game::Tile> tile, float x, float y);

// Whether an open amount picker, mute or unmute dialog has the point on it.
[[nodiscard]] bool modal_dialog_has_pointer(const ScreenLayout& layout, float x, float y);

// The box for the rows at the pointer: at least 140 wide, 22 a row and 30
// more high, centred on x and 8 above y, kept inside the area; a box larger
// than the area sits at its left or top edge. None without rows.
[[nodiscard]] std::optional<ContextMenu> place_context_menu(std::vector<MenuEntry> rows, const shapes::Rect& area,
                                                            float x, float y);

// A pack slot with no trade, sell or bank window open; `held` is the item
// held for use with its slot.
[[nodiscard]] std::vector<MenuOption> pack_slot_options(
    PackSlots slots, std::uint64_t slot, const std::optional<std::pair<std::uint64_t, const game::ItemDef*>>& held);
[[nodiscard]] std::vector<MenuOption> worn_slot_options(const WornItemList& worn, std::uint8_t part, bool bank_open);
// A friend's row of the friends tab: Message unless the friend is still
// pending, then RemoveFriend.
[[nodiscard]] std::vector<MenuOption> friend_row_options(const Friend& entry);

// The worn items of the current inventory view; nothing worn without one.
[[nodiscard]] WornItemList current_worn_items(const SessionState& state);
// The equipment part whose slot holds the point while the side panel shows
// the equipment, if any.
[[nodiscard]] std::optional<std::uint8_t> worn_slot_at(const ScreenRegions& regions, float x, float y);

// Whether the pointer shows the hand over a world tile: the first option a
// left click would not skip decides, as the click rule does; a plain walk
// shows it only where a player can be traded with.
[[nodiscard]] bool usable_option_under_pointer(const SessionState& state, game::Tile tile);

}  // namespace dm::client
