/*
 * Works out how fights look at the display tick: the creatures with their poses, the health bars
 * and the hit numbers. The lists are built anew on each call by comparing the ticks of the
 * session's fight records with display_tick; the session is not changed, and only the art cache
 * passed in by the caller carries over. Bars and numbers both ask fighter_position, so they agree
 * on where a fighter is. Without a world the lists are empty.
 */
#include "client/panels/screen/world_fights.hpp"

#include <algorithm>
#include <variant>

#include "client/menu/world_queries.hpp"
#include "client/motion/fights.hpp"
#include "client/motion/tracks.hpp"
#include "game/monster_art.hpp"

namespace dm::client {
namespace {

// The same 3.5 at which creature_fade reaches zero opacity, so a fall is dropped when nothing of
// it is left to see. Change the two together.
constexpr double FALL_SHOWN_TICKS = 3.5;
constexpr double BAR_TICKS = 8.0;
constexpr float HIT_ASIDE_X = 0.1458333f;
constexpr float HIT_ASIDE_Y = 0.0625f;

// The fallen player's record still drawn at the display tick.
const FallenFigure* body_record(const SessionState& state, PlayerId player) {
  for (const FallenFigure& body : state.fights.fallen_figures) {
    // The age is negative while the display tick has not yet reached the fall; such a body is
    // passed over and the player still counts as standing.
    const double age = state.display_tick - static_cast<double>(body.tick);
    if (body.player == player && age >= 0 && age <= fallen_figure_span(body)) return &body;
  }
  return nullptr;
}

bool listed(const WorldMirror& mirror, PlayerId player) {
  return std::any_of(mirror.header.players.begin(), mirror.header.players.end(),
                     [&](const HeaderPlayer& p) { return p.id == player; });
}

// The monster record of a fighter: its track's, else its fall's.
const game::Monster* monster_record(const FightMirror& fights, std::uint32_t id) {
  // A track can exist without a monster record, and then the falls are searched as well.
  if (auto track = fights.monster_tracks.find(id); track != fights.monster_tracks.end() && track->second.monster)
    return track->second.monster;
  for (const MonsterFall& fall : fights.monster_falls)
    if (fall.id == id && fall.monster != nullptr) return fall.monster;
  return nullptr;
}

std::optional<std::string_view> key_of(const game::Monster* monster) {
  if (monster == nullptr) return std::nullopt;
  return std::string_view(monster->key);
}

// The last entry whose tick is not after t wins, which relies on the queue being in tick order.
// With (10, 0.8) and (12, 0.5), t 11 gives 0.8 and t 12.5 gives 0.5; at t 9 the first value stands
// in. The queue must not be empty, because front() is read at once.
template <class Queue>
float value_at(const Queue& queue, double t) {
  float value = queue.front().second;
  for (const auto& [tick, v] : queue)
    if (static_cast<double>(tick) <= t) value = v;
  return value;
}

// A count outside 1 to CREATURE_LINK_LIMIT copies nothing and sets no flag, so a creature has
// either all its links or none.
void copy_links(const LinkCentres& from, game::SceneCreature& to) {
  if (from.count < 1 || from.count > game::CREATURE_LINK_LIMIT) return;
  to.has_links = 1;
  to.link_count = from.count;
  std::copy_n(from.centres.begin(), from.count, to.links.begin());
}

}  // namespace

// Builds the art for a monster on first request and finds it again by the record's address.
// shown_creatures keeps the returned pointers while further entries are added, so made_ must be a
// container that leaves its elements in place as it grows, and the cache must outlive the
// creatures.
const game::MonsterDef* ArtMonsters::of(const game::Monster* monster) {
  if (monster == nullptr) return nullptr;
  for (const auto& [from, def] : made_)
    if (from == monster) return &def;
  return &made_.emplace_back(monster, game::monster_for_art(*monster)).second;
}

CreatureFade creature_fade(float t) {
  const float a = std::clamp(t / 1.5f, 0.0f, 1.0f);
  const float opacity = t >= 3.5f ? 0.0f : 1.0f - std::clamp((t - 2.7f) / 0.8f, 0.0f, 1.0f);
  return {ease(a), opacity};
}

std::vector<game::SceneCreature> shown_creatures(const SessionState& state, ArtMonsters& art) {
  std::vector<game::SceneCreature> creatures;
  if (!state.world) return creatures;
  const FightMirror& fights = state.fights;
  const double t = state.display_tick;
  const std::vector<RoamerPlace> places = roamer_places(state);
  // The places list the mirror's monsters first, then the falls still shown.
  const std::size_t living = state.world->header.monsters.size();
  // falls[f] is paired with places[living + f] below, so this filter must keep the same falls in
  // the same order as roamer_places does; otherwise a body would get another monster's pose.
  std::vector<const MonsterFall*> falls;
  for (const MonsterFall& fall : fights.monster_falls)
    if (!(t - static_cast<double>(fall.tick) > FALL_SHOWN_TICKS)) falls.push_back(&fall);

  creatures.reserve(places.size());
  for (std::size_t i = 0; i < places.size(); ++i) {
    const RoamerPlace& place = places[i];
    const game::MonsterDef* def = art.of(place.definition);
    // Null only when the place has no definition, so the code below may dereference it. The index
    // still moves on, which keeps the later falls paired with their places.
    if (def == nullptr) continue;
    game::SceneCreature c;
    c.monster = def;
    c.x = place.x;
    c.y = place.y;
    c.facing = place.facing;
    if (place.dying != 0) {
      const CreatureFade fade = creature_fade(place.age);
      c.pose.dying = 1;
      c.pose.fall = fade.collapse;
      c.pose.alpha = fade.opacity;
    }
    const bool plain = !place.definition->body || game::is_plain_body(place.definition->body);
    if (i < living) {
      if (auto track = fights.monster_tracks.find(place.monster); track != fights.monster_tracks.end()) {
        const MotionSample s = sample_track(track->second.track, t, std::nullopt);
        if (s.walked) {
          c.pose.moving = 1;
          c.pose.walk_phase = *s.walked;
        }
      }
      const double length = place.definition->speed < 2 ? 1.0 : 2.0;
      if (const std::optional<Swing> swing = fight_swing_at(fights, FighterKey{place.monster}, length, t))
        c.pose.attack_swing = swing->arm;
      // plain is false only when a body exists, which makes the dereference valid.
      if (!plain)
        if (auto pose = blend_body_poses(fights.body_trails, place.monster, *place.definition->body, t))
          copy_links(pose->links, c);
    } else if (const std::size_t f = i - living; f < falls.size() && !plain && falls[f]->has_pose != 0) {
      // A fallen monster keeps the pose stored with its fall; the body trails are blended for
      // living ones only.
      copy_links(falls[f]->pose, c);
    }
    creatures.push_back(c);
  }
  return creatures;
}

// For a player the fallen body comes before the pawn, so marks stay on the body while it is shown.
// A player missing from the header has no position at all, and callers must handle that.
std::optional<game::FigurePoint> fighter_position(const SessionState& state, const FighterKey& fighter) {
  if (!state.world) return std::nullopt;
  if (const auto* monster = std::get_if<std::uint32_t>(&fighter))
    return monster_body_pose(state.fights, *monster, state.display_tick);
  const PlayerId player = std::get<PlayerId>(fighter);
  if (const FallenFigure* body = body_record(state, player)) return game::FigurePoint{body->roamer.x, body->roamer.y};
  if (!listed(*state.world, player)) return std::nullopt;
  const MotionSample s = pawn_drawn_position(state, *state.world, player);
  return game::FigurePoint{s.x, s.y};
}

// Works in two steps: recent blows name the fighters, each taken once in order of first mention,
// then each fighter with a known health value and position gets a bar.
std::vector<HealthBar> shown_health_bars(const SessionState& state) {
  std::vector<HealthBar> bars;
  if (!state.world) return bars;
  const FightMirror& fights = state.fights;
  const double t = state.display_tick;
  std::vector<FighterKey> fighters;
  for (const Blow& blow : fights.blows) {
    const double age = t - static_cast<double>(blow.tick);
    if (!(age >= 0 && age <= BAR_TICKS) || find_timed_entry(fights.fallen_figures, blow, t)) continue;
    for (const FighterKey& f : {blow.attacker, blow.target}) {
      if (std::find(fighters.begin(), fighters.end(), f) != fighters.end()) continue;
      // A player whose body is still shown gets no bar.
      if (const auto* player = std::get_if<PlayerId>(&f); player && body_record(state, *player)) continue;
      fighters.push_back(f);
    }
  }
  for (const FighterKey& f : fighters) {
    const auto queue = fights.health_rings.find(f);
    if (queue == fights.health_rings.end() || queue->second.empty()) continue;
    std::optional<std::string_view> creature;
    if (const auto* monster = std::get_if<std::uint32_t>(&f)) {
      creature = key_of(monster_record(fights, *monster));
      // A bar without a creature key is a player's, so a monster whose key cannot be found is
      // dropped here and does not pass for one.
      if (!creature) continue;
    }
    const std::optional<game::FigurePoint> at = fighter_position(state, f);
    if (!at) continue;
    bars.push_back(HealthBar{at->x, at->y, creature, value_at(queue->second, t)});
  }
  return bars;
}

std::vector<HitNumber> shown_hit_numbers(const SessionState& state) {
  std::vector<HitNumber> numbers;
  if (!state.world) return numbers;
  const double seconds_per_tick = state.nominal_tick_interval;
  // One second expressed in ticks. At 0.5 s per tick the window is 2 ticks, and a blow 1.5 ticks
  // old gets the age 0.75 s. The interval must be above zero.
  const double window = 1.0 / seconds_per_tick;
  std::vector<FighterKey> marked;
  for (const Blow& blow : state.fights.blows) {
    const double age = state.display_tick - static_cast<double>(blow.tick);
    if (!(age >= 0 && age <= window)) continue;
    HitNumber number;
    if (const std::optional<game::FigurePoint> at = fighter_position(state, blow.target)) {
      number.x = at->x;
      number.y = at->y;
    } else {
      // With no position for the target, the number falls back to the tile stored in the blow.
      number.x = static_cast<float>(blow.target_tile.x);
      number.y = static_cast<float>(blow.target_tile.y);
    }
    // The first number on a target keeps the centre; later ones in the window are moved aside by
    // one fixed step so that they do not cover it.
    if (std::find(marked.begin(), marked.end(), blow.target) != marked.end()) {
      number.x += HIT_ASIDE_X;
      number.y += HIT_ASIDE_Y;
    } else {
      marked.push_back(blow.target);
    }
    const game::Monster* monster = blow.target_monster;
    // The record carried by the blow is preferred; the lookup serves only monster targets that
    // came without one. A player target found without a record leaves the key empty.
    if (const auto* id = std::get_if<std::uint32_t>(&blow.target); id && monster == nullptr)
      monster = monster_record(state.fights, *id);
    number.creature = key_of(monster);
    number.amount = blow.amount;
    number.age = static_cast<float>(age * seconds_per_tick);
    numbers.push_back(number);
  }
  return numbers;
}

}  // namespace dm::client
