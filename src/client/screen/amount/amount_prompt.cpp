/*
 * Edits the session's single amount prompt from keys, picker clicks and caret placement, and turns
 * a confirmed amount into a bank move, an offer change, a price request or a loot take. Edits copy
 * the prompt's text, caret and filled flag into a MarketTextField and store them back afterwards.
 * The submit key and the confirm button meet in apply_amount_prompt, which checks the amount,
 * clears the prompt and then acts from its own copy. A price prompt that goes away here also
 * renews the market's item watch.
 */
#include "client/screen/amount/amount_prompt.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/numeric.hpp"
#include "client/text/amount.hpp"
#include "client/art/text.hpp"
#include "client/widgets/prefilled_field.hpp"
#include "client/input/frame_input.hpp"
#include "client/session/motion/item_moves.hpp"
#include "client/session/motion/trade_offers.hpp"
#include "client/session/market/quotes.hpp"
#include "client/session/market/price.hpp"
#include "client/text/text_entry.hpp"
#include "client/text/line_edit.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/session/motion/pending_current_bank_view.hpp"
#include "client/session/closers.hpp"
#include "client/widgets/caret.hpp"
#include "game/refusals.hpp"

namespace dm::client {

namespace {

namespace ia = protocol::item_action;
namespace bm = game::bank_move;

// The market watches its item page's item again, or nothing.
void rewatch_market(SessionState& state) {
  if (!state.market_panel.session) return;
  if (const game::ItemDef* shown = state.market_panel.session->shown; shown != nullptr) {
    watch_item(state, shown);
  } else {
    end_quote_watch(state);
  }
}

// This is a copy, so an edit to it is lost unless store_field writes it back.
MarketTextField field_of(const AmountPrompt& prompt) { return MarketTextField{prompt.text, prompt.caret, prompt.filled}; }

void store_field(AmountPrompt& prompt, MarketTextField field) {
  prompt.text = std::move(field.text);
  prompt.caret = field.caret;
  prompt.filled = field.filled;
}

// Items match by definition pointer, and the lowest matching slot wins. No inventory view and no
// match both give nullopt.
std::optional<std::uint64_t> first_pack_slot(const SessionState& state, const game::ItemDef* item) {
  const std::optional<InventoryView> view = current_view_copy(state);
  if (!view) return std::nullopt;
  for (std::uint64_t i = 0; i < view->slots.size(); ++i)
    if (view->slots[i] && view->slots[i]->item == item) return i;
  return std::nullopt;
}

}  // namespace

void close_amount_prompt(SessionState& state) {
  // The kind has to be read before the reset below wipes it.
  const bool price_prompt = state.amount_prompt.kind == AmountPromptKind::OrderPrice;
  state.amount_prompt = AmountPrompt{};
  if (price_prompt) rewatch_market(state);
}

void type_into_amount_prompt(SessionState& state, std::span<const std::uint32_t> keys) {
  if (!amount_prompt_live(state)) return;
  for (const std::uint32_t key : keys) {
    // Leave the loop even if the apply kept the prompt open: when it did close, later keys would
    // be typed into a blank prompt.
    if (key == KEY_SUBMIT) {
      apply_amount_prompt(state);
      return;
    }
    if (key == KEY_CANCEL) {
      close_amount_prompt(state);
      return;
    }
    MarketTextField field = field_of(state.amount_prompt);
    type_into_prefilled(field, key);
    store_field(state.amount_prompt, std::move(field));
  }
}

void apply_amount_prompt(SessionState& state) {
  if (!amount_prompt_live(state)) return;
  const std::optional<std::uint64_t> typed = parse_amount(state.amount_prompt.text);
  if (!typed) return;
  // A copy, because the live prompt is cleared before the switch uses its kind, item, slot and
  // order.
  const AmountPrompt prompt = state.amount_prompt;
  // With a largest of 120, a typed 500 goes out as 120.
  const std::uint64_t amount = std::min(*typed, prompt.largest);

  bool unchanged_price = false;
  // Runs while the prompt is still in the state. An unchanged price passes, so the prompt closes
  // without a request; another verdict short of ready returns with the prompt still open. No cost
  // breakdown means no check.
  if (const std::optional<CostBreakdown> cost = order_cost_lines(state, current_bank_view(state)); cost) {
    const std::uint32_t tag = cost->verdict.tag;
    if (tag == static_cast<std::uint32_t>(game::MarketRefusalKind::SamePrice)) {
      unchanged_price = true;
    } else if (tag != VERDICT_READY) {
      return;
    }
  }
  state.amount_prompt = AmountPrompt{};

  using enum AmountPromptKind;
  switch (prompt.kind) {
    case Withdraw: case WithdrawIntoSlot: case UnopenedWithdraw: {
      // Only a withdrawal into a slot names its target; the other two pass no slot.
      const std::optional<std::uint64_t> slot =
          prompt.kind == WithdrawIntoSlot ? std::optional(prompt.slot) : std::nullopt;
      move_bank_pile(state, ia::BankMove{bm::Withdraw{prompt.item, amount, slot}});
      return;
    }
    case Offer: offer_to_window(state, prompt.item, amount); return;
    case RemoveFromOffer: take_from_window(state, prompt.item, amount); return;
    case Deposit: {
      // The slot is looked up now, not when the prompt opened. If the item has left the pack,
      // nothing is sent, though the prompt is already closed.
      const std::optional<std::uint64_t> slot = first_pack_slot(state, prompt.item);
      if (slot && state.bank_panel)
        move_bank_pile(state, ia::BankMove{bm::Deposit{*slot, prompt.item, amount, open_bank_tab(state)}});
      return;
    }
    case OrderPrice:
      if (!unchanged_price) queue_market_request(state, protocol::market_request::Reprice{prompt.order, amount});
      // The prompt was cleared above without close_amount_prompt, so the watch must be renewed
      // here too.
      rewatch_market(state);
      return;
    case TakeLoot:
      if (state.bank_panel && is_playing_in_world(state))
        queue_item_action(state.item_actions, ia::PickStep{protocol::pick_step::Pile{prompt.item, amount}});
      return;
    case None: return;
  }
}

void place_amount_caret(SessionState& state, const shapes::Rect& field, float pointer_x) {
  AmountPrompt& prompt = state.amount_prompt;
  if (prompt.kind == AmountPromptKind::None) return;
  // These insets and the text size must match draw_field in picker.cpp, or a click would land on a
  // different character than the one drawn there.
  const shapes::Rect box = measure_text_line(field.x + 12, field.y + 27, std::max(0.0f, field.w - 24), 20, true);
  const std::string_view text = prompt.text;
  const std::string_view before = text.substr(0, std::min<std::size_t>(prompt.caret, text.size()));
  // The stored caret is an offset into the text while the caret lookup counts characters, so it is
  // converted here and converted back below.
  const std::uint64_t caret = character_count(before);
  const std::uint64_t at = caret_index_at(box, TextStyle{{}, 20, true}, prompt.text, caret, pointer_x);
  prompt.caret = char_offset(prompt.text, std::min(at, character_count(prompt.text)));
  prompt.filled = false;
}

void handle_amount_picker_input(SessionState& state, const PickerHit& hit) {
  if (state.amount_prompt.kind == AmountPromptKind::None) return;
  AmountPrompt& prompt = state.amount_prompt;
  switch (hit.kind) {
    case PickerHit::Kind::Close:
    case PickerHit::Kind::Outside: close_amount_prompt(state); return;
    case PickerHit::Kind::Step: {
      // Text that does not read counts as 1, so +10 on it gives 11 if the largest allows.
      const std::uint64_t v = std::min(parse_amount(prompt.text).value_or(1), prompt.largest);
      const std::uint64_t magnitude = static_cast<std::uint64_t>(hit.step < 0 ? -hit.step : hit.step);
      // Unsigned values must not wrap: 5 with a step of -10 becomes 0 here and is raised to 1
      // below, and additions saturate.
      const std::uint64_t next = hit.step < 0 ? (v > magnitude ? v - magnitude : 0) : base::saturating_add(v, magnitude);
      // A largest of 0 needs its own case, as std::clamp requires its low bound not to exceed the
      // high one.
      const std::uint64_t clamped = prompt.largest == 0 ? 0 : std::clamp<std::uint64_t>(next, 1, prompt.largest);
      MarketTextField field = field_of(prompt);
      set_amount_text(field, clamped);
      store_field(prompt, std::move(field));
      return;
    }
    case PickerHit::Kind::Largest: {
      MarketTextField field = field_of(prompt);
      set_amount_text(field, prompt.largest);
      store_field(prompt, std::move(field));
      return;
    }
    case PickerHit::Kind::Confirm: apply_amount_prompt(state); return;
    case PickerHit::Kind::TitleBar: case PickerHit::Kind::NumberField: case PickerHit::Kind::Inside:
      return;  // the number field's caret is placed by the pointer pass from the click
  }
}

}  // namespace dm::client
