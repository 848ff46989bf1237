#pragma once
// Every move of the player's items is first tried with the game's own item
// rules on a copy of the view the screen shows. A refused move writes one
// line into the log and sends nothing; a move that changes nothing is
// dropped; any other is queued, and the shown view replays it at once.
#include <string>

#include "client/session/session_state.hpp"
#include "game/refusals.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

// Appends the action to the outgoing list and the pending queue.
void queue_item_action(ItemActions& queues, protocol::ItemAction action);

// Tries a pack move, then queues it or writes its refusal.
void use_pack_item(SessionState& state, protocol::ItemAction action);

// The same for a bank move while the bank is open, keeping the shown tab
// on a tab that still exists.
void move_bank_pile(SessionState& state, protocol::ItemAction action);

// The bank tab a deposit or a wear from the bank goes by: the shown one, 0
// while searching or with the bank closed.
[[nodiscard]] std::uint64_t open_bank_tab(const SessionState& state);

// The log line of a refused item action, in the player's words.
[[nodiscard]] std::string refusal_line(const protocol::ItemAction& action, const game::Refusal& refusal);
void refusal_text(ChatLog& log, const protocol::ItemAction& action, const game::Refusal& refusal);

[[nodiscard]] bool refusals_equal(const game::Refusal& a, const game::Refusal& b);

}  // namespace dm::client
