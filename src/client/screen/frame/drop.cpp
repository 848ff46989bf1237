/*
 * Resolves item presses against the target under the pointer and opens a side bar tab that a drag
 * rests on. On release, release_drag gives each live press to its own resolver, which reads the
 * press, the target and, for pack and worn presses, the items as shown. The resolvers move
 * nothing; their answers come back as actions for the caller to carry out. Between frames the tab
 * wait lives in ui.side_tab_hover, which a release also clears.
 */
#include "client/screen/frame/drop.hpp"

#include <vector>

#include "client/screen/frame/screen_command.hpp"

namespace dm::client {

namespace {

using DropKind = DropTarget::Kind;
using game::ItemDef;

// Covers Pressed as well as Dragging, so a press that never became a drag still resolves, as a
// click.
bool active(const ItemPress& p) { return p.state != PressState::None; }
bool dragging(const ItemPress& p) { return p.state == PressState::Dragging; }

// False for a null item and for one that cannot be worn, so callers need no check of their own.
bool wears_in(const ItemDef* item, std::uint8_t slot) {
  return item && item->equip && static_cast<std::uint8_t>(item->equip->part) == slot;
}

bool on_tab(const DropTarget& t, std::uint8_t tab) { return t.kind == DropKind::SideBarTab && t.slot == tab; }

// On the worn slot the item fits, or on the worn tab.
bool wears_there(const ItemDef* item, const DropTarget& t) {
  // An equipment slot asks for the matching part, while the worn tab (1) takes whatever can be
  // worn.
  return (t.kind == DropKind::EquipmentSlot && t.slot && wears_in(item, *t.slot)) ||
         (on_tab(t, 1) && item && item->equip);
}

// A mere press counts only when let go on its own slot. A drag tries another pack slot first, then
// wearing, then the panel's drop spot, and the first that fits wins.
std::optional<DropAction> pack_drop(const ItemPress& p, const DropTarget& t, const game::Inventory& pack) {
  if (p.state == PressState::Pressed) {
    if (t.kind == DropKind::PackSlot && t.pack_slot == p.slot) return drop_action::SlotClick{p.slot};
    return std::nullopt;
  }
  if (t.kind == DropKind::PackSlot && t.pack_slot != p.slot) return drop_action::MovePackPile{p.slot, t.pack_slot};
  if (wears_there(p.item, t)) return drop_action::Option{menu_option::Wear{p.item, p.slot}};
  // The pack may have changed during the drag, so the slot must still exist and hold something;
  // item and count are read from the pack now, not from the press.
  if (t.panel && t.spot.takes_into && p.slot < pack.size() && pack[p.slot])
    return drop_action::OntoPanel{*t.panel, t.spot,
                                  dropped_pile::FromPack{p.slot, pack[p.slot]->item, pack[p.slot]->count}};
  return std::nullopt;
}

// A panel's own pile: the frame says where it landed, its panel what that does.
std::optional<DropAction> panel_pile_drop(const ItemPress& p, const DropTarget& t) {
  // Past this check an action always results, even for a landing on nothing; the panel is left to
  // judge it.
  if (!p.panel || !p.item) return std::nullopt;
  OwnPileLanding at;
  at.dragged = dragging(p);
  // Another panel's spot is not passed on; the spot is filled in only for the panel the pile came
  // from.
  if (t.panel == p.panel) at.spot = t.spot;
  if (t.kind == DropKind::PackSlot) at.pack_slot = t.pack_slot;
  at.wears = wears_there(p.item, t);
  return drop_action::OwnPile{*p.panel, p.item, at};
}

std::optional<DropAction> worn_drop(const ItemPress& p, const DropTarget& t, const game::Equipment& worn) {
  // Keeps the index below within the worn slots.
  if (p.slot >= worn.worn.size()) return std::nullopt;
  const auto slot = static_cast<std::uint8_t>(p.slot);
  // The null test matters: an empty slot and a press without an item would otherwise compare equal
  // and pass as still worn.
  const bool still_worn = worn.worn[slot] == p.item && p.item != nullptr;
  if (p.state == PressState::Pressed) {
    if (t.kind == DropKind::EquipmentSlot && t.slot == slot) return drop_action::WornClick{slot};
    return std::nullopt;
  }
  if (t.kind == DropKind::PackSlot) {
    if (still_worn) return drop_action::TakeOff{slot, t.pack_slot};
    return std::nullopt;
  }
  // Tab 0 names no pack slot, so the take-off leaves the choice open with an empty `into`.
  if (on_tab(t, 0)) {
    if (still_worn) return drop_action::TakeOff{slot, std::nullopt};
    return std::nullopt;
  }
  if (t.panel && t.spot.takes_into) return drop_action::OntoPanel{*t.panel, t.spot, dropped_pile::FromWorn{slot}};
  return std::nullopt;
}

}  // namespace

bool any_dragging(const ScreenUi& ui) {
  return dragging(ui.pack_press) || dragging(ui.panel_press) || dragging(ui.worn_press);
}

void switch_tab_under_drag(SessionState& state, ScreenUi& ui, const DropTarget& target, double now) {
  SideTabHover& hover = ui.side_tab_hover;
  const std::optional<std::uint8_t> tab = target.kind == DropKind::SideBarTab ? target.slot : std::nullopt;
  // The tab already shown and numbers from 5 up start no wait, and they end one that was running.
  if (!any_dragging(ui) || !tab || *tab == static_cast<std::uint8_t>(state.side_tab) || *tab >= 5) {
    hover = SideTabHover{};
    return;
  }
  // Moving to another tab starts the wait afresh. Reached at 10.0, a tab is still waiting at 10.3
  // and opens at 10.5.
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

std::vector<DropAction> release_drag(ScreenUi& ui, const DropTarget& target,
                                     const game::Inventory& pack, const game::Equipment& worn) {
  ui.side_tab_hover = SideTabHover{};
  std::vector<DropAction> out;
  const auto take = [&](ItemPress& press, auto resolve) {
    if (active(press))
      if (std::optional<DropAction> a = resolve(press)) out.push_back(std::move(*a));
    // Cleared even when nothing came of it, so an old press cannot resolve again at a later
    // release.
    press = ItemPress{};
  };
  take(ui.pack_press, [&](const ItemPress& p) { return pack_drop(p, target, pack); });
  take(ui.panel_press, [&](const ItemPress& p) { return panel_pile_drop(p, target); });
  take(ui.worn_press, [&](const ItemPress& p) { return worn_drop(p, target, worn); });
  return out;
}

}  // namespace dm::client
