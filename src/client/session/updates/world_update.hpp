#pragma once
// One world tick brought into the client's model: the values waiting since
// earlier updates installed, the update checked against the content this
// client knows, the header stored, sectors out of reach forgotten, tracks,
// fights, marks and the trade window moved on, notices written, and what has
// come due opened.
#include <span>

#include "client/session/mirror/world_mirror.hpp"
#include "client/session/session_state.hpp"
#include "game/world_event.hpp"

namespace dm::client {

// How far around the player's tile sectors stay loaded.
inline constexpr std::uint16_t SECTOR_WINDOW = 264;

// The sector columns or rows kept around a tile coordinate, inclusive.
struct SectorSpan {
  std::uint16_t low = 0;
  std::uint16_t high = 0;
};
[[nodiscard]] SectorSpan sector_window(std::uint16_t coordinate);

// Applies one world update. The header moves into the world mirror (or is
// dropped when there is none); the events stay the caller's.
void apply_world_update(SessionState& session, WorldHeader header, std::span<const game::WorldEvent> events);

}  // namespace dm::client
