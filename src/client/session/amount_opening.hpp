#pragma once
// Opening the amount prompt, which the bank, the sell and trade windows, the
// market and the context menu all do: the prompt record is the session's,
// and what it then does with the amount is its own panel's.
#include <cstdint>

#include "client/session/session_state.hpp"
#include "game/content/defs.hpp"

namespace dm::client {

// `value` is the pack slot of a WithdrawIntoSlot and the order of an
// OrderPrice.
// Takes the keyboard from the bank search, the market search and the order
// form, replaces any open prompt, and starts the field at `start`, which the
// first amount typed replaces.
void open_amount_prompt(SessionState& state, AmountPromptKind kind, const game::ItemDef* item, std::uint64_t most,
                        std::uint64_t value = 0, std::uint64_t start = 1);

}  // namespace dm::client
