#pragma once
// What a dragged pile would land on: a pack slot, a worn slot, a side-bar
// tab button, or what the front panel under it offers (the bank's tabs, its
// new-tab button and its grid); and the worn slots' hit test.
#include <cstdint>
#include <optional>

#include "client/screen/frame/screen_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_frame.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

struct EquipmentLayout;
struct SideBarLayout;

// The first worn slot holding the point, if any.
std::optional<std::uint8_t> hit_equipment_slots(const EquipmentLayout& layout, float x, float y);

struct DropTarget {
  // Elsewhere: over a panel, or over nothing that takes a pile.
  enum class Kind : std::uint8_t { PackSlot = 0, EquipmentSlot = 1, SideBarTab = 2, Elsewhere = 3 };
  Kind kind = Kind::Elsewhere;
  std::optional<std::uint8_t> slot;  // the worn slot or the tab button
  std::uint64_t pack_slot = 0;
  std::optional<PanelKind> panel;  // the front panel whose drop step finds the point its own
  PanelDropSpot spot;              // what that panel finds there; nothing without one
  friend bool operator==(const DropTarget&, const DropTarget&) = default;
};

// The side bar decides outside the open panels; whatever the kind, the
// open panels are asked front first for their spot under the point.
DropTarget drop_target_at(const SessionState& state, const SideBarLayout& side_bar, const ScreenLayout& layout, float x,
                          float y);

}  // namespace dm::client
