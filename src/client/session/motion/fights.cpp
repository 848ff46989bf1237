/*
 * Answers what fighters are doing at a display time: how far a swing has gone, whom a fighter
 * faces and where a monster's body lies. The answers come from blows, shots, falls and body trails
 * kept in FightMirror, either by scanning the lists or through FightIndex, which sorts them once
 * for a given time and then answers by binary search. Both ways follow the same rules and must be
 * changed together. When players fall, collect_fight_events freezes their figures and
 * record_fight_events stores them, after which their earlier blows no longer make anyone face an
 * opponent.
 */
#include "client/session/motion/fights.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "base/angles.hpp"
#include "client/session/motion/roamers.hpp"
#include "client/session/motion/tracks.hpp"
#include "protocol/messages/game_records.hpp"

namespace dm::client {

namespace {

constexpr double FALL_SPAN = 3.5;
// Widened from float, so the value is a hair below 4.2.
constexpr double YIELD_SPAN = static_cast<double>(4.2f);
constexpr double BLOW_MEMORY = 8.0;


// Both ends count: a fall on the blow's own tick and one at exactly t are included.
bool fell_between(std::span<const FallenFigure> fallen, PlayerId player, std::uint64_t from, double t) {
  return std::any_of(fallen.begin(), fallen.end(), [&](const FallenFigure& f) {
    return f.player == player && f.tick >= from && static_cast<double>(f.tick) <= t;
  });
}

float facing_angle(game::Direction code) {
  return std::atan2(static_cast<float>(game::DIRECTION_DY[code]), static_cast<float>(game::DIRECTION_DX[code]));
}

}  // namespace

// The centre of a link of `size` tiles laid with its corner cell on a tile:
// a link of even size is centred between tiles.
static float link_centre_offset(std::uint8_t size) {
  // Sizes 1 and 3 give 0, sizes 2 and 4 give 0.5. Size 0 is caught first, since size - 1 would
  // make it -1 and yield 0.5 like an even size.
  const float s = size == 0 ? 0.0f : static_cast<float>(size - 1);
  return s * 0.5f - std::floor(s / 2.0f);
}

LinkCentres link_centres(std::span<const game::BodyLink> links, const game::BodyState& place) {
  LinkCentres out;
  const game::LinkPlaces places = game::body_link_places(links, place);
  // Links beyond CREATURE_LINK_LIMIT are dropped, and count tells how many centres are filled.
  const std::size_t n = std::min(links.size(), game::CREATURE_LINK_LIMIT);
  for (std::size_t i = 0; i < n; ++i) {
    const float off = link_centre_offset(links[i].size);
    out.centres[i] = {static_cast<float>(std::clamp(places[i].x, 0, 65535)) + off,
                      static_cast<float>(std::clamp(places[i].y, 0, 65535)) + off};
  }
  out.count = static_cast<std::uint8_t>(n);
  return out;
}

// Here e runs from 0 to 1 with the blow landing at 0.5. The arm rises as a square between 0.4 and
// 0.5, so at 0.45 it stands at 0.25, then holds at 1 until 0.57 and eases off. The flash starts at
// the blow and fades over 0.12, so at 0.56 it is 0.5.
Swing swing_curve(double e) {
  double arm = 0.0;
  if (e < 0.4)
    arm = (1.0 - ease(std::min(e / 0.4, 1.0))) * static_cast<double>(0.55f);
  else if (e < 0.5)
    arm = ((e - 0.4) / 0.1) * ((e - 0.4) / 0.1);
  else if (e < 0.5700000000000001)
    arm = 1.0;
  else
    arm = 1.0 - static_cast<double>(0.45f) * ease(std::clamp((e - 0.5 - 0.07) / 0.43, 0.0, 1.0));
  const double f = e - 0.5;
  const double flash = f >= 0.0 && f < 0.12 ? 1.0 - f / 0.12 : 0.0;
  return Swing{static_cast<float>(arm), static_cast<float>(flash)};
}

std::optional<Swing> fight_swing_at(const FightMirror& fights, const FighterKey& fighter, double length, double t) {
  auto in_swing = [&](std::uint64_t tick) -> std::optional<Swing> {
    // The swing is centred on the blow's tick: with a length of 2 and a blow at tick 100 it runs
    // from 99 to 101. It therefore starts before the blow's tick is reached.
    const double e = (t - static_cast<double>(tick)) / length + 0.5;
    if (e >= 0.0 && e <= 1.0) return swing_curve(e);
    return std::nullopt;
  };
  bool any_blow = false;
  for (const Blow& b : fights.blows) {
    if (b.attacker != fighter || b.shot) continue;
    any_blow = true;
    if (auto s = in_swing(b.tick)) return s;
  }
  // Any blow that is not a shot rules the shots out, even when its own swing is not running at t.
  if (any_blow) return std::nullopt;
  for (const Shot& s : fights.shots) {
    if (s.shooter != fighter) continue;
    if (auto swing = in_swing(s.tick)) return swing;
  }
  return std::nullopt;
}

// Tells whether a player on either side of the blow fell between its tick and t. Monsters are not
// looked up, so a blow between two monsters gives false.
bool find_timed_entry(std::span<const FallenFigure> fallen, const Blow& blow, double t) {
  const auto* attacker = std::get_if<PlayerId>(&blow.attacker);
  const auto* target = std::get_if<PlayerId>(&blow.target);
  if (attacker && target)
    return fell_between(fallen, *attacker, blow.tick, t) || fell_between(fallen, *target, blow.tick, t);
  if (target) return fell_between(fallen, *target, blow.tick, t);
  if (attacker) return fell_between(fallen, *attacker, blow.tick, t);
  return false;
}

std::optional<FighterKey> fight_event_at(const FightMirror& fights, const FighterKey& fighter, double t) {
  std::optional<FighterKey> opponent;
  std::uint64_t blow_tick = 0;
  // The search runs from the back and stops at the first blow that involves the fighter, is at
  // most BLOW_MEMORY ticks old and was not ended by a fall. Attacker and target alike get the
  // other side as opponent.
  for (auto b = fights.blows.rbegin(); b != fights.blows.rend(); ++b) {
    const double age = t - static_cast<double>(b->tick);
    if (!(age >= 0.0 && age <= BLOW_MEMORY) || find_timed_entry(fights.fallen_figures, *b, t)) continue;
    if (b->attacker == fighter)
      opponent = b->target;
    else if (b->target == fighter)
      opponent = b->attacker;
    else
      continue;
    blow_tick = b->tick;
    break;
  }
  for (auto s = fights.shots.rbegin(); s != fights.shots.rend(); ++s) {
    if (s->shooter != fighter) continue;
    const double age = t - static_cast<double>(s->tick);
    // A shot counts from one tick before its own tick, unlike a blow, so the shooter can turn
    // before it leaves.
    if (!(age >= -1.0 && age <= BLOW_MEMORY)) continue;
    // On equal ticks the shot wins; a blow at 12 stands against a shot at 11. Only the last shot
    // inside the window is weighed.
    if (!opponent || s->tick >= blow_tick) opponent = s->target;
    break;
  }
  return opponent;
}

namespace {

// The second part keeps the kinds apart: a player with index 0 and generation 5 and a monster with
// id 5 both have the code 5, but with 0 and 1 beside it.
std::pair<std::uint64_t, std::uint8_t> fighter_code(const FighterKey& fighter) {
  if (const auto* player = std::get_if<PlayerId>(&fighter))
    return {(std::uint64_t{player->index} << 32) | player->generation, 0};
  return {std::get<std::uint32_t>(fighter), 1};
}

}  // namespace

// The index keeps a pointer to the mirror and places in its lists, not copies. It has to be
// rebuilt when blows, shots or falls change or the time moves on, and the mirror must outlive its
// use.
void FightIndex::rebuild(const FightMirror& fights, double t) {
  fights_ = &fights;
  t_ = t;
  entries_.clear();
  const auto add = [&](const FighterKey& fighter, Role role, std::size_t at) {
    const auto [who, monster] = fighter_code(fighter);
    entries_.push_back(Entry{who, monster, role, static_cast<std::uint32_t>(at)});
  };
  for (std::size_t i = 0; i < fights.blows.size(); ++i) {
    const Blow& b = fights.blows[i];
    // Entered whatever its age, because a swing blow outside its window still rules out the
    // fighter's shots in swing_at.
    if (!b.shot) add(b.attacker, Role::Swing, i);
    const double age = t - static_cast<double>(b.tick);
    if (!(age >= 0.0 && age <= BLOW_MEMORY) || find_timed_entry(fights.fallen_figures, b, t)) continue;
    add(b.attacker, Role::Event, i);
    // A fighter who struck itself is entered once.
    if (!(b.target == b.attacker)) add(b.target, Role::Event, i);
  }
  for (std::size_t i = 0; i < fights.shots.size(); ++i) add(fights.shots[i].shooter, Role::Shot, i);
  // With the list place as last key, a fighter's entries of one role stay in list order. So the
  // first running swing and the last event are the same ones the plain scans find.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.monster, a.who, a.role, a.at) < std::tie(b.monster, b.who, b.role, b.at);
  });
}

// The span views entries_ and is void after the next rebuild. An unknown fighter gets an empty
// one.
std::span<const FightIndex::Entry> FightIndex::entries_of(const FighterKey& fighter, Role role) const {
  const auto [who, monster] = fighter_code(fighter);
  const auto key = [](const Entry& e) { return std::tie(e.monster, e.who, e.role); };
  // The key must name the same fields in the same order as the sort in rebuild, or the binary
  // searches go astray.
  const auto wanted = std::tie(monster, who, role);
  const auto first = std::lower_bound(entries_.begin(), entries_.end(), wanted,
                                      [&](const Entry& e, const auto& w) { return key(e) < w; });
  const auto last = std::upper_bound(first, entries_.end(), wanted,
                                     [&](const auto& w, const Entry& e) { return w < key(e); });
  return {first, last};
}

// Gives what fight_swing_at gives for the time of the last rebuild; before the first rebuild there
// is no swing.
std::optional<Swing> FightIndex::swing_at(const FighterKey& fighter, double length) const {
  if (fights_ == nullptr) return std::nullopt;
  auto in_swing = [&](std::uint64_t tick) -> std::optional<Swing> {
    const double e = (t_ - static_cast<double>(tick)) / length + 0.5;
    if (e >= 0.0 && e <= 1.0) return swing_curve(e);
    return std::nullopt;
  };
  // Any swing blow of the fighter decides, struck or not; only without one do its shots.
  const std::span<const Entry> blows = entries_of(fighter, Role::Swing);
  for (const Entry& e : blows)
    if (auto s = in_swing(fights_->blows[e.at].tick)) return s;
  if (!blows.empty()) return std::nullopt;
  for (const Entry& e : entries_of(fighter, Role::Shot))
    if (auto s = in_swing(fights_->shots[e.at].tick)) return s;
  return std::nullopt;
}

std::optional<FighterKey> FightIndex::event_at(const FighterKey& fighter) const {
  if (fights_ == nullptr) return std::nullopt;
  std::optional<FighterKey> opponent;
  std::uint64_t blow_tick = 0;
  if (const std::span<const Entry> events = entries_of(fighter, Role::Event); !events.empty()) {
    // The last entry is enough: rebuild already left out blows that are too old, still to come or
    // ended by a fall.
    const Blow& b = fights_->blows[events.back().at];
    opponent = b.attacker == fighter ? b.target : b.attacker;
    blow_tick = b.tick;
  }
  const std::span<const Entry> shots = entries_of(fighter, Role::Shot);
  for (auto e = shots.rbegin(); e != shots.rend(); ++e) {
    const Shot& s = fights_->shots[e->at];
    const double age = t_ - static_cast<double>(s.tick);
    // Shots were entered without regard to age, so the window is tested here.
    if (!(age >= -1.0 && age <= BLOW_MEMORY)) continue;
    if (!opponent || s.tick >= blow_tick) opponent = s.target;
    break;
  }
  return opponent;
}

// Finds the two samples around t and how far t lies between them. The result points into the
// trail, so it holds only while the trail is unchanged.
std::optional<TrailSample> sample_body_trail(const BodyTrails& trails, std::uint32_t id, double t) {
  auto trail = trails.find(id);
  if (trail == trails.end() || trail->second.empty()) return std::nullopt;
  const auto& samples = trail->second;
  std::size_t n = 0;
  while (n < samples.size() && !(static_cast<double>(samples[n].tick) > t)) ++n;
  // Past the last sample the body rests on it, and before the first it waits there; both sides
  // then point to the same place.
  if (n == samples.size()) return TrailSample{1.0f, &samples.back().place, &samples.back().place};
  if (n == 0) return TrailSample{1.0f, &samples.front().place, &samples.front().place};
  const BodySample& a = samples[n - 1];
  const BodySample& b = samples[n];
  // The loop leaves a.tick <= t < b.tick, so the divisor is above zero. Samples at 10 and 14 with
  // t at 11 give 0.25.
  const double d = (t - static_cast<double>(a.tick)) / (static_cast<double>(b.tick) - static_cast<double>(a.tick));
  return TrailSample{static_cast<float>(d), &a.place, &b.place};
}

std::optional<BodyPose> blend_body_poses(const BodyTrails& trails, std::uint32_t id,
                                         std::span<const game::BodyLink> links, double t) {
  const auto sample = sample_body_trail(trails, id, t);
  // A later place without a facing gives no pose, since its code could not index the direction
  // tables.
  if (!sample || sample->later->facing >= game::NO_STEP) return std::nullopt;
  const LinkCentres earlier = link_centres(links, *sample->earlier);
  const LinkCentres later = link_centres(links, *sample->later);
  const float d = sample->fraction;
  BodyPose pose;
  pose.links.count = std::min(earlier.count, later.count);
  for (std::size_t k = 0; k < pose.links.count; ++k) {
    pose.links.centres[k] = {d * later.centres[k].x + (1.0f - d) * earlier.centres[k].x,
                             d * later.centres[k].y + (1.0f - d) * earlier.centres[k].y};
  }
  const float h1 = facing_angle(sample->later->facing);
  // An earlier place without a facing turns nothing: it starts at the later one.
  const float h0 = sample->earlier->facing < game::NO_STEP ? facing_angle(sample->earlier->facing) : h1;
  // The heading takes the short way round, as in turn_towards, and may end outside -pi..pi.
  float m = std::fmod(h1 - h0 + base::PI, base::TWO_PI);
  if (m < 0.0f) m += base::TWO_PI;
  pose.heading = h0 + d * (m - base::PI);
  return pose;
}

// A tracked monster is placed by its body trail, or by its track when the trail yields no pose.
// One no longer tracked is sought among the falls.
std::optional<game::FigurePoint> monster_body_pose(const FightMirror& fights, std::uint32_t id, double t) {
  if (auto tracked = fights.monster_tracks.find(id); tracked != fights.monster_tracks.end()) {
    const game::Monster* monster = tracked->second.monster;
    if (monster != nullptr && monster->body) {
      auto pose = blend_body_poses(fights.body_trails, id, *monster->body, t);
      if (pose && pose->links.count >= 1) return pose->links.centres[0];
    }
    const MotionSample s = sample_track(tracked->second.track, t, std::nullopt);
    return game::FigurePoint{s.x, s.y};
  }
  for (const MonsterFall& fall : fights.monster_falls) {
    // A fall record places the monster only until the tick of the fall; from then on it gives
    // nothing.
    if (fall.id != id || !(t < static_cast<double>(fall.tick))) continue;
    if (fall.has_pose != 0 && fall.pose.count >= 1) return fall.pose.centres[0];
    std::uint8_t size = 0;
    if (fall.monster != nullptr && fall.monster->body && !fall.monster->body->empty())
      size = fall.monster->body->front().size;
    const float off = link_centre_offset(size);
    // Without a stored pose the head is laid on the fall's tile: a head of size 2 on x = 7 is
    // centred at 7.5, and an unknown size counts as no offset.
    return game::FigurePoint{static_cast<float>(fall.tile.x) + off, static_cast<float>(fall.tile.y) + off};
  }
  return std::nullopt;
}

const game::ItemDef* last_ammo_of(const base::HashMap<FighterKey, const game::ItemDef*>& ammo,
                                  const FighterKey& fighter) {
  auto it = ammo.find(fighter);
  return it == ammo.end() ? nullptr : it->second;
}

bool events_match(const game::WorldEvent& pattern, std::span<const game::WorldEvent> events) {
  // The wire form holds every field, with definitions by their registry
  // place, so equal bytes are equal events.
  protocol::Bytes wanted;
  // A pattern that cannot be written matches nothing.
  if (!protocol::write_world_event(wanted, pattern)) return false;
  protocol::Bytes bytes;
  return std::any_of(events.begin(), events.end(), [&](const game::WorldEvent& e) {
    // Comparing the kinds first spares writing out events that cannot match.
    if (e.index() != pattern.index()) return false;
    bytes.clear();
    return protocol::write_world_event(bytes, e).has_value() && bytes == wanted;
  });
}

double fallen_figure_span(const FallenFigure& figure) { return figure.yielded ? YIELD_SPAN : FALL_SPAN; }

std::vector<CollectedFall> collect_fight_events(const SessionState& session,
                                                std::span<const game::WorldEvent> events) {
  std::vector<CollectedFall> out;
  if (!session.world) return out;
  const WorldMirror& mirror = *session.world;
  // The own player's death may come as YouDied, which carries no player id here, so it is tracked
  // apart from the falls that name someone.
  const bool died = std::any_of(events.begin(), events.end(), [](const game::WorldEvent& e) {
    return std::holds_alternative<game::world_event::YouDied>(e);
  });
  const bool anyone_fell = std::any_of(events.begin(), events.end(), [](const game::WorldEvent& e) {
    return std::holds_alternative<game::world_event::PlayerFell>(e) || std::holds_alternative<game::world_event::Yielded>(e);
  });
  if (!died && !anyone_fell) return out;
  auto names = [&]<class E>(PlayerId id) {
    return std::any_of(events.begin(), events.end(), [&](const game::WorldEvent& e) {
      const E* ev = std::get_if<E>(&e);
      return ev != nullptr && ev->player == id;
    });
  };
  out.reserve(4);
  for (const HeaderPlayer& p : mirror.header.players) {
    // Only falls on the level now shown leave a figure.
    if (p.tile.level != mirror.current_level.level.level) continue;
    const bool yielded = names.operator()<game::world_event::Yielded>(p.id);
    if (!((p.id == mirror.own_player && died) || names.operator()<game::world_event::PlayerFell>(p.id) || yielded))
      continue;
    // The figure is taken as it looks at this moment, then stripped of work, chat, walking and
    // fighting, so that what is stored does not go on with an action cut short.
    game::Roamer r = roamer_figure(session, mirror, p, session.display_tick);
    r.activity = game::FigureActivity::None;
    r.activity_def = {};
    r.work_mode = 0;
    r.shows_product = 0;
    r.held_tool = nullptr;
    r.target = {};
    r.recipe = nullptr;
    r.work_lean = 0.0f;
    r.work_rise = 0.0f;
    r.work_weight = 0.0f;
    r.chat.reset();
    r.walking = 0;
    r.walk_phase = 0.0f;
    r.fight_ammo = nullptr;
    r.bow_draw = r.cast_reach = r.cast_glow = 0.0f;
    r.fight_pose = game::FIGHT_POSE_NONE;
    r.swing = 0.55f;
    r.lunge = 0.0f;
    r.fading = 0;
    // The fallen figure lies on its tile, not at the point between tiles where it may have been
    // drawn.
    r.x = static_cast<float>(p.tile.x);
    r.y = static_cast<float>(p.tile.y);
    out.push_back(CollectedFall{std::move(r), p.id, yielded});
  }
  return out;
}

// The tick given here is the one fell_between compares with a blow's, so it must count on the same
// clock. The figures are moved out of the list, which is taken by value.
void record_fight_events(SessionState& session, std::vector<CollectedFall> collected, std::uint64_t tick,
                         game::Level level) {
  for (CollectedFall& c : collected)
    session.fights.fallen_figures.push_back(FallenFigure{std::move(c.roamer), c.player, tick, level, c.yielded});
}

}  // namespace dm::client
