#include "client/screen/frame/drop.hpp"

#include <vector>

#include "client/screen/frame/screen_command.hpp"
#include "client/widgets/bank_quantity.hpp"

namespace dm::client {

namespace {

using DropKind = DropTarget::Kind;
using game::ItemDef;

bool active(const ItemPress& p) { return p.state != PressState::None; }
bool dragging(const ItemPress& p) { return p.state == PressState::Dragging; }

bool wears_in(const ItemDef* item, std::uint8_t slot) {
  return item && item->equip && static_cast<std::uint8_t>(item->equip->part) == slot;
}

bool on_tab(const DropTarget& t, std::uint8_t tab) { return t.kind == DropKind::SideBarTab && t.slot == tab; }

// The bank's piles are the only ones a panel's own press drags.
bool over_bank(const DropTarget& t) { return t.panel == PanelKind::Bank; }

std::optional<DropAction> pack_drop(const ItemPress& p, const DropTarget& t, const game::Inventory& pack) {
  if (p.state == PressState::Pressed) {
    if (t.kind == DropKind::PackSlot && t.pack_slot == p.slot) return drop_action::SlotClick{p.slot};
    return std::nullopt;
  }
  if (t.kind == DropKind::PackSlot && t.pack_slot != p.slot) return drop_action::MovePackPile{p.slot, t.pack_slot};
  if ((t.kind == DropKind::EquipmentSlot && t.slot && wears_in(p.item, *t.slot)) || (on_tab(t, 1) && p.item && p.item->equip))
    return drop_action::Option{menu_option::Wear{p.item, p.slot}};
  if (t.panel && t.spot.takes_into && p.slot < pack.size() && pack[p.slot])
    return drop_action::OntoPanel{*t.panel, t.spot,
                                  dropped_pile::FromPack{p.slot, pack[p.slot]->item, pack[p.slot]->count}};
  return std::nullopt;
}

std::optional<DropAction> bank_drop(const ItemPress& p, const DropTarget& t, BankQuantity choice,
                                    const std::optional<BankShown>& bank) {
  if (!bank || !p.item) return std::nullopt;
  if (p.state == PressState::Pressed) {
    if (t.spot.pile != p.item) return std::nullopt;
    if (const auto count = bank_quantity_count(choice)) return drop_action::Option{menu_option::Withdraw{p.item, *count}};
    return drop_action::Option{menu_option::WithdrawX{p.item}};
  }
  if (!over_bank(t)) {
    if (t.kind == DropKind::PackSlot) {
      if (p.item->max_stack <= 1) return drop_action::WithdrawInto{p.item, 1, t.pack_slot};
      if (const auto count = bank_quantity_count(choice)) return drop_action::WithdrawInto{p.item, *count, t.pack_slot};
      return drop_action::PromptWithdrawInto{p.item, t.pack_slot};
    }
    if ((t.kind == DropKind::EquipmentSlot && t.slot && wears_in(p.item, *t.slot)) || (on_tab(t, 1) && p.item->equip))
      return drop_action::WearFromBank{p.item, bank->wear_tab};
    return std::nullopt;
  }
  // Onto its own pile it stays where it is.
  if (t.spot.pile == p.item || !t.spot.moves_to) return std::nullopt;
  return drop_action::MoveInBank{p.item, t.spot.moves_to->part, t.spot.moves_to->position};
}

std::optional<DropAction> worn_drop(const ItemPress& p, const DropTarget& t, const game::Equipment& worn) {
  if (p.slot >= worn.worn.size()) return std::nullopt;
  const auto slot = static_cast<std::uint8_t>(p.slot);
  const bool still_worn = worn.worn[slot] == p.item && p.item != nullptr;
  if (p.state == PressState::Pressed) {
    if (t.kind == DropKind::EquipmentSlot && t.slot == slot) return drop_action::WornClick{slot};
    return std::nullopt;
  }
  if (t.kind == DropKind::PackSlot) {
    if (still_worn) return drop_action::TakeOff{slot, t.pack_slot};
    return std::nullopt;
  }
  if (on_tab(t, 0)) {
    if (still_worn) return drop_action::TakeOff{slot, std::nullopt};
    return std::nullopt;
  }
  if (t.panel && t.spot.takes_into) return drop_action::OntoPanel{*t.panel, t.spot, dropped_pile::FromWorn{slot}};
  return std::nullopt;
}

}  // namespace

bool any_dragging(const ScreenUi& ui) {
  return dragging(ui.pack_press) || dragging(ui.bank_press) || dragging(ui.worn_press);
}

void switch_tab_under_drag(SessionState& state, ScreenUi& ui, const DropTarget& target, double now) {
  SideTabHover& hover = ui.side_tab_hover;
  const std::optional<std::uint8_t> tab = target.kind == DropKind::SideBarTab ? target.slot : std::nullopt;
  if (!any_dragging(ui) || !tab || *tab == static_cast<std::uint8_t>(state.side_tab) || *tab >= 5) {
    hover = SideTabHover{};
    return;
  }
  if (hover.tab != *tab) {
    hover = SideTabHover{*tab, now};
    return;
  }
  if (now - hover.since < TAB_HOVER_SECONDS) return;
  hover = SideTabHover{};
  ScreenCommand show{ScreenCommandKind::ShowTab};
  show.byte = *tab;
  (void)apply_screen_command(state, show);  // a tab switch sends nothing
}

std::vector<DropAction> release_drag(ScreenUi& ui, const SessionState& state, const DropTarget& target,
                                     const game::Inventory& pack, const game::Equipment& worn,
                                     const std::optional<BankShown>& bank) {
  ui.side_tab_hover = SideTabHover{};
  std::vector<DropAction> out;
  const auto take = [&](ItemPress& press, auto resolve) {
    if (active(press))
      if (std::optional<DropAction> a = resolve(press)) out.push_back(std::move(*a));
    press = ItemPress{};
  };
  take(ui.pack_press, [&](const ItemPress& p) { return pack_drop(p, target, pack); });
  take(ui.bank_press, [&](const ItemPress& p) { return bank_drop(p, target, state.bank_click_amount, bank); });
  take(ui.worn_press, [&](const ItemPress& p) { return worn_drop(p, target, worn); });
  return out;
}

}  // namespace dm::client
