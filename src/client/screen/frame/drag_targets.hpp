#pragma once
// What a dragged pile would land on: a pack slot, a worn slot, a side-bar
// tab button, or the bank (a tab, the new-tab button or the grid); and the
// worn slots' hit test.
#include <cstdint>
#include <optional>
#include <span>

#include "client/screen/bank/bank_layout.hpp"
#include "client/screen/side/equipment.hpp"
#include "client/screen/side/side_bar.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_frame.hpp"

namespace dm::client {

// The first worn slot holding the point, if any.
std::optional<std::uint8_t> hit_equipment_slots(const EquipmentLayout& layout, float x, float y);

struct DropTarget {
  enum class Kind : std::uint8_t { PackSlot = 0, EquipmentSlot = 1, SideBarTab = 2, Bank = 3 };
  bool accepts = false;   // only ever for Bank: the bank takes the pile
  std::uint64_t tab = 0;  // the bank tab that would receive it
  Kind kind = Kind::Bank;
  std::uint8_t slot = 5;  // the worn slot, the tab button, 5 for Bank
  std::uint64_t pack_slot = 0;
  BankHit bank_hit;  // Outside without a bank block
  friend bool operator==(const DropTarget&, const DropTarget&) = default;
};

// `open` is the open panels front first; `bank` the bank's block when laid
// out.
DropTarget drop_target_at(const SessionState& state, const SideBarLayout& side_bar, std::span<const OpenPanel> open,
                          const BankLayout* bank, float x, float y);

}  // namespace dm::client
