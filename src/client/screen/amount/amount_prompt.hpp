#pragma once
// The amount prompt: one amount field for a withdrawal, a deposit, an offer,
// a removal, a take from the loot chest, or a new price of an own order. It
// belongs to its window and neither takes keys nor applies while that window
// is closed.
#include <cstdint>
#include <span>

#include "client/screen/amount/picker.hpp"
#include "client/session/amount_opening.hpp"
#include "client/session/closers.hpp"
#include "client/session/session_state.hpp"
#include "shapes/list.hpp"
#include "game/content/defs.hpp"

namespace dm::client {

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
