#pragma once
// The fight events of a world update turned into the records the game
// screen replays: blows paired with the shots that caused them, shots with
// where they leave and land on many-tile bodies, monster falls with their
// last pose, meals and the player's death; then the player's opponent, and
// the records' expiry.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "client/session/mirror/world_mirror.hpp"
#include "client/session/motion/tracks.hpp"
#include "client/session/session_state.hpp"
#include "game/engine/body.hpp"
#include "game/world_event.hpp"

namespace dm::client {

// Chebyshev distance, 65535 across levels.
[[nodiscard]] std::uint32_t band_distance(Tile a, Tile b);

// Calls `take` with each set tile of the footprint, in bit order, whose
// distance to `reference` lies in [min, max], or [min, max) when
// `half_open`.
template <class F>
void band_tiles(const game::BodyFootprint& footprint, Tile reference, std::uint16_t min, std::uint16_t max,
                bool half_open, F&& take) {
  for (int n = 0; n < game::BodyFootprint::CELLS; ++n) {
    if (!footprint.cell(n)) continue;
    const Tile tile = footprint.cell_tile(n);
    const std::uint32_t d = band_distance(tile, reference);
    if (d >= min && (half_open ? d < max : d <= max)) take(tile);
  }
}
[[nodiscard]] std::vector<Tile> collect_band_tiles(const game::BodyFootprint& footprint, Tile reference,
                                                   std::uint16_t min, std::uint16_t max, bool half_open);
// Nearest first; equal distances keep their order.
void sort_tiles_by_distance(std::vector<Tile>& tiles, Tile reference);

// What the world update reads before the new header replaces the old: the
// ground items when a monster fell, and the tiles the players shot at stood
// on.
struct FightSnapshot {
  std::vector<GroundItem> ground;
  std::vector<std::pair<PlayerId, Tile>> shot_targets;
};
[[nodiscard]] FightSnapshot take_fight_snapshot(const WorldMirror& mirror, std::span<const game::WorldEvent> events);

// The missile drawn for a shot: by the shooting monster's kind and style, or
// the player's weapon.
[[nodiscard]] std::uint64_t missile_kind(const HeaderLookup& listed, const FighterKey& shooter,
                                         const game::Monster* shooter_def);

// The first pass over the events, on the new header.
void record_fights(SessionState& session, std::span<const game::WorldEvent> events, const FightSnapshot& snapshot);

// The player's opponent after the events; a death closes what the player
// was doing.
void update_opponent(SessionState& session, std::span<const game::WorldEvent> events);

// Drops the fight records too old to draw at the session's display tick.
void expire_fight_records(FightMirror& fights, double display, double tick_length);

}  // namespace dm::client
