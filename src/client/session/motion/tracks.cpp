/*
 * Turns tiles reported by tick into smooth drawn positions. Stops enter a track through
 * push_track_stop; sample_track then finds the two stops around a display time and interpolates
 * between them. update_tracks rebuilds the roaming people's tracks from the mirror, while
 * pawn_drawn_position reads the session's player tracks and falls back to the header's tile. The
 * remaining functions tell where a fighter or person stands from the header's lists, a monster's
 * track or a footprint. A track needs a stop before it is pushed to or sampled, so it begins with
 * new_track.
 */
#include "client/session/motion/tracks.hpp"

#include <algorithm>
#include <cmath>

#include "base/invariant.hpp"
#include "game/engine/goals.hpp"

namespace dm::client {

namespace {

constexpr std::string_view TRACK_HAS_A_STOP = "a track has a stop";

using game::chebyshev;

bool same_place(Tile a, Tile b) { return a.x == b.x && a.y == b.y; }

MotionSample at_rest(Tile tile) {
  MotionSample s;
  s.x = static_cast<float>(tile.x);
  s.y = static_cast<float>(tile.y);
  return s;
}

// None for equal tiles, whose zero length would otherwise be a divisor. From (2, 2) to (5, 6) the
// length is 5 and the result (0.6, 0.8).
std::optional<UnitVector> direction(Tile from, Tile to) {
  if (same_place(from, to)) return std::nullopt;
  const float dx = static_cast<float>(to.x) - static_cast<float>(from.x);
  const float dy = static_cast<float>(to.y) - static_cast<float>(from.y);
  const float inv = 1.0f / std::sqrt(dx * dx + dy * dy);
  return UnitVector{dx * inv, dy * inv};
}

}  // namespace

Track new_track(std::uint64_t tick, Tile tile) {
  Track track;
  track.stops[0] = TrackStop{0, Tile{}, tick, 0.0f, tile};
  track.count = 1;
  return track;
}

void push_track_stop(Track& track, std::uint64_t tick, Tile tile, std::optional<Tile> via) {
  base::require(track.count > 0, TRACK_HAS_A_STOP);
  const TrackStop& last = track.stops[track.count - 1];
  // The restart drops the older stops and the walked distance, so the thing appears at the new
  // tile instead of sliding there.
  if (last.tile.level != tile.level || chebyshev(last.tile, tile) >= 3) {
    track = new_track(tick, tile);
    return;
  }
  const std::uint32_t d = chebyshev(last.tile, tile);
  TrackStop stop{0, via.value_or(Tile{}), tick, 0.0f, tile};
  // The midpoint counts only for a two-tile step and only when it touches both ends on the same
  // level: (6, 5) qualifies between (5, 5) and (7, 5). Otherwise the flag stays 0 and the step is
  // drawn straight.
  if (d == 2 && via && via->level == last.tile.level && *via != last.tile && *via != tile &&
      chebyshev(*via, last.tile) <= 1 && chebyshev(*via, tile) <= 1)
    stop.via_flag = 1;
  // Walked distance adds up over consecutive steps and falls to 0 on a stop that stays put: steps
  // of 1, 2 and 0 tiles give 1, 3, 0. It is read through `last` before the shift below moves the
  // stops under that reference.
  stop.walked = d == 0 ? 0.0f : last.walked + static_cast<float>(d);
  if (track.count == TRACK_STOPS) {
    std::shift_left(track.stops.begin(), track.stops.end(), 1);
    --track.count;
  }
  track.stops[track.count++] = stop;
}

MotionSample sample_track(const Track& track, double t, std::optional<Tile> look_ahead) {
  base::require(track.count > 0, TRACK_HAS_A_STOP);
  // n becomes the first stop later than t. Past the newest stop or before the oldest one the thing
  // rests at that end.
  std::size_t n = 0;
  while (n < track.count && !(static_cast<double>(track.stops[n].tick) > t)) ++n;
  if (n == track.count) return at_rest(track.stops[track.count - 1].tile);
  if (n == 0) return at_rest(track.stops[0].tile);
  const TrackStop& prev = track.stops[n - 1];
  const TrackStop& next = track.stops[n];
  if (prev.tile == next.tile) return at_rest(prev.tile);

  // Here prev.tick <= t < next.tick, so the divisor is above zero and frac lies in [0, 1).
  const double frac = (t - static_cast<double>(prev.tick)) /
                      (static_cast<double>(next.tick) - static_cast<double>(prev.tick));
  const float len = prev.tile.level == next.tile.level ? static_cast<float>(chebyshev(prev.tile, next.tile)) : 65535.0f;

  // The caller's look-ahead serves only when `next` is the newest stop; otherwise the stop after
  // it decides, by its midpoint if flagged. A stop that stays put leaves no next heading.
  std::optional<Tile> target = look_ahead;
  if (n + 1 < track.count) {
    const TrackStop& after = track.stops[n + 1];
    if (after.tile == next.tile)
      target.reset();
    else
      target = (after.via_flag & 1) ? after.via : after.tile;
  }

  Tile from = prev.tile;
  Tile to = next.tile;
  float h = static_cast<float>(frac);
  // A step with a midpoint is drawn as two legs of half the time each. At frac 0.25 the first leg
  // is half done (h 0.5); at 0.75 the second is. On the first leg the next heading points at the
  // step's own end.
  if (next.via_flag & 1) {
    if (frac < 0.4999999850988388) {
      to = next.via;
      h = static_cast<float>(2.0 * frac);
      target = next.tile;
    } else {
      from = next.via;
      h = static_cast<float>(2.0 * frac - 1.0);
    }
  }

  MotionSample s;
  s.x = h * static_cast<float>(to.x) + (1.0f - h) * static_cast<float>(from.x);
  s.y = h * static_cast<float>(to.y) + (1.0f - h) * static_cast<float>(from.y);
  s.heading = direction(from, to);
  // The next heading appears in the last fifth of the current leg, so the drawing can begin to
  // turn before the corner.
  if (target && 1.0f - h < 0.2f) s.next_heading = direction(to, *target);
  // Uses frac, not h, so the distance runs on evenly across a midpoint: 3 walked before, a length
  // of 2 and frac 0.75 give 4.5.
  s.walked = prev.walked + len * static_cast<float>(frac);
  return s;
}

MotionSample pawn_drawn_position(const SessionState& session, const WorldMirror& mirror, PlayerId player) {
  std::optional<Tile> look_ahead;
  // Pending steps belong to the own player, so other players get no look-ahead.
  if (player == mirror.own_player && !mirror.header.pending_steps.empty())
    look_ahead = mirror.header.pending_steps.front();
  if (auto track = session.player_tracks.find(player); track != session.player_tracks.end())
    return sample_track(track->second, session.display_tick, look_ahead);
  for (const HeaderPlayer& p : mirror.header.players)
    if (p.id == player) return at_rest(p.tile);
  return at_rest(Tile{});
}

void update_tracks(NpcMotion& motion, const WorldMirror& mirror) {
  base::HashMap<std::uint64_t, Track> tracks;
  base::HashMap<std::uint64_t, std::uint64_t> working_since;
  const std::uint64_t tick = mirror.header.tick;
  for (const RoamingNpc& npc : mirror.header.roamers) {
    Track track;
    if (auto old = motion.tracks.extract(npc.id)) {
      track = old.mapped();
      push_track_stop(track, tick, npc.tile, std::nullopt);
    } else {
      track = new_track(tick, npc.tile);
    }
    tracks.insert_or_assign(npc.id, track);
    if (npc.working) {
      // A run keeps its first tick while the work goes on: working at 10, 11 and 12 keeps 10. One
      // idle update leaves the id out of the new map, so later work starts a new run.
      auto since = motion.working_since.find(npc.id);
      working_since.insert_or_assign(npc.id, since != motion.working_since.end() ? since->second : tick);
    }
  }
  // Must come before `tracks` is moved from, since it decides who is still listed.
  std::erase_if(motion.facing, [&](const auto& entry) { return !tracks.contains(entry.first); });
  motion.tracks = std::move(tracks);
  motion.working_since = std::move(working_since);
}

namespace {

std::uint64_t player_key(PlayerId id) { return std::uint64_t{id.index} << 32 | id.generation; }

// The place of the first entry with `key` in a list sorted by key, then place.
template <class Key>
std::optional<std::uint32_t> first_place(const std::vector<std::pair<Key, std::uint32_t>>& sorted, Key key) {
  // A pair with place 0 sorts before the others of its key, so the search lands on the earliest
  // place: in (4, 1), (7, 0), (7, 3), key 7 gives 0.
  auto at = std::lower_bound(sorted.begin(), sorted.end(), std::pair<Key, std::uint32_t>{key, 0});
  if (at == sorted.end() || at->first != key) return std::nullopt;
  return at->second;
}

}  // namespace

// Keeps a pointer to the header and places in its lists, so the header must outlive the lookup and
// its lists must stay unchanged meanwhile.
HeaderLookup::HeaderLookup(const WorldHeader& header) : header_(&header) {
  monsters_.reserve(header.monsters.size());
  for (std::size_t i = 0; i < header.monsters.size(); ++i)
    monsters_.emplace_back(header.monsters[i].id, static_cast<std::uint32_t>(i));
  std::ranges::sort(monsters_);
  players_.reserve(header.players.size());
  for (std::size_t i = 0; i < header.players.size(); ++i)
    players_.emplace_back(player_key(header.players[i].id), static_cast<std::uint32_t>(i));
  std::ranges::sort(players_);
}

const HeaderMonster* HeaderLookup::monster(std::uint32_t id) const {
  const auto place = first_place(monsters_, id);
  return place ? &header_->monsters[*place] : nullptr;
}

const HeaderPlayer* HeaderLookup::player(PlayerId id) const {
  const auto place = first_place(players_, player_key(id));
  return place ? &header_->players[*place] : nullptr;
}

std::optional<FighterPlace> fighter_track_position(const FightMirror& fights, const WorldMirror& mirror,
                                                   const HeaderLookup& listed, const FighterKey& fighter) {
  if (const auto* id = std::get_if<std::uint32_t>(&fighter)) {
    if (const HeaderMonster* m = listed.monster(*id)) {
      // The header's kind indexes are checked against the list when stored;
      // an index past it still names no definition here.
      const game::Monster* def = m->kind < mirror.monster_kinds.size() ? &mirror.monster_kinds[m->kind] : nullptr;
      return FighterPlace{def, m->tile};
    }
    // The track's newest stop is used as it is, without smoothing.
    if (auto tracked = fights.monster_tracks.find(*id); tracked != fights.monster_tracks.end()) {
      const Track& track = tracked->second.track;
      base::require(track.count > 0, TRACK_HAS_A_STOP);
      return FighterPlace{tracked->second.monster, track.stops[track.count - 1].tile};
    }
    return std::nullopt;
  }
  if (const HeaderPlayer* p = listed.player(std::get<PlayerId>(fighter))) return FighterPlace{nullptr, p->tile};
  return std::nullopt;
}

const RoamingNpc* listed_roamer(const WorldMirror& mirror, std::uint64_t id) {
  const auto& list = mirror.header.roamers;
  // The binary search relies on the roamers being sorted by ascending id.
  auto at = std::lower_bound(list.begin(), list.end(), id,
                             [](const RoamingNpc& r, std::uint64_t v) { return r.id < v; });
  return at != list.end() && at->id == id ? &*at : nullptr;
}

bool target_tile_near(const WorldMirror& mirror, Tile tile, const NpcEntry& npc) {
  if (npc.roams) return listed_roamer(mirror, npc.id) != nullptr;
  if (npc.look == nullptr) return false;
  const game::Shape& shape = npc.look->body;
  if (game::rotated_width(shape, npc.rotation) == 0 || game::rotated_height(shape, npc.rotation) == 0) return false;
  TileRange cells(shape, npc.rotation, unpack_xy(npc.tile_xy, npc.level));
  while (auto cell = next_tile_in_range(cells)) {
    const Tile t = range_tile(*cell);
    if (t.level == tile.level && chebyshev(t, tile) <= 26) return true;
  }
  return false;
}

}  // namespace dm::client
