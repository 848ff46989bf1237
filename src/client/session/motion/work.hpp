#pragma once
// Other players at work: what each works at with the strike times of its
// tool, the ticks during which a landmark keeps its hands busy, and the
// fading of the rising XP figures.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "client/session/mirror/world_mirror.hpp"
#include "client/session/session_state.hpp"
#include "game/world_event.hpp"

namespace dm::client {

// The tile a player faces: one step in the direction of its work code;
// none for code 8 or a step off the map.
[[nodiscard]] std::optional<Tile> faced_tile(const HeaderPlayer& player);

// Brings the work records up to the mirror's player list and the update's events.
void apply_stations(base::HashMap<PlayerId, WorkRecord>& work, const WorldMirror& mirror,
                    std::span<const game::WorldEvent> events);

// Renews the strikes after `from`, latest first from `to` back one strike
// interval at a time.
void schedule_strikes(WorkRecord& record, double from, double to);

void update_landmarks(base::HashMap<PlayerId, HandsBusy>& busy, const WorldMirror& mirror);

// Drops the stacks and entries that have faded at display time t (ticks).
void prune_xp_stacks(std::vector<XpStack>& stacks, double t, double tick_length);

}  // namespace dm::client
