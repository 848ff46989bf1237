/*
 * Eases a kept angle per figure towards a direction chosen anew each frame. turn_figures handles
 * players first, because the monsters after them aim at the player positions gathered in that
 * pass; roaming and standing people follow. Each group picks its target from a ranked list of
 * sources, and turn_towards then covers a share of the way that depends on the frame's length.
 * Where no source gives a direction, the angle stays as it was.
 */
#include "client/session/motion/facing.hpp"

#include <cmath>
#include <limits>
#include <optional>

#include "base/angles.hpp"
#include "base/flat_map.hpp"
#include "client/session/motion/fights.hpp"
#include "client/session/motion/roamers.hpp"
#include "client/session/motion/tracks.hpp"
#include "game/engine/body.hpp"
#include "game/engine/goals.hpp"

namespace dm::client {

namespace {

using Point = std::array<float, 2>;

float angle_of(const UnitVector& v) { return std::atan2(v[1], v[0]); }

// A figure met for the first time starts at HALF_PI, which points along +y; an angle already kept
// is left alone.
template <class Map, class Key>
float& facing_entry(Map& map, const Key& key) {
  return map.try_emplace(key, base::HALF_PI).first->second;
}

std::optional<UnitVector> aim(const std::optional<Point>& point, const MotionSample& s) {
  if (!point) return std::nullopt;
  const float dx = (*point)[0] - s.x;
  const float dy = (*point)[1] - s.y;
  // Within a hundredth of a tile the direction would be noise, so there is none. The negated test
  // also turns away a NaN distance.
  if (!(std::sqrt(dx * dx + dy * dy) > 0.01f)) return std::nullopt;
  return UnitVector{dx, dy};
}

std::uint32_t distance_to(Tile a, Tile b) {
  return a.level != b.level ? 65535 : game::chebyshev(a, b);
}

// The tile of a monster's body nearest to `from`, from its body trail.
std::optional<Point> nearest_body_tile(const FightMirror& fights, std::uint32_t id, Tile from, double t) {
  auto tracked = fights.monster_tracks.find(id);
  if (tracked == fights.monster_tracks.end() || tracked->second.monster == nullptr || !tracked->second.monster->body)
    return std::nullopt;
  const auto sample = sample_body_trail(fights.body_trails, id, t);
  if (!sample || sample->later->facing >= game::NO_STEP) return std::nullopt;
  // The body counts as standing on its earlier place in the first half of a step and on the later
  // one from exactly 0.5.
  const game::BodyState& place = sample->fraction < 0.5f ? *sample->earlier : *sample->later;
  const game::BodyFootprint grid = game::body_footprint(*tracked->second.monster->body, place);
  std::optional<Tile> best;
  std::uint32_t best_distance = std::numeric_limits<std::uint32_t>::max();
  for (int n = 0; n < game::BodyFootprint::CELLS; ++n) {
    if (!grid.cell(n)) continue;
    const Tile tile = grid.cell_tile(n);
    const std::uint32_t d = distance_to(tile, from);
    // The strict comparison keeps the first cell found among equally near ones.
    if (d < best_distance) {
      best = tile;
      best_distance = d;
    }
  }
  if (!best) return std::nullopt;
  return Point{static_cast<float>(best->x), static_cast<float>(best->y)};
}

// Only a body of a single head link one tile wide is turned by a kept angle; a null monster or one
// without a body is not.
bool turned_here(const game::Monster* monster) {
  if (monster == nullptr || !monster->body || monster->body->size() != 1) return false;
  const game::BodyLink& link = monster->body->front();
  return link.kind == game::LinkKind::Head && link.size == 1;
}

std::optional<Point> drawn_point(const SessionState& session, const WorldMirror& mirror, PlayerId player) {
  const MotionSample s = pawn_drawn_position(session, mirror, player);
  return Point{s.x, s.y};
}

}  // namespace

// The share is 1 - e^(-dt/0.07): a frame of 0.07 s covers about 63% of the turn, one of 1/60 s
// about 21%. Two short frames cover as much as one of their summed length, so the turning speed
// does not hang on the frame rate.
float easing_weight(float dt) { return 1.0f - std::exp(dt / -0.07f); }

float turn_towards(float angle, float target, float weight) {
  // From 3.0 to -3.0 the sum is -2.86, which the next line lifts to 3.42; less PI that leaves a
  // turn of +0.28 instead of -6. fmod keeps the sign of its first operand, hence the lift.
  float m = std::fmod(target - angle + base::PI, base::TWO_PI);
  if (m < 0.0f) m += base::TWO_PI;
  return angle + weight * (m - base::PI);
}

void turn_figures(SessionState& session, float dt) {
  if (!session.world) return;
  const WorldMirror& mirror = *session.world;
  const double t = session.display_tick;
  const float w = easing_weight(dt);
  FightMirror& fights = session.fights;

  // Kept from frame to frame, emptied, so that a frame makes no entries on the heap.
  thread_local base::FlatHashMap<PlayerId, Point> positions;
  positions.clear();
  const bool duel_running = session.duel_window && session.duel_window->timer;
  for (const HeaderPlayer& p : mirror.header.players) {
    const MotionSample s = pawn_drawn_position(session, mirror, p.id);
    positions.insert_or_assign(p.id, Point{s.x, s.y});
    const bool own = p.id == mirror.own_player;
    // Once the own player walks, the hint is spent; otherwise the figure would swing back to it
    // after stopping.
    if (own && s.heading) session.own_facing_hint.reset();

    std::optional<UnitVector> work_direction;
    if (const auto work = fighter_motion(session.player_work, p.id, t)) {
      const float dx = work->work_tile.x - static_cast<float>(p.tile.x);
      const float dy = work->work_tile.y - static_cast<float>(p.tile.y);
      // Work on the player's own tile has no direction, and its zero length must not reach the
      // division.
      if (dx != 0.0f || dy != 0.0f) {
        const float inv = 1.0f / std::sqrt(dx * dx + dy * dy);
        work_direction = UnitVector{dx * inv, dy * inv};
      }
    }

    std::optional<Point> point;
    if (const auto opponent = fight_event_at(fights, p.id, t)) {
      if (const auto* other = std::get_if<PlayerId>(&*opponent)) {
        point = drawn_point(session, mirror, *other);
      } else {
        const std::uint32_t id = std::get<std::uint32_t>(*opponent);
        point = nearest_body_tile(fights, id, p.tile, t);
        // Without a usable body trail the monster's pose serves instead, which also covers one
        // whose fall lies ahead.
        if (!point) {
          if (const auto pose = monster_body_pose(fights, id, t)) point = Point{pose->x, pose->y};
        }
      }
    }
    // A recorded fight goes before the duel; the duel only makes its two players face each other
    // while its timer is set.
    if (!point && duel_running) {
      if (own)
        point = drawn_point(session, mirror, session.duel_window->opponent);
      else if (p.id == session.duel_window->opponent)
        point = drawn_point(session, mirror, mirror.own_player);
    }
    const auto aimed = aim(point, s);

    float& angle = facing_entry(session.player_facing, p.id);
    // Sources in falling rank: the coming step, the present step, work, the opponent, the own
    // hint, then the hint kept for that player.
    std::optional<UnitVector> towards = s.next_heading ? s.next_heading : s.heading;
    if (!towards) towards = work_direction;
    if (!towards) towards = aimed;
    if (!towards && own && session.own_facing_hint) towards = *session.own_facing_hint;
    if (!towards) {
      if (auto hint = session.facing_hints.find(p.id); hint != session.facing_hints.end()) towards = hint->second;
    }
    if (towards) angle = turn_towards(angle, angle_of(*towards), w);
  }

  for (auto& [id, tracked] : fights.monster_tracks) {
    if (!turned_here(tracked.monster)) continue;
    const MotionSample s = sample_track(tracked.track, t, std::nullopt);
    std::optional<UnitVector> aimed;
    if (const auto opponent = fight_event_at(fights, id, t)) {
      if (const auto* player = std::get_if<PlayerId>(&*opponent)) {
        // Only players listed in the header have a position here; a monster fighting anyone else
        // gets no aim.
        if (auto at = positions.find(*player); at != positions.end()) aimed = aim(at->second, s);
      }
    }
    float& angle = facing_entry(fights.monster_facing, id);
    std::optional<UnitVector> towards = s.next_heading ? s.next_heading : s.heading;
    if (!towards) towards = aimed;
    if (towards) angle = turn_towards(angle, angle_of(*towards), w);
  }

  for (const auto& [id, track] : session.npc_motion.tracks) {
    const MotionSample s = sample_track(track, t, std::nullopt);
    std::optional<float> target;
    // A roaming person who is not walking turns to its listed facing; a facing of NO_STEP or above
    // would index past the directions, so it gives no target.
    if (s.next_heading)
      target = angle_of(*s.next_heading);
    else if (s.heading)
      target = angle_of(*s.heading);
    else if (const RoamingNpc* listed = listed_roamer(mirror, id); listed != nullptr && listed->facing < game::NO_STEP)
      target = std::atan2(static_cast<float>(game::DIRECTION_DY[listed->facing]),
                          static_cast<float>(game::DIRECTION_DX[listed->facing]));
    if (!target) continue;
    float& angle = facing_entry(session.npc_motion.facing, id);
    angle = turn_towards(angle, *target, w);
  }

  const Tile here = own_tile(mirror).value_or(Tile{});
  for (const NpcEntry& n : mirror.npcs) {
    // People out of range are passed over before an angle is made or moved, so a kept one resumes
    // from where it stood.
    if (n.roams || !target_tile_near(mirror, here, n)) continue;
    float target = base::HALF_PI;
    if (auto timed = session.npc_timed_entries.entries.find(n.id); timed != session.npc_timed_entries.entries.end()) {
      // Searching from the back, the first entry already begun decides, even if it has run out.
      // Begun at tick 100 with a span of 5, it holds up to but not including 105; after that the
      // target is HALF_PI again.
      for (auto e = timed->second.rbegin(); e != timed->second.rend(); ++e) {
        if (static_cast<double>(e->first) > t) continue;
        if (t < static_cast<double>(e->first + session.npc_timed_entries.span))
          target = std::atan2(e->second[1], e->second[0]);
        break;
      }
    }
    float& angle = facing_entry(session.npc_facing, n.id);
    angle = turn_towards(angle, target, w);
  }
}

}  // namespace dm::client
