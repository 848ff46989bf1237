// The trade and sell windows beside the pack: a pack slot's click offers
// the whole pile, and its menu offers some of it.
#include <vector>

#include "client/screen/trade/trade_steps.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

namespace mo = menu_option;

constexpr std::uint8_t OFFER_ALL = 3;  // the choice that offers the whole pile

// Gives null for a slot past the end as well as for an empty one. The menu builders rely on this:
// once the item is not null, slots[slot] can be dereferenced for its count.
const game::ItemDef* stack_item(PackSlots slots, std::uint64_t slot) {
  return slot < slots.size() && slots[slot] ? slots[slot]->item : nullptr;
}

PackClickAnswer offer_all(const PackSlotAt& at) {
  const game::ItemDef* item = stack_item(at.slots, at.slot);
  if (item == nullptr) return {};
  return {mo::Offer{item, at.slot, OFFER_ALL}};
}

}  // namespace

// No value means this window is not taking part, which differs from the empty answer offer_all
// gives for an empty slot while the window is open.
std::optional<PackClickAnswer> TradeWindowSteps::pack_click(const PackSlotAt& at) {
  if (!at.state.current_trade_offer) return std::nullopt;
  return offer_all(at);
}

std::optional<std::vector<MenuOption>> TradeWindowSteps::pack_menu(const PackSlotMenuAt& at) {
  if (!at.state.trade_window) return std::nullopt;
  return trade_offer_options(at.slots, at.slot);
}

// The click is offered without asking whether the buyer has a price for the item; only the menu
// below makes that test.
std::optional<PackClickAnswer> SellWindowSteps::pack_click(const PackSlotAt& at) {
  if (!at.state.npc_trade_panel) return std::nullopt;
  return offer_all(at);
}

std::optional<std::vector<MenuOption>> SellWindowSteps::pack_menu(const PackSlotMenuAt& at) {
  if (!at.state.npc_trade_panel) return std::nullopt;
  return sell_offer_options(at.slots, at.slot, at.state.npc_trade_panel->buyer);
}

// Choices 0 to 3 come first, the last of them being OFFER_ALL, the same choice a plain click
// makes. Examine is given the count of this one pile.
std::vector<MenuOption> trade_offer_options(PackSlots slots, std::uint64_t slot) {
  const game::ItemDef* item = stack_item(slots, slot);
  if (item == nullptr) return {};
  std::vector<MenuOption> options;
  for (std::uint8_t choice = 0; choice < 4; ++choice) options.push_back(mo::Offer{item, slot, choice});
  options.push_back(mo::OfferX{item, slot});
  options.push_back(mo::Examine{item_examine(item, slots[slot]->count)});
  options.push_back(mo::Cancel{});
  return options;
}

std::vector<MenuOption> sell_offer_options(PackSlots slots, std::uint64_t slot, const game::NpcDef* buyer) {
  const game::ItemDef* item = stack_item(slots, slot);
  if (item == nullptr) return {};
  std::vector<MenuOption> options;
  // With no buyer, or one without a price for the item, the offering entries are left out and only
  // Examine and Cancel remain.
  if (buyer != nullptr && game::npc_price(*buyer, *item)) {
    for (std::uint8_t choice = 0; choice < 4; ++choice) options.push_back(mo::Offer{item, slot, choice});
    options.push_back(mo::OfferX{item, slot});
  }
  options.push_back(mo::Examine{item_examine(item, slots[slot]->count)});
  options.push_back(mo::Cancel{});
  return options;
}

}  // namespace dm::client
