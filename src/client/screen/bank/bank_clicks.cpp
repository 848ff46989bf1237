/*
 * Turns a hit on the bank window into a change of the panel's own view state, a queued item action
 * or an amount prompt. Deposits go through move_bank_pile, while takes from the loot chest are
 * queued as pick steps and need the player to be in the world. The chosen click quantity decides
 * whether a loot pile is taken at once or asks for an amount first.
 */
#include "client/screen/bank/bank_clicks.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "client/session/amount_opening.hpp"
#include "client/session/closers.hpp"
#include "client/session/motion/item_moves.hpp"
#include "client/session/motion/pending_current_bank_view.hpp"
#include "client/widgets/bank_quantity.hpp"

namespace dm::client {
namespace {

namespace ia = protocol::item_action;

void queue_bank_action(SessionState& state, protocol::ItemAction action) {
  queue_item_action(state.item_actions, std::move(action));
}

void click_loot_pile(SessionState& state, std::uint64_t index) {
  // The index must still fit the chest's present contents; a hit beyond them is ignored.
  if (index >= state.loot_chest.size()) return;
  const game::ItemDef* item = state.loot_chest[index].item;
  const std::optional<std::uint64_t> amount = bank_quantity_count(state.bank_click_amount);
  // A quantity choice without a fixed count yields nothing, and the player is asked instead.
  if (!amount) {
    if (!state.bank_panel) return;
    // The request names an item, not a pile, so the first pile of that item sets the prompt's
    // largest, even if a later one was clicked. The search cannot fail, since the clicked pile
    // itself matches.
    const auto first = std::find_if(state.loot_chest.begin(), state.loot_chest.end(),
                                    [item](const game::ItemStack& pile) { return pile.item == item; });
    open_amount_prompt(state, AmountPromptKind::TakeLoot, item, first->count);
    return;
  }
  if (!state.bank_panel || !is_playing_in_world(state)) return;
  queue_bank_action(state, ia::PickStep{protocol::pick_step::Pile{item, *amount}});
}

}  // namespace

void click_bank_panel(SessionState& state, BankHit hit) {
  using T = BankHit::Tag;
  BankPanel* panel = state.bank_panel ? &*state.bank_panel : nullptr;
  switch (hit.tag) {
    case T::Close:
      // The window goes first, so the prompt check below sees the state without it. The panel
      // pointer above is dangling from here on.
      state.bank_panel.reset();
      end_prompt_without_window(state);
      return;
    case T::Tab: {
      const std::optional<BankView> view = current_bank_view(state);
      // The tab count comes from the current view, so a hit on a tab that is gone changes nothing.
      if (panel == nullptr || !view || hit.index >= view->tabs.size()) return;
      panel->tab = hit.index;
      panel->loot_view = false;
      // The search has to be emptied, because bank_view lets search text override the selected
      // tab.
      panel->search.text.clear();
      panel->search.caret = 0;
      panel->search_focus = false;
      panel->scroll = 0.0f;
      return;
    }
    // The cast relies on BankQuantity's values following the buttons from left to right.
    case T::Quantity: state.bank_click_amount = static_cast<BankQuantity>(hit.choice); return;  // the buttons in its order
    case T::DepositInventory:
      if (panel != nullptr) move_bank_pile(state, ia::BankMove{game::bank_move::DepositPack{open_bank_tab(state)}});
      return;
    case T::DepositWorn:
      if (panel != nullptr) move_bank_pile(state, ia::BankMove{game::bank_move::DepositWorn{open_bank_tab(state)}});
      return;
    case T::LootChest:
      if (panel == nullptr) return;
      panel->loot_view = !panel->loot_view;
      // Only entering the loot view goes back to the top; leaving it keeps the scroll position.
      if (panel->loot_view) panel->scroll = 0.0f;
      return;
    case T::BankAll:
      if (state.loot_chest.empty() || panel == nullptr || !is_playing_in_world(state)) return;
      queue_bank_action(state, ia::PickStep{protocol::pick_step::Everything{}});
      return;
    case T::LootPile: click_loot_pile(state, hit.position); return;
    case T::TitleBar:
    case T::NewTab:
    case T::Search:
    case T::Pile:
    case T::Inside:
    case T::Outside: return;
  }
}

void fill_amount_from_bank(SessionState& state, const game::ItemDef* item, AmountPromptKind prompt_kind,
                           std::uint64_t value) {
  if (item == nullptr || !state.bank_panel) return;
  const std::optional<BankView> view = current_bank_view(state);
  if (!view) return;
  // The first tab holding the item supplies the prompt's largest amount. Zero doubles as not
  // found, and then no prompt opens.
  std::uint64_t count = 0;
  for (const auto& tab : view->tabs) {
    const auto pile = std::find_if(tab.begin(), tab.end(), [item](const game::ItemStack& s) { return s.item == item; });
    if (pile != tab.end()) {
      count = pile->count;
      break;
    }
  }
  if (count == 0) return;
  open_amount_prompt(state, prompt_kind, item, count, value);
}

}  // namespace dm::client
