#pragma once
// Smooth motion between the tiles the server reports once a tick: each
// moving thing keeps a short track of timed stops, sampled at the display
// tick, and two position queries for fights and the people drawn.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "client/session/mirror/world_mirror.hpp"
#include "client/session/session_state.hpp"
#include "game/monsters.hpp"

namespace dm::client {

using UnitVector = std::array<float, 2>;

// Where a thing is drawn at one moment. At rest it has no heading, no next
// heading and no walked distance.
struct MotionSample {
  std::optional<UnitVector> heading;       // of the current step
  std::optional<UnitVector> next_heading;  // of the step after, near the end of this one
  std::optional<float> walked;             // only while moving
  float x = 0.0f;                          // tile units
  float y = 0.0f;
};

// A track standing at one tile since `tick`.
[[nodiscard]] Track new_track(std::uint64_t tick, Tile tile);

// Appends a stop; a jump of three tiles or more, or onto another level,
// restarts the track at the new tile.
void push_track_stop(Track& track, std::uint64_t tick, Tile tile, std::optional<Tile> via);

// The track at time `t` (ticks); `look_ahead` is the step after the newest
// stop, when one is known.
[[nodiscard]] MotionSample sample_track(const Track& track, double t, std::optional<Tile> look_ahead);

// A player's drawn motion at the session's display tick.
[[nodiscard]] MotionSample pawn_drawn_position(const SessionState& session, const WorldMirror& mirror,
                                               PlayerId player);

// Follows the mirror's roaming-person list: tracks and working runs of those
// still listed carry on, the others are dropped, with their facing.
void update_tracks(NpcMotion& motion, const WorldMirror& mirror);

struct FighterPlace {
  const game::Monster* monster = nullptr;  // none for a player
  Tile tile;
};

// The header's monsters and players by id, for a pass that looks many of
// them up. Like a walk down the header's lists, it finds the first of equal
// ids.
class HeaderLookup {
 public:
  explicit HeaderLookup(const WorldHeader& header);
  [[nodiscard]] const HeaderMonster* monster(std::uint32_t id) const;
  [[nodiscard]] const HeaderPlayer* player(PlayerId id) const;

 private:
  const WorldHeader* header_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> monsters_;  // id, place in the list
  std::vector<std::pair<std::uint64_t, std::uint32_t>> players_;   // index and generation, place
};

// Where a fighter stands: from the header's lists, else (a monster) from its
// track.
[[nodiscard]] std::optional<FighterPlace> fighter_track_position(const FightMirror& fights, const WorldMirror& mirror,
                                                                 const HeaderLookup& listed, const FighterKey& fighter);

// Whether a person is near `tile`: a roaming one while the header lists it,
// any other when a cell of its footprint lies within 26 tiles on its level.
[[nodiscard]] bool target_tile_near(const WorldMirror& mirror, Tile tile, const NpcEntry& npc);

// The header's entry of a roaming person; none when it is not listed.
[[nodiscard]] const RoamingNpc* listed_roamer(const WorldMirror& mirror, std::uint64_t id);

}  // namespace dm::client
