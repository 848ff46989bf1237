#pragma once
// Plans an order over the session state: the world mirror seen as the
// order paths' world copy, and the session's fields every order changes.
#include <optional>

#include "client/session/session_state.hpp"
#include "game/engine/goals.hpp"
#include "game/engine/orders.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

// The Act for the order with its planned walk; none outside the playing
// phase, without a world, or when the target has left it.
[[nodiscard]] std::optional<protocol::ClientMessage> walk_order(SessionState& state,
                                                                const protocol::ClientAction& order);

// The goal of walking to a person, a station or a grave of the mirror;
// none when it is not there.
[[nodiscard]] std::optional<game::PathGoal> target_goal(const SessionState& state, const game::OrderTarget& target);
// Whether the player's tile already reaches the goal.
[[nodiscard]] bool goal_reached_here(const SessionState& state, const game::PathGoal& goal);

}  // namespace dm::client
