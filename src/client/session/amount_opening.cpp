/*
 * Builds a fresh prompt and moves it into the session last, so no slot, order or text of an
 * earlier prompt carries over. The starting text, caret and filled flag come from a temporary
 * market field filled by set_amount_text.
 */
#include "client/session/amount_opening.hpp"

#include <utility>

#include "client/session/order_form.hpp"

namespace dm::client {

void open_amount_prompt(SessionState& state, AmountPromptKind kind, const game::ItemDef* item, std::uint64_t most,
                        std::uint64_t value, std::uint64_t start) {
  if (state.bank_panel) state.bank_panel->search_focus = false;
  if (state.market_panel.session) {
    state.market_panel.session->search_focus = false;
    if (state.market_panel.session->form) state.market_panel.session->form->focus = FormFocus::Neither;
  }
  AmountPrompt prompt;
  prompt.kind = kind;
  prompt.item = item;
  prompt.largest = most;
  // For kinds other than these two, value is ignored.
  if (kind == AmountPromptKind::WithdrawIntoSlot) prompt.slot = value;
  if (kind == AmountPromptKind::OrderPrice) prompt.order = value;
  MarketTextField field;
  set_amount_text(field, start);
  prompt.text = std::move(field.text);
  prompt.caret = field.caret;
  prompt.filled = field.filled;
  state.amount_prompt = std::move(prompt);
}

}  // namespace dm::client
