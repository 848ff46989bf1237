/*
 * Carries out what a press landed on in the sell, trade and duel windows, given the tag and row
 * found by the layout's hit tests. The sell window's offer is edited in the session's
 * npc_trade_panel, and one Sell action is queued when it is sold. Accepting a trade or duel and
 * toggling the risk instead queue a step and leave the window's own flags alone here. What is
 * queued directly here first needs is_playing_in_world, and row numbers are checked against
 * freshly read rows, so an outdated row does nothing.
 */
#include "client/screen/trade/window_clicks.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <variant>
#include <vector>

#include "client/session/motion/item_moves.hpp"
#include "client/session/motion/trade_offers.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/session/trade_window.hpp"
#include "client/text/amount.hpp"
#include "game/sale.hpp"
#include "game/state/inventory.hpp"

namespace dm::client {
namespace {

namespace ia = protocol::item_action;

// In seconds. accept_trade divides the countdown by it and refuses anything above zero: 0.6 left
// gives 0.5 and blocks.
constexpr float TRADE_ACCEPT_DELAY = 1.2f;


void queue(SessionState& state, protocol::ItemAction action) { queue_item_action(state.item_actions, std::move(action)); }

// Matches by item, not by position, because the clicked row counts the list from sell_prices
// rather than the offer's own lines. The count test keeps a line already at zero from going below
// it, and lines at zero are then erased.
void drop_one_of(SessionState& state, const game::ItemDef* item) {
  if (!state.npc_trade_panel) return;
  game::Offer& entries = state.npc_trade_panel->rows;
  for (game::OfferLine& entry : entries)
    if (entry.item == item && entry.count > 0) entry.count -= 1;
  std::erase_if(entries, [](const game::OfferLine& entry) { return entry.count == 0; });
}

// The item held for use goes when its slot no longer holds it.
void check_held_item(SessionState& state) {
  const auto& held = state.selected_pack_slot;
  if (!held) return;
  const std::optional<InventoryView> view = current_view_copy(state);
  // Slot number and item must both still match, so a slot that now holds something else ends the
  // hold, as does having no view at all.
  const bool holds = view && held->first < view->slots.size() && view->slots[held->first] &&
                     view->slots[held->first]->item == held->second;
  if (!holds) state.selected_pack_slot.reset();
}

// Looks for a trade step of any kind, not just an accept, so accept_trade also holds back while
// another step is among the sent actions.
bool trade_step_pending(const SessionState& state) {
  return std::any_of(state.item_actions.sent.begin(), state.item_actions.sent.end(),
                     [](const protocol::ItemAction& a) { return std::holds_alternative<ia::TradeStep>(a); });
}

}  // namespace

void click_sell_window(SessionState& state, SellHit hit, std::uint64_t row) {
  using T = SellHit::Tag;
  switch (hit.tag) {
    case T::Close:
      // The panel goes first, so the call after it sees a session without a sell window.
      state.npc_trade_panel.reset();
      end_prompt_without_window(state);
      return;
    case T::Row: {
      if (!state.npc_trade_panel) return;
      const std::vector<PricedPile> rows = sell_prices(*state.npc_trade_panel);
      if (row < rows.size()) drop_one_of(state, rows[row].item);
      return;
    }
    case T::Sell: sell_offered_items(state); return;
    case T::Clear:
      // Empties the offer but leaves the window open, unlike Close.
      if (state.npc_trade_panel) state.npc_trade_panel->rows.clear();
      return;
    case T::TitleBar:
    case T::Inside:
    case T::Outside: return;
  }
}

// Turns the offered piles into counts per pack slot, since the sale names slots. When there is no
// view or no slot covers any of the offer, it returns with the offer and the amount prompt
// untouched.
void sell_offered_items(SessionState& state) {
  if (!is_playing_in_world(state) || !state.npc_trade_panel) return;
  const std::vector<game::ItemStack> piles = sellable_piles(*state.npc_trade_panel);
  const std::optional<InventoryView> view = current_view_copy(state);
  if (!view) return;
  std::vector<game::ItemStack> slots;
  slots.reserve(view->slots.size());
  // Empty slots become empty stacks instead of being skipped, so index i stays the pack slot
  // number that each SoldStack carries.
  for (const auto& slot : view->slots) slots.push_back(slot ? *slot : game::ItemStack{});
  const std::vector<std::uint64_t> covered = game::covered_counts(piles, slots);
  std::vector<game::SoldStack> sold;
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i].item != nullptr && covered[i] > 0) sold.push_back({i, slots[i].item, covered[i]});
  if (sold.empty()) return;
  const std::uint64_t person = state.npc_trade_panel->npc;
  state.npc_trade_panel->rows.clear();
  state.amount_prompt = AmountPrompt{};
  queue(state, ia::Sell{person, std::move(sold)});
  check_held_item(state);
}

void click_trade_window(SessionState& state, TradeHit hit, std::uint64_t row) {
  using T = TradeHit::Tag;
  switch (hit.tag) {
    case T::Close:
    case T::Decline: close_trade_window(state); return;
    case T::MyItem: {
      const std::optional<protocol::TradeOffer> rows = offer_rows(state);
      if (rows && row < rows->your_offer.size()) take_from_window(state, rows->your_offer[row].item, 1);
      return;
    }
    case T::Accept: accept_trade(state); return;
    case T::TitleBar:
    case T::TheirItem:
    case T::Inside:
    case T::Outside: return;
  }
}

// Does nothing while a trade step is pending, once the player has accepted, or while the countdown
// after a change still runs. A missing trade window counts as no countdown.
void accept_trade(SessionState& state) {
  if (!is_playing_in_world(state) || trade_step_pending(state)) return;
  if (!state.current_trade_offer || state.current_trade_offer->you_accepted) return;
  const float delay = state.trade_window ? state.trade_window->change_countdown : 0.0f;
  // A delay that is no number counts as run out, as the clamp reads it.
  if (std::clamp(delay / TRADE_ACCEPT_DELAY, 0.0f, 1.0f) > 0.0f) return;
  queue(state, ia::TradeStep{protocol::trade_step::Accept{state.current_trade_offer->trade_number}});
}

void click_duel_window(SessionState& state, DuelHit hit) {
  using T = DuelHit::Tag;
  switch (hit.tag) {
    case T::Close:
    case T::Decline: close_duel_window(state); return;
    case T::RiskToggle:
      // A set timer means the terms can no longer be changed here. The step asks for the opposite
      // of risk_mine, which is not flipped here, so the shown value decides what is sent.
      if (!state.duel_window || state.duel_window->timer || !is_playing_in_world(state)) return;
      queue(state, ia::DuelStep{protocol::duel_step::AtRisk{!state.duel_window->risk_mine}});
      return;
    case T::Accept: {
      // Unlike the trade's, this accept does not wait for queued steps: the
      // revision it carries tells the server which terms were agreed to.
      const std::optional<DuelWindow>& duel = state.duel_window;
      // Written as a negated <= so that a countdown that is not a number blocks the accept; the
      // trade's check lets such a value through. 0.4 blocks, 0 passes.
      if (!duel || duel->timer || duel->accepted_mine || !(duel->accept_countdown <= 0.0f) ||
          !is_playing_in_world(state))
        return;
      queue(state, ia::DuelStep{protocol::duel_step::Accept{duel->revision}});
      return;
    }
    case T::TitleBar:
    case T::Cell:
    case T::Inside:
    case T::Outside: return;
  }
}

// Text and caret are reset together so the digits go into an empty field in order: 250 is typed as
// 2, 5, 0. Zero gives "0", not an empty field.
void set_amount_text(TextInput& field, std::uint64_t n) {
  field.text.clear();
  field.caret = 0;
  for (const char digit : std::to_string(n)) edit_text_input(field, static_cast<std::uint32_t>(digit));
  field.flag = true;  // written by the program: the first amount typed replaces it
}

}  // namespace dm::client
