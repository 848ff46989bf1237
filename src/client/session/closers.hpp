#pragma once
// What an order or a walk away closes, the market's closing with the end of
// its live quote, and the mark on the target of an order as it is sent.
#include "client/session/session_state.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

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
