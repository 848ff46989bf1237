#pragma once
// Players' tracks from the tiles of each world update. A runner covers two
// tiles in one tick; the tile in between is chosen along a walkable path so
// that the figure is drawn going round corners, not through walls or water.
#include <array>

#include "client/session/mirror/world_mirror.hpp"
#include "client/session/session_state.hpp"
#include "game/state/map.hpp"

namespace dm::client {

// Whether one step of a track from `from` to `to` is allowed: neighbours on
// one level, the target not blocked, its ground known and walkable, and the
// step open on the map's sides.
[[nodiscard]] bool can_step_on_track(const game::Sides& sides, const WorldMirror& mirror, Tile from, Tile to);

// The first two of the previous header's pending steps, as they were before
// the new header replaced them.
struct PreviousSteps {
  std::array<Tile, 2> first{};
  bool two_or_more = false;
};
[[nodiscard]] PreviousSteps previous_steps(const WorldHeader& header);

// The tile between a two-tile step from `from` to `to`; none when no
// allowed tile lies between.
[[nodiscard]] std::optional<Tile> choose_via_tile(const WorldMirror& mirror, PlayerId player, Tile from, Tile to,
                                                  const PreviousSteps& previous);

// Rebuilds the players' tracks from the mirror's new header, dropping the
// facing hints of players who moved and every facing entry and hint of a
// player no longer listed.
void update_player_tracks(SessionState& session, const WorldMirror& mirror, const PreviousSteps& previous);

}  // namespace dm::client
