#pragma once
// A dragged pile's road: while it hovers over a side bar tab the tab opens
// after 0.4 s; on release the press it came from and the target under the
// pointer decide what happens, as one DropAction the panel input pass then
// carries out through the item moves and the options.
#include <cstdint>
#include <optional>
#include <variant>

#include "client/screen/frame/screen_ui.hpp"
#include "client/widgets/menu_option.hpp"
#include "client/screen/frame/drag_targets.hpp"
#include "client/session/session_state.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

inline constexpr double TAB_HOVER_SECONDS = 0.4;

// Whether any of the three presses is being dragged.
[[nodiscard]] bool any_dragging(const ScreenUi& ui);

// Every frame after the panel gestures: the tab under a dragged item opens
// once it has been there 0.4 s; any other target, or no drag, forgets it.
void switch_tab_under_drag(SessionState& state, ScreenUi& ui, const DropTarget& target, double now);

namespace drop_action {
struct SlotClick { std::uint64_t slot; friend bool operator==(const SlotClick&, const SlotClick&) = default; };
// An option carried out as if chosen: Wear, Withdraw or WithdrawX.
struct Option { MenuOption option; friend bool operator==(const Option&, const Option&) = default; };
struct MovePackPile { std::uint64_t from, to; friend bool operator==(const MovePackPile&, const MovePackPile&) = default; };
// A pack or worn pile let go on an open panel's drop spot: that panel's
// on_drop step decides what it does.
struct OntoPanel {
  PanelKind panel; PanelDropSpot spot; DroppedPile pile;
  friend bool operator==(const OntoPanel&, const OntoPanel&) = default;
};
// One of a panel's own piles let go: that panel's release_pile step
// decides what it does.
struct OwnPile {
  PanelKind panel; const game::ItemDef* item; OwnPileLanding at;
  friend bool operator==(const OwnPile&, const OwnPile&) = default;
};
struct WornClick { std::uint8_t slot; friend bool operator==(const WornClick&, const WornClick&) = default; };
// Taken off into a pack slot, or into any free one.
struct TakeOff {
  std::uint8_t slot; std::optional<std::uint64_t> into;
  friend bool operator==(const TakeOff&, const TakeOff&) = default;
};
}  // namespace drop_action

using DropAction =
    std::variant<drop_action::SlotClick, drop_action::Option, drop_action::MovePackPile, drop_action::OntoPanel,
                 drop_action::OwnPile, drop_action::WornClick, drop_action::TakeOff>;

// The release of the left button: the three presses resolved in order
// (pack, a panel's own pile, worn), each ended. `pack` is the pack as shown; `worn`
// the worn items as shown.
[[nodiscard]] std::vector<DropAction> release_drag(ScreenUi& ui, const DropTarget& target,
                                                   const game::Inventory& pack, const game::Equipment& worn);

}  // namespace dm::client
