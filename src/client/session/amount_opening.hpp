#pragma once
// Opening the amount prompt, which the bank, the sell and trade windows, the
// market and the context menu all do: the prompt record is the session's,
// and what it then does with the amount is its own panel's.
#include <cstdint>

#include "client/session/session_state.hpp"
#include "game/content/defs.hpp"

namespace dm::client {

// Kinds 0 and 1 withdraw (1 into the pack slot `value`), 2 offers, 3 removes
// from an offer, 4 withdraws as 0 does, 5 deposits, 6 reprices the open
// order `value`, 7 takes from the loot chest.
// Takes the keyboard from the bank search, the market search and the order
// form, replaces any open prompt, and starts the field at `start`, which the
// first amount typed replaces.
void open_amount_prompt(SessionState& state, std::uint8_t kind, const game::ItemDef* item, std::uint64_t most,
                        std::uint64_t value = 0, std::uint64_t start = 1);

}  // namespace dm::client
