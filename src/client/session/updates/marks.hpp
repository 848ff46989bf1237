#pragma once
// The short-lived marks a world update leaves for the game screen: items
// moving between the player and a person or his work, stacks of rising XP
// figures, the levels reached, and players seen levelling up.
#include <cstdint>
#include <span>

#include "client/session/session_state.hpp"
#include "game/world_event.hpp"

namespace dm::client {

// An XP total as a level with its fraction towards the next: 200 past the
// table's end, the fraction at most 0.999.
[[nodiscard]] float fractional_level(std::uint32_t xp);

// The marks of one update's events, in their fixed order, with the players'
// work records and busy hands brought up to date between the person's item
// marks and those of the player's work.
void apply_update_marks(SessionState& session, std::span<const game::WorldEvent> events);

// Drops the XP stacks and item marks too old to draw at the display tick.
void expire_update_marks(SessionState& session);

}  // namespace dm::client
