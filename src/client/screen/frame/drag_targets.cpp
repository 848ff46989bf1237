#include "client/screen/frame/drag_targets.hpp"

#include "client/session/motion/inventory_view.hpp"
#include "client/session/motion/pending_current_bank_view.hpp"
#include "client/screen/side/pack_grid.hpp"
#include "client/widgets/button.hpp"

namespace dm::client {

std::optional<std::uint8_t> hit_equipment_slots(const EquipmentLayout& layout, float x, float y) {
  for (std::uint8_t i = 0; i < layout.slots.size(); ++i)
    if (point_in_rect(layout.slots[i], x, y)) return i;
  return std::nullopt;
}

DropTarget drop_target_at(const SessionState& state, const SideBarLayout& side_bar, std::span<const OpenPanel> open,
                          const BankLayout* bank, float x, float y) {
  using Kind = DropTarget::Kind;
  DropTarget target;
  bool over_a_panel = false;
  for (const OpenPanel& panel : open)
    if (over_panel(panel.frame, x, y)) over_a_panel = true;

  if (!over_a_panel) {
    const SideBarHit side = hit_side_bar(side_bar, x, y);
    const std::uint64_t slots = view_slot_count(state);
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

  if (bank != nullptr) target.bank_hit = hit_bank(*bank, x, y);
  if (target.kind != Kind::Bank || !state.bank_panel) return target;

  std::uint64_t tabs = 1;
  if (std::optional<BankView> view = current_bank_view(state); view && !view->tabs.empty()) tabs = view->tabs.size();
  using Tag = BankHit::Tag;
  switch (target.bank_hit.tag) {
    case Tag::Tab:
      target.accepts = target.bank_hit.index < tabs;
      target.tab = target.bank_hit.index;
      break;
    case Tag::NewTab:
      target.accepts = true;
      target.tab = tabs;
      break;
    case Tag::Pile:
    case Tag::Inside:
      target.accepts = true;
      target.tab = state.bank_panel->search.text.empty() ? state.bank_panel->tab : 0;
      break;
    default:
      break;
  }
  return target;
}

}  // namespace dm::client
