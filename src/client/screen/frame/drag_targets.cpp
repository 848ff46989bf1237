/*
 * Finds what lies under a dragged pile in two independent passes. The first tests the side bar and
 * its page, and is skipped when an open panel covers the point; the second asks the open panels
 * for a drop spot. Both write into one DropTarget, which stays Elsewhere with no panel when
 * neither finds anything.
 */
#include "client/screen/frame/drag_targets.hpp"

#include "client/session/motion/inventory_view.hpp"
#include "client/screen/frame/panel_table.hpp"
#include "client/screen/frame/screen_parts.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/stacking.hpp"

namespace dm::client {

std::optional<std::uint8_t> hit_equipment_slots(const EquipmentLayout& layout, float x, float y) {
  for (std::uint8_t i = 0; i < layout.slots.size(); ++i)
    if (point_in_rect(layout.slots[i], x, y)) return i;
  return std::nullopt;
}

DropTarget drop_target_at(const SessionState& state, const SideBarLayout& side_bar, const ScreenLayout& layout, float x,
                          float y) {
  using Kind = DropTarget::Kind;
  DropTarget target;
  const OpenPanels open = open_panel_frames(layout);
  const bool over_a_panel = over_any_panel(open, x, y);

  // A panel hides the side bar beneath it, so a pile held over both must not land on the hidden
  // slot.
  if (!over_a_panel) {
    const SideBarHit side = hit_side_bar(side_bar, x, y);
    const std::uint64_t slots = view_slot_count(state);
    // The pack grid and the worn slots are placed from the same panel corner, so the shown tab
    // decides which of them is tested.
    if (const auto pack = side_bar.page == SideTab::Inventory ? pack_grid_slot_at(side_bar.content, x, y, slots) : std::nullopt) {
      target.kind = Kind::PackSlot;
      target.pack_slot = *pack;
    } else if (const std::optional<std::uint8_t> worn =
                   side_bar.page == SideTab::Equipment
                       ? hit_equipment_slots(layout_equipment(side_bar.panel.x, side_bar.panel.y, side_bar.panel.w), x, y)
                       : std::nullopt) {
      target.kind = Kind::EquipmentSlot;
      target.slot = *worn;
    } else if (side.command == ScreenCommandKind::ShowTab) {
      target.kind = Kind::SideBarTab;
      target.slot = side.tab;
    }
  }

  // Only a panel the point is on finds a spot there, so a spot means the
  // kind is Elsewhere.
  for (const OpenPanel& panel : open) {
    const PanelRow& row = panel_row(panel.kind);
    // A kind of panel without a drop step takes no piles; the search goes on to the next panel.
    if (row.drop == nullptr) continue;
    if (std::optional<PanelDropSpot> spot = row.drop({state, {x, y}}, layout)) {
      target.panel = panel.kind;
      target.spot = *spot;
      // The first spot found wins, so a panel further back cannot replace it.
      break;
    }
  }
  return target;
}

}  // namespace dm::client
