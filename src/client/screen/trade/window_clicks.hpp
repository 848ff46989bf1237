#pragma once
// What a click on the sell, trade, duel or bank window does: closing the
// windows, accepting a trade, selling the offered piles, the bank's buttons,
// and the amount fields the bank shares with the amount prompt.
#include <cstdint>

#include "client/screen/bank/bank_layout.hpp"
#include "client/screen/trade/windows_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/text/line_edit.hpp"
#include "game/content/defs.hpp"

namespace dm::client {

// Closes the trade window (or the trade about to open) and tells the server.
void close_trade_window(SessionState& state);
// Closes the duel window before the duel starts and tells the server.
void close_duel_window(SessionState& state);

void click_sell_window(SessionState& state, SellHit hit, std::uint64_t row);
void click_trade_window(SessionState& state, TradeHit hit, std::uint64_t row);
void click_duel_window(SessionState& state, DuelHit hit);
// The bank's search field, piles and new-tab button never come here.
void click_bank_panel(SessionState& state, BankHit hit);

void accept_trade(SessionState& state);
void sell_offered_items(SessionState& state);

// Opens the amount prompt of `prompt_kind` for a withdrawal of `item` from
// the bank; `value` is the target pack slot of a dragged pile.
void fill_amount_from_bank(SessionState& state, const game::ItemDef* item, std::uint8_t prompt_kind,
                           std::uint64_t value);

// Types n's digits into an emptied field through its filter and marks the
// text as pre-filled.
void set_amount_text(TextInput& field, std::uint64_t n);

}  // namespace dm::client
