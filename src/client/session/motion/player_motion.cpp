/*
 * Follows players from header to header and fills in the tile a runner passed in between. For each
 * listed player the update takes the old track, compares its newest stop with the new tile, looks
 * for a via tile when the two are exactly two apart, and pushes the stop. Both halves of such a
 * move pass the same walkability check. previous_steps has to run before the mirror takes the new
 * header, since the own player's route is read from the old one.
 */
#include "client/session/motion/player_motion.hpp"

#include <utility>
#include <vector>

#include "base/invariant.hpp"
#include "client/session/motion/tracks.hpp"
#include "game/engine/body.hpp"
#include "game/engine/goals.hpp"
#include "game/engine/steps.hpp"

namespace dm::client {

namespace {

// Grass, path, sand, bridge, street, marble, boards, yard and cave floor.
constexpr std::uint32_t TRACK_GROUND_MASK = 0xFB9;

bool same_tile(Tile a, Tile b) { return a.x == b.x && a.y == b.y && a.level == b.level; }

const TrackStop& newest_stop(const Track& track) {
  base::require(track.count > 0, "a track has a stop");
  return track.stops[track.count - 1];
}

}  // namespace

bool can_step_on_track(const game::Sides& sides, const WorldMirror& mirror, Tile from, Tile to) {
  if (from.level != to.level) return false;
  const game::Direction d = game::direction_between(from, to);
  if (d >= game::NO_STEP) return false;
  if (mirror.blocked_tiles.tile_flag(to)) return false;
  const std::optional<game::GroundKind> ground = game::known_ground(mirror.levels, to);
  if (!ground) return false;
  // Bit n stands for ground kind n: 0xFB9 refuses kinds 1, 2 and 6 and those from 12 to 31. The
  // modulo keeps the shift inside the mask.
  if (((TRACK_GROUND_MASK >> (static_cast<std::uint32_t>(*ground) % 32)) & 1u) == 0) return false;
  const game::PathContext context{&sides, &mirror.levels, &mirror.blocked_tiles, nullptr, nullptr};
  return game::can_step(context, from, d);
}

PreviousSteps previous_steps(const WorldHeader& header) {
  PreviousSteps p;
  for (std::size_t i = 0; i < 2 && i < header.pending_steps.size(); ++i) p.first[i] = header.pending_steps[i];
  p.two_or_more = header.pending_steps.size() >= 2;
  return p;
}

std::optional<Tile> choose_via_tile(const WorldMirror& mirror, PlayerId player, Tile from, Tile to,
                                    const PreviousSteps& previous) {
  // The own player's route is known: if the second pending step is the tile reached, the first was
  // the one between.
  if (player == mirror.own_player && previous.two_or_more && same_tile(previous.first[1], to))
    return previous.first[0];
  const game::Sides& sides = mirror.sides.grids;
  std::optional<Tile> first_accepted;
  for (game::Direction d = 0; d < 8; ++d) {
    const std::optional<Tile> c = game::step_from(from, d);
    if (!c || same_tile(*c, to) || c->level != to.level || game::chebyshev(*c, to) > 1) continue;
    if (!can_step_on_track(sides, mirror, from, *c) || !can_step_on_track(sides, mirror, *c, to)) continue;
    // A straight line wins: (5,5) to (7,5) goes by (6,5). For (7,6) no tile keeps the direction,
    // so the first allowed one in direction order is used.
    if (game::direction_between(*c, to) == d) return c;
    if (!first_accepted) first_accepted = c;
  }
  return first_accepted;
}

void update_player_tracks(SessionState& session, const WorldMirror& mirror, const PreviousSteps& previous) {
  const WorldHeader& header = mirror.header;
  // This pass needs the old stops, so it runs before the loop below extracts the tracks and adds
  // new ones.
  if (!session.player_tracks.empty()) {
    for (const HeaderPlayer& p : header.players) {
      auto track = session.player_tracks.find(p.id);
      if (track == session.player_tracks.end()) continue;
      if (!same_tile(newest_stop(track->second).tile, p.tile)) session.facing_hints.erase(p.id);
    }
  }

  base::HashMap<PlayerId, Track> tracks;
  tracks.reserve(header.players.size());
  for (const HeaderPlayer& p : header.players) {
    auto old = session.player_tracks.extract(p.id);
    Track track;
    if (!old) {
      track = new_track(header.tick, p.tile);
    } else {
      track = old.mapped();
      const Tile a = newest_stop(track).tile;
      std::optional<Tile> via;
      if (a.level == p.tile.level && game::chebyshev(a, p.tile) == 2)
        via = choose_via_tile(mirror, p.id, a, p.tile, previous);
      push_track_stop(track, header.tick, p.tile, via);
    }
    tracks.insert_or_assign(p.id, track);
  }
  session.player_tracks = std::move(tracks);
  std::erase_if(session.player_facing, [&](const auto& e) { return !session.player_tracks.contains(e.first); });
  std::erase_if(session.facing_hints, [&](const auto& e) { return !session.player_tracks.contains(e.first); });
}

}  // namespace dm::client
