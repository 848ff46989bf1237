#pragma once
// What a click on the sell, trade or duel window does: closing the windows,
// accepting a trade, selling the offered piles, and the amount fields the
// bank shares with the amount prompt.
#include <cstdint>

#include "client/screen/trade/windows_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/text/line_edit.hpp"
#include "game/content/defs.hpp"

namespace dm::client {

void click_sell_window(SessionState& state, SellHit hit, std::uint64_t row);
void click_trade_window(SessionState& state, TradeHit hit, std::uint64_t row);
void click_duel_window(SessionState& state, DuelHit hit);

void accept_trade(SessionState& state);
void sell_offered_items(SessionState& state);

// Types n's digits into an emptied field through its filter and marks the
// text as pre-filled.
void set_amount_text(TextInput& field, std::uint64_t n);

}  // namespace dm::client
