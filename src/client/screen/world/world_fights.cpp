/*
 * Turns the session's fight records into what one frame draws: creatures with their poses, health
 * bars and hit numbers, all read at the display tick. Each of these lists has a form that returns
 * a fresh list and one that clears and refills the caller's; the first just calls the second. Bars
 * and numbers take the same path: pick the blows of the right age, turn fighters into sortable
 * codes, mark repeats, then find where each fighter is drawn. Creatures instead follow the order
 * of the roamer places and take their definitions from ArtMonsters, so that record has to outlive
 * the list.
 */
#include "client/screen/world/world_fights.hpp"

#include <algorithm>
#include <variant>

#include "client/session/motion/fights.hpp"
#include "client/session/motion/tracks.hpp"
#include "client/session/motion/world_queries.hpp"
#include "game/monster_art.hpp"

namespace dm::client {
namespace {

// This equals the tick at which creature_fade reaches zero opacity, so a fall leaves the list as
// it turns invisible.
constexpr double FALL_SHOWN_TICKS = 3.5;
constexpr double BAR_TICKS = 8.0;
// Both shifts are in tiles, like the positions they are added to.
constexpr float HIT_ASIDE_X = 0.1458333f;
constexpr float HIT_ASIDE_Y = 0.0625f;

// The fallen player's record still drawn at the display tick.
const FallenFigure* body_record(const SessionState& state, PlayerId player) {
  for (const FallenFigure& body : state.fights.fallen_figures) {
    const double age = state.display_tick - static_cast<double>(body.tick);
    // A body whose tick is still ahead of the display tick has a negative age and is passed over;
    // the far end of the span depends on the body itself.
    if (body.player == player && age >= 0 && age <= fallen_figure_span(body)) return &body;
  }
  return nullptr;
}

// A plain scan suits the single question fighter_position asks; passes over many fighters sort the
// ids once through listed_players instead.
bool listed(const WorldMirror& mirror, PlayerId player) {
  return std::any_of(mirror.header.players.begin(), mirror.header.players.end(),
                     [&](const HeaderPlayer& p) { return p.id == player; });
}

// The monster record of a fighter: its track's, else its fall's.
const game::Monster* monster_record(const FightMirror& fights, std::uint32_t id) {
  // A track that exists but carries no monster falls through to the falls rather than ending the
  // search.
  if (auto track = fights.monster_tracks.find(id); track != fights.monster_tracks.end() && track->second.monster)
    return track->second.monster;
  for (const MonsterFall& fall : fights.monster_falls)
    if (fall.id == id && fall.monster != nullptr) return fall.monster;
  return nullptr;
}

// The view borrows the key's characters, so whatever stores it must not outlive them.
std::optional<std::string_view> key_of(const game::Monster* monster) {
  if (monster == nullptr) return std::nullopt;
  return std::string_view(monster->key);
}

// The queue must not be empty, since front() is read first. The last entry at or before t wins,
// and a time before the first entry gets the first value: with (10, 1.0) and (14, 0.6), t = 9 and
// t = 12 both give 1.0 and t = 14 gives 0.6.
template <class Queue>
float value_at(const Queue& queue, double t) {
  float value = queue.front().second;
  for (const auto& [tick, v] : queue)
    if (static_cast<double>(tick) <= t) value = v;
  return value;
}

void copy_links(const LinkCentres& from, game::SceneCreature& to) {
  // A count outside 1 to the limit leaves the creature without links and keeps the copy within its
  // fixed room.
  if (from.count < 1 || from.count > game::CREATURE_LINK_LIMIT) return;
  to.has_links = 1;
  to.link_count = from.count;
  std::copy_n(from.centres.begin(), from.count, to.links.begin());
}

}  // namespace

const game::MonsterDef* ArtMonsters::of(const game::Monster* monster) {
  if (monster == nullptr) return nullptr;
  // Only the first used_ records count. Later ones are left from an earlier frame and could match
  // by address while holding an outdated definition.
  for (std::size_t i = 0; i < used_; ++i)
    if (made_[i].first == monster) return &made_[i].second;
  // The deque grows at its end only, which leaves the definitions already handed out where they
  // are. After a clear with three records kept, the first three kinds overwrite those and the
  // fourth adds one.
  if (used_ == made_.size()) made_.emplace_back();
  auto& [from, def] = made_[used_++];
  from = monster;
  game::fill_monster_for_art(*monster, def);
  return &def;
}

CreatureFade creature_fade(float t) {
  const float a = std::clamp(t / 1.5f, 0.0f, 1.0f);
  // Opacity falls in a straight line from 2.7 over 0.8 ticks, so t = 3.1 gives 0.5. The separate
  // case at 3.5 makes the end exactly zero, whatever rounding the division leaves.
  const float opacity = t >= 3.5f ? 0.0f : 1.0f - std::clamp((t - 2.7f) / 0.8f, 0.0f, 1.0f);
  return {ease(a), opacity};
}

std::vector<game::SceneCreature> shown_creatures(const SessionState& state, ArtMonsters& art) {
  FightIndex index;
  index.rebuild(state.fights, state.display_tick);
  std::vector<game::SceneCreature> creatures;
  shown_creatures(state, index, art, creatures);
  return creatures;
}

void shown_creatures(const SessionState& state, const FightIndex& index, ArtMonsters& art,
                     std::vector<game::SceneCreature>& creatures) {
  creatures.clear();
  if (!state.world) return;
  const FightMirror& fights = state.fights;
  const double t = state.display_tick;
  thread_local std::vector<RoamerPlace> places;
  roamer_places(state, places);
  // The places list the mirror's monsters first, then the falls still shown.
  const std::size_t living = state.world->header.monsters.size();
  thread_local std::vector<const MonsterFall*> falls;
  // The order and the filter here have to agree with the falls roamer_places lists, because the
  // two are paired by index below. A fall whose tick is still ahead is kept too.
  falls.clear();
  for (const MonsterFall& fall : fights.monster_falls)
    if (!(t - static_cast<double>(fall.tick) > FALL_SHOWN_TICKS)) falls.push_back(&fall);

  creatures.reserve(places.size());
  for (std::size_t i = 0; i < places.size(); ++i) {
    const RoamerPlace& place = places[i];
    const game::MonsterDef* def = art.of(place.definition);
    // Skipping an unknown kind does not disturb the pairing, as i still moves on with the places.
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
    // A missing body counts as plain, and that is what allows the body to be dereferenced below
    // once `plain` is false.
    const bool plain = !place.definition->body || game::is_plain_body(place.definition->body);
    // Only living monsters get a walk, a swing or a blended pose; a falling one keeps the links
    // recorded with its fall.
    if (i < living) {
      if (auto track = fights.monster_tracks.find(place.monster); track != fights.monster_tracks.end()) {
        const MotionSample s = sample_track(track->second.track, t, std::nullopt);
        if (s.walked) {
          c.pose.moving = 1;
          c.pose.walk_phase = *s.walked;
        }
      }
      // The swing length handed to the index follows the monster's speed: speed 1 gives 1, speed 2
      // or more gives 2.
      const double length = place.definition->speed < 2 ? 1.0 : 2.0;
      if (const std::optional<Swing> swing = index.swing_at(FighterKey{place.monster}, length))
        c.pose.attack_swing = swing->arm;
      if (!plain)
        if (auto pose = blend_body_poses(fights.body_trails, place.monster, *place.definition->body, t))
          copy_links(pose->links, c);
    } else if (const std::size_t f = i - living; f < falls.size() && !plain && falls[f]->has_pose != 0) {
      copy_links(falls[f]->pose, c);
    }
    creatures.push_back(c);
  }
}

namespace {

// A fighter as one sortable number pair: monsters after players.
struct FighterCode {
  // The defaulted comparison goes through the members in order, so this one decides first and
  // keeps a monster id from matching a player's number.
  std::uint8_t monster = 0;
  std::uint64_t who = 0;
  friend auto operator<=>(const FighterCode&, const FighterCode&) = default;
};
FighterCode code_of(const FighterKey& fighter) {
  // The index fills the upper 32 bits and the generation the lower: index 3, generation 2 becomes
  // 12884901890. Two generations of one index therefore stay different fighters.
  if (const auto* player = std::get_if<PlayerId>(&fighter))
    return {0, (std::uint64_t{player->index} << 32) | player->generation};
  return {1, std::get<std::uint32_t>(fighter)};
}

// The header's players, sorted, for a pass that asks about many of them.
const std::vector<std::uint64_t>& listed_players(const WorldMirror& mirror) {
  // The reference returned is to this one list per thread, so the next call rewrites it; use it
  // within a single pass.
  thread_local std::vector<std::uint64_t> ids;
  ids.clear();
  for (const HeaderPlayer& p : mirror.header.players) ids.push_back(code_of(FighterKey{p.id}).who);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Gives the answer of fighter_position for passes over many fighters. The caller must have checked
// that there is a world and must pass the sorted ids of listed_players, or the binary search
// fails.
std::optional<game::FigurePoint> position_of(const SessionState& state, const FighterKey& fighter,
                                             const std::vector<std::uint64_t>& listed_ids) {
  if (const auto* monster = std::get_if<std::uint32_t>(&fighter))
    return monster_body_pose(state.fights, *monster, state.display_tick);
  const PlayerId player = std::get<PlayerId>(fighter);
  // The fallen body is tried before the player list, so a fallen player who is no longer listed
  // still has a place.
  if (const FallenFigure* body = body_record(state, player)) return game::FigurePoint{body->roamer.x, body->roamer.y};
  if (!std::binary_search(listed_ids.begin(), listed_ids.end(), code_of(fighter).who)) return std::nullopt;
  const MotionSample s = pawn_drawn_position(state, *state.world, player);
  return game::FigurePoint{s.x, s.y};
}

// Fighters in the order they were met, each marked when met before.
struct Met {
  FighterCode code;
  // The index into the caller's own list, unique within a pass; it leads back to the fighter or
  // the blow after sorting.
  std::uint32_t order = 0;
  bool again = false;
};
// Sorting by code, then order, brings the same fighter together with the earliest first. Meetings
// A, B, A become A0, A2, B1; A2 is marked, and the second sort restores A0, B1, A2.
void mark_repeats(std::vector<Met>& met) {
  std::sort(met.begin(), met.end(), [](const Met& a, const Met& b) {
    return a.code != b.code ? a.code < b.code : a.order < b.order;
  });
  for (std::size_t i = 1; i < met.size(); ++i) met[i].again = met[i].code == met[i - 1].code;
  std::sort(met.begin(), met.end(), [](const Met& a, const Met& b) { return a.order < b.order; });
}

}  // namespace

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

std::vector<HealthBar> shown_health_bars(const SessionState& state) {
  std::vector<HealthBar> bars;
  shown_health_bars(state, bars);
  return bars;
}

void shown_health_bars(const SessionState& state, std::vector<HealthBar>& bars) {
  bars.clear();
  if (!state.world) return;
  const FightMirror& fights = state.fights;
  const double t = state.display_tick;
  thread_local std::vector<FighterKey> fighters;
  thread_local std::vector<Met> met;
  fighters.clear();
  met.clear();
  for (const Blow& blow : fights.blows) {
    const double age = t - static_cast<double>(blow.tick);
    // A blow still ahead of the display tick has a negative age and raises no bar yet.
    if (!(age >= 0 && age <= BAR_TICKS) || find_timed_entry(fights.fallen_figures, blow, t)) continue;
    // Both sides of a blow get a bar, the attacker met first; the order stored is the fighter's
    // index before it is pushed.
    for (const FighterKey& f : {blow.attacker, blow.target}) {
      met.push_back({code_of(f), static_cast<std::uint32_t>(fighters.size())});
      fighters.push_back(f);
    }
  }
  mark_repeats(met);
  const std::vector<std::uint64_t>& listed_ids = listed_players(*state.world);
  for (const Met& m : met) {
    if (m.again) continue;
    const FighterKey& f = fighters[m.order];
    // position_of would answer with the body's place here, so fallen players have to be dropped
    // beforehand.
    if (const auto* player = std::get_if<PlayerId>(&f); player && body_record(state, *player)) continue;
    const auto queue = fights.health_rings.find(f);
    // The empty check also guards value_at, which reads the front entry.
    if (queue == fights.health_rings.end() || queue->second.empty()) continue;
    std::optional<std::string_view> creature;
    if (const auto* monster = std::get_if<std::uint32_t>(&f)) {
      creature = key_of(monster_record(fights, *monster));
      // A monster of unknown kind gets no bar, whereas a player goes on with `creature` left
      // empty.
      if (!creature) continue;
    }
    const std::optional<game::FigurePoint> at = position_of(state, f, listed_ids);
    if (!at) continue;
    bars.push_back(HealthBar{at->x, at->y, creature, value_at(queue->second, t)});
  }
}

std::vector<HitNumber> shown_hit_numbers(const SessionState& state) {
  std::vector<HitNumber> numbers;
  shown_hit_numbers(state, numbers);
  return numbers;
}

void shown_hit_numbers(const SessionState& state, std::vector<HitNumber>& numbers) {
  numbers.clear();
  if (!state.world) return;
  const double seconds_per_tick = state.nominal_tick_interval;
  // One second in ticks: an interval of 0.5 seconds gives a window of 2 ticks.
  const double window = 1.0 / seconds_per_tick;
  thread_local std::vector<Met> met;
  met.clear();
  const std::vector<Blow>& blows = state.fights.blows;
  for (std::size_t i = 0; i < blows.size(); ++i) {
    const double age = state.display_tick - static_cast<double>(blows[i].tick);
    if (age >= 0 && age <= window) met.push_back({code_of(blows[i].target), static_cast<std::uint32_t>(i)});
  }
  mark_repeats(met);
  const std::vector<std::uint64_t>& listed_ids = listed_players(*state.world);
  for (const Met& m : met) {
    const Blow& blow = blows[m.order];
    const double age = state.display_tick - static_cast<double>(blow.tick);
    HitNumber number;
    // A target with no drawn place any more still shows its number, on the tile stored in the
    // blow.
    if (const std::optional<game::FigurePoint> at = position_of(state, blow.target, listed_ids)) {
      number.x = at->x;
      number.y = at->y;
    } else {
      number.x = static_cast<float>(blow.target_tile.x);
      number.y = static_cast<float>(blow.target_tile.y);
    }
    // A second mark on one target sits aside.
    if (m.again) {
      // The shift is the same for each repeat, so a third mark lands where the second does.
      number.x += HIT_ASIDE_X;
      number.y += HIT_ASIDE_Y;
    }
    // The blow's own monster record comes first; the tracks and falls are searched only when it
    // has none. Unlike a bar, a number is kept even if no kind is found.
    const game::Monster* monster = blow.target_monster;
    if (const auto* id = std::get_if<std::uint32_t>(&blow.target); id && monster == nullptr)
      monster = monster_record(state.fights, *id);
    number.creature = key_of(monster);
    number.amount = blow.amount;
    number.age = static_cast<float>(age * seconds_per_tick);
    numbers.push_back(number);
  }
}

}  // namespace dm::client
