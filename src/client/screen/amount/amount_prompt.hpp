#pragma once
// The amount prompt: one amount field for a withdrawal, a deposit, an offer,
// a removal, a take from the loot chest, or a new price of an own order. It
// belongs to its window and neither takes keys nor applies while that window
// is closed.
#include <cstdint>
#include <span>

#include "client/screen/amount/picker.hpp"
#include "client/session/closers.hpp"
#include "client/session/session_state.hpp"
#include "shapes/list.hpp"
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

// The frame's typed keys: submit applies, cancel closes, and keys after
// either are dropped.
void type_into_amount_prompt(SessionState& state, std::span<const std::uint32_t> keys);

// Carries out the typed amount, at most the prompt's most; an amount that
// does not read, or a price the market refuses, keeps the prompt open.
void apply_amount_prompt(SessionState& state);

// Closes the prompt; a closed price prompt gives the market back the watch
// of its item page.
void close_amount_prompt(SessionState& state);

// A click at pointer_x into the picker's number field `field` puts the caret
// there; the number is then the player's to edit, no longer replaced whole.
void place_amount_caret(SessionState& state, const shapes::Rect& field, float pointer_x);

// One click on the amount picker, as hit_amount_picker reports it.
void handle_amount_picker_input(SessionState& state, const PickerHit& hit);

}  // namespace dm::client
