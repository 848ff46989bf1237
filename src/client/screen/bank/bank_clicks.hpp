#pragma once
// What a click on the bank window's buttons does: closing it, its tabs, the
// quantity row, the deposits, the loot chest and its piles, and the amount
// prompt for a withdrawal.
#include <cstdint>

#include "client/screen/bank/bank_layout.hpp"
#include "client/session/session_state.hpp"
#include "game/content/defs.hpp"

namespace dm::client {

// The bank's search field, piles and new-tab button never come here.
void click_bank_panel(SessionState& state, BankHit hit);

// Opens the amount prompt of `prompt_kind` for a withdrawal of `item` from
// the bank; `value` is the target pack slot of a dragged pile.
void fill_amount_from_bank(SessionState& state, const game::ItemDef* item, AmountPromptKind prompt_kind,
                           std::uint64_t value);

}  // namespace dm::client
