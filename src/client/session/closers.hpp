#pragma once
// What an order or a walk away closes, the market's closing with the end of
// its live quote, and the mark on the target of an order as it is sent.
#include "client/session/session_state.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

// Whether a prompt is open and the window it belongs to is too: the bank for
// withdrawals, deposits and the loot chest, the sell or the trade window for
// offers, the market for an order's price. Only then does it take keys,
// apply, and show its picker.
[[nodiscard]] bool amount_prompt_live(const SessionState& state);

// Ends the amount prompt when the window it belongs to is not open.
void end_prompt_without_window(SessionState& state);

// Closes the make dialog, the Town Book (keeping its draft), the sell window, the bank, the market, the grave
// window, the quest dialogue and the quest-complete panel, with the amount
// prompts that belonged to them.
void close_open_dialog(SessionState& state);

// Takes the market out of the session, ending the quote it watched.
void close_market(SessionState& state);

// Drops the live quote and, while playing, asks the server to stop sending it.
void end_quote_watch(SessionState& state);

// The mark of what the header says the player is busy with, in the form
// act_target_mark records; kind 7 (none) for any other kind.
[[nodiscard]] TargetMarkState target_of_activity(const HeaderActivity& activity);

// Records the world mark of the order's target in both target mark slots.
void act_target_mark(SessionState& state, const protocol::ClientAction& action);

}  // namespace dm::client
