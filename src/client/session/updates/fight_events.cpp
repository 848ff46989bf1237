/*
 * Records the fighting of a world update for drawing and keeps track of the player's current
 * opponent. take_fight_snapshot copies the ground items and target tiles that record_fights later
 * needs from the mirror's state at that moment. record_fights turns events into blows, shots and
 * falls, pairing a hit with a shot still in flight. update_opponent must follow it for the same
 * update, as it reads landed_shots to tell a shot's arrival from a new strike.
 * expire_fight_records removes what the display has left behind.
 */
#include "client/session/updates/fight_events.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/angles.hpp"
#include "base/invariant.hpp"
#include "game/creature_kinds.hpp"
#include "client/session/motion/fights.hpp"
#include "client/session/motion/tracks.hpp"
#include "client/session/closers.hpp"
#include "game/engine/goals.hpp"
#include "game/engine/steps.hpp"
#include "game/state/inventory.hpp"

namespace dm::client {

namespace {

namespace e = game::world_event;

// Given to a shot between levels, where tiles have no distance to count.
constexpr std::uint64_t OTHER_LEVEL_FLIGHT = 16384;
constexpr double FALL_KEPT = 3.5;
constexpr double MEAL_KEPT = 2.0;
constexpr std::uint64_t OPPONENT_IDLE = 8;

// The monster's attack style: 0 melee, 1 ranged, 2 magic.
std::uint8_t attack_style(const game::Monster& def) { return def.class_a; }

// Such a monster fills one tile, so the searches for a better tile on its body are skipped.
bool one_plain_link(const game::Monster& def) {
  return def.body && def.body->size() == 1 && def.body->front().kind == game::LinkKind::Head &&
         def.body->front().size == 1;
}

// A monster named by the header with a definition the mirror knows.
const game::Monster* listed_definition(const WorldMirror& mirror, const HeaderMonster& m) {
  // The header's kind is an index into the mirror's definitions, and one past the end gives null.
  return m.kind < mirror.monster_kinds.size() ? &mirror.monster_kinds[m.kind] : nullptr;
}

// The context points into the mirror and must not outlive it.
game::PathContext map_context(const WorldMirror& mirror) {
  return game::PathContext{&mirror.sides.grids, &mirror.levels, &mirror.blocked_tiles, nullptr, nullptr};
}

// A fighter key holds either a PlayerId or a monster's number, so a monster is never taken for the
// player.
bool is_own(const WorldMirror& mirror, const FighterKey& f) {
  const PlayerId* p = std::get_if<PlayerId>(&f);
  return p != nullptr && *p == mirror.own_player;
}

// Where a many-tile monster's shot leaves its body towards `target`.
Tile leaving_tile(const WorldMirror& mirror, const HeaderLookup& listed, std::uint32_t shooter, Tile from, Tile target) {
  const HeaderMonster* m = listed.monster(shooter);
  const game::Monster* def = m ? listed_definition(mirror, *m) : nullptr;
  // Without a body of several tiles there is nothing to search, and the tracked tile stands. The
  // same tile is the answer when no candidate below fits.
  if (def == nullptr || !def->body || one_plain_link(*def)) return from;
  const game::BodyFootprint footprint = game::body_footprint(*def->body, body_place(*m));
  const game::PathContext context = map_context(mirror);
  const std::uint8_t style = attack_style(*def);
  // Ranged monsters search a band up to 6 and magic ones up to 5. The tiles are sorted first, so
  // the first with a clear line is also the nearest to the target.
  if (style == 1 || style == 2) {
    std::vector<Tile> tiles = collect_band_tiles(footprint, target, 1, style == 1 ? 6 : 5, false);
    sort_tiles_by_distance(tiles, target);
    for (const Tile t : tiles)
      if (game::line_is_clear(context, t, target)) return t;
    return from;
  }
  std::optional<Tile> found;
  // The callback can't stop the walk, so it keeps the first match and ignores the rest. The tile
  // must be on the target's level with an open side towards it.
  band_tiles(footprint, target, 1, 1, false, [&](Tile t) {
    if (!found && t.level == target.level &&
        game::side_open(mirror.sides.grids, t, game::direction_between(t, target)))
      found = t;
  });
  return found.value_or(from);
}

// Where a player's shot lands on a many-tile monster.
Tile landing_tile(const WorldMirror& mirror, const HeaderLookup& listed, PlayerId shooter, Tile from, std::uint32_t target,
                  Tile at) {
  // The player's own range comes from the mirror's worn items and another's from the header. A
  // shooter who isn't listed keeps 1 and takes the adjacent search below.
  std::uint8_t range = 1;
  if (shooter == mirror.own_player)
    range = game::equipment_totals(mirror.worn_items).range;
  else if (const HeaderPlayer* p = listed.player(shooter))
    range = game::equipment_totals(p->worn).range;
  const HeaderMonster* m = listed.monster(target);
  const game::Monster* def = m ? listed_definition(mirror, *m) : nullptr;
  if (def == nullptr || !def->body || one_plain_link(*def)) return at;
  const game::BodyFootprint footprint = game::body_footprint(*def->body, body_place(*m));
  // A shooter standing inside the body has no near side to aim for.
  if (game::footprint_contains(footprint, from)) return at;
  if (range > 1) {
    const game::PathContext context = map_context(mirror);
    // Sorted by distance from the shooter, so the shot lands on the nearest tile of the body that
    // the line reaches.
    std::vector<Tile> tiles = collect_band_tiles(footprint, from, 1, range, false);
    sort_tiles_by_distance(tiles, from);
    for (const Tile t : tiles)
      if (game::line_is_clear(context, from, t)) return t;
    return at;
  }
  std::optional<Tile> found;
  band_tiles(footprint, from, 1, 1, false, [&](Tile t) {
    if (!found && game::side_open(mirror.sides.grids, from, game::direction_between(from, t))) found = t;
  });
  return found.value_or(at);
}

// Who shot at whom.
struct ShotPair {
  FighterKey shooter;
  FighterKey target;
  friend bool operator==(const ShotPair&, const ShotPair&) = default;
};
// Hashes the same two fields that equality compares. Their order counts, as A shooting at B is a
// different pair from B shooting at A.
void hash_append(base::SipHash13& h, const ShotPair& p) {
  hash_append(h, p.shooter);
  hash_append(h, p.target);
}

// The shots of earlier updates still flying, by pair, oldest first. Shots
// of this update never qualify, so the index made at the first blow holds
// for the whole pass.
class OpenShots {
 public:
  // Gives each flying shot of a pair once, oldest first: with shots at indexes 2 and 5, the first
  // hit gets 2, the second 5 and a third null. The pointer goes into the vector, so use it before
  // another shot is added.
  Shot* take(std::vector<Shot>& shots, std::uint64_t tick, const ShotPair& pair) {
    if (!made_) make(shots, tick);
    auto found = open_.find(pair);
    if (found == open_.end() || found->second.next == found->second.indexes.size()) return nullptr;
    return &shots[found->second.indexes[found->second.next++]];
  }

 private:
  struct Queue {
    std::vector<std::size_t> indexes;
    std::size_t next = 0;
  };
  // Stores indexes rather than pointers because record_shot may grow the vector during the pass.
  // Growth keeps the indexes right, but erasing shots before the pass ends would not.
  void make(const std::vector<Shot>& shots, std::uint64_t tick) {
    made_ = true;
    for (std::size_t i = 0; i < shots.size(); ++i)
      if (shots[i].hit == 0 && shots[i].tick < tick) open_[ShotPair{shots[i].shooter, shots[i].target}].indexes.push_back(i);
  }
  bool made_ = false;
  base::HashMap<ShotPair, Queue> open_;
};

void record_blow(SessionState& session, const WorldMirror& mirror, const HeaderLookup& listed, const e::Hit& hit,
                 OpenShots& open) {
  FightMirror& fights = session.fights;
  const std::uint64_t tick = mirror.header.tick;
  // Only this tick's arrivals are kept, as update_opponent asks about no others.
  std::erase_if(fights.landed_shots, [&](const LandedShot& l) { return l.tick != tick; });
  bool shot_flag = false;
  // Finding a flying shot makes this hit its arrival. The shot is marked even if the struck
  // fighter has no known position and no blow is recorded.
  if (Shot* s = open.take(fights.shots, tick, ShotPair{hit.striker, hit.struck})) {
    s->hit = 1;
    fights.landed_shots.push_back(LandedShot{hit.striker, hit.struck, tick});
    shot_flag = true;
  }
  if (const auto place = fighter_track_position(fights, mirror, listed, hit.struck))
    fights.blows.push_back(Blow{tick, place->monster, hit.striker, hit.struck, hit.damage, place->tile, shot_flag});
}

void record_shot(SessionState& session, const WorldMirror& mirror, const HeaderLookup& listed, const e::Shot& shot,
                 const FightSnapshot& snapshot) {
  FightMirror& fights = session.fights;
  const std::uint64_t tick = mirror.header.tick;
  // The tick and the ammunition are noted before the position check, so they hold even when the
  // shot can't be drawn.
  if (is_own(mirror, shot.shooter)) fights.last_shot_tick = tick;
  if (shot.ammunition != nullptr) fights.last_ammo.insert_or_assign(shot.shooter, shot.ammunition);
  const auto shooter = fighter_track_position(fights, mirror, listed, shot.shooter);
  const auto target = fighter_track_position(fights, mirror, listed, shot.target);
  if (!shooter || !target) return;
  Tile s = shooter->tile;
  Tile t = target->tile;
  const std::uint32_t* shooter_monster = std::get_if<std::uint32_t>(&shot.shooter);
  // A monster hitting a monster adjusts where the shot leaves; a player hitting a monster adjusts
  // where it lands. A player as target keeps a single tile, and only a monster shooter's end is
  // adjusted.
  if (const std::uint32_t* target_monster = std::get_if<std::uint32_t>(&shot.target)) {
    if (shooter_monster != nullptr)
      s = leaving_tile(mirror, listed, *shooter_monster, s, t);
    else
      t = landing_tile(mirror, listed, std::get<PlayerId>(shot.shooter), s, *target_monster, t);
  } else {
    const PlayerId player = std::get<PlayerId>(shot.target);
    const auto old = std::ranges::find(snapshot.shot_targets, player, &std::pair<PlayerId, Tile>::first);
    // The snapshot's tile replaces the tracked one, so the shot flies to where the player stood
    // when the snapshot was taken. This comes before leaving_tile, which depends on the target.
    if (old != snapshot.shot_targets.end()) t = old->second;
    if (shooter_monster != nullptr) s = leaving_tile(mirror, listed, *shooter_monster, s, t);
  }
  // One tick plus one for every full 4 tiles: 3 tiles give 1, 9 tiles give 1 + 2 = 3.
  const std::uint64_t flight = s.level == t.level ? 1 + game::chebyshev(s, t) / 4 : OTHER_LEVEL_FLIGHT;
  fights.shots.push_back(Shot{missile_kind(listed, shot.shooter, shooter->monster), shot.ammunition, tick,
                              shooter->monster, target->monster, flight, shot.shooter, shot.target, s, t, 0});
}

// Keeps what is needed to draw the fall after the monster has gone: its last tile, facing, pose
// and the items that lay there. A monster without a track leaves no record.
void record_fall(SessionState& session, const WorldMirror& mirror, std::uint32_t id, const FightSnapshot& snapshot) {
  FightMirror& fights = session.fights;
  if (fights.monster_tracks.empty()) return;
  const auto tracked = fights.monster_tracks.find(id);
  if (tracked == fights.monster_tracks.end()) return;
  const Track& track = tracked->second.track;
  base::require(track.count > 0, "a track has a stop");
  const Tile at = track.stops[track.count - 1].tile;
  const game::Monster* def = tracked->second.monster;

  const game::BodyState* place = nullptr;
  // The newest place of the body trail supplies both facing and pose. Without one, the facing last
  // stored is used, or HALF_PI if there is none.
  if (auto trail = fights.body_trails.find(id); trail != fights.body_trails.end() && !trail->second.empty())
    place = &trail->second.back().place;
  const game::Direction code = place ? place->facing : game::NO_STEP;

  MonsterFall fall;
  const auto facing = fights.monster_facing.find(id);
  fall.facing = facing != fights.monster_facing.end() ? facing->second : base::HALF_PI;
  // Values below NO_STEP are the real directions, and only they may index the direction tables.
  if (code < game::NO_STEP) {
    fall.facing = std::atan2(static_cast<float>(game::DIRECTION_DY[code]), static_cast<float>(game::DIRECTION_DX[code]));
    if (def != nullptr && def->body) fall.pose = link_centres(*def->body, *place);
    fall.has_pose = 1;
  }
  // Collects the items on the fall's tile in the snapshot's order and stops at the first of kind
  // 2, leaving out that one and those behind it.
  for (const GroundItem& g : snapshot.ground) {
    if (g.tile != at) continue;
    if (g.kind == 2) break;
    fall.ground.push_back(g);
  }
  fall.monster = def;
  fall.tick = mirror.header.tick;
  fall.id = id;
  fall.tile = at;
  fights.monster_falls.push_back(std::move(fall));
}

}  // namespace

// Tiles on different levels count as 65535 apart, which sorts them behind those on the reference's
// level.
std::uint32_t band_distance(Tile a, Tile b) { return a.level != b.level ? 65535u : game::chebyshev(a, b); }

std::vector<Tile> collect_band_tiles(const game::BodyFootprint& footprint, Tile reference, std::uint16_t min,
                                     std::uint16_t max, bool half_open) {
  std::vector<Tile> tiles;
  band_tiles(footprint, reference, min, max, half_open, [&](Tile t) { tiles.push_back(t); });
  return tiles;
}

// The sort is stable, so tiles equally far away keep the order the band gave them and the same
// shot picks the same tile each time.
void sort_tiles_by_distance(std::vector<Tile>& tiles, Tile reference) {
  std::stable_sort(tiles.begin(), tiles.end(),
                   [&](Tile a, Tile b) { return band_distance(a, reference) < band_distance(b, reference); });
}

// Takes only what the events call for: ground items if a monster fell, and tiles of players who
// were shot at. Call it before the mirror changes, because the values are those of that moment.
FightSnapshot take_fight_snapshot(const WorldMirror& mirror, std::span<const game::WorldEvent> events) {
  FightSnapshot snapshot;
  if (std::ranges::any_of(events, [](const game::WorldEvent& ev) { return std::holds_alternative<e::MonsterFell>(ev); }))
    snapshot.ground = mirror.ground_items;
  std::vector<PlayerId> targets;
  for (const game::WorldEvent& ev : events) {
    const e::Shot* shot = std::get_if<e::Shot>(&ev);
    if (const PlayerId* target = shot ? std::get_if<PlayerId>(&shot->target) : nullptr) targets.push_back(*target);
  }
  if (targets.empty()) return snapshot;
  // Going over the players rather than the targets gives one entry to a player shot at several
  // times.
  for (const HeaderPlayer& p : mirror.header.players)
    if (std::ranges::find(targets, p.id) != targets.end()) snapshot.shot_targets.emplace_back(p.id, p.tile);
  return snapshot;
}

// Monsters get a missile by creature kind, then by style: 2 for magic and 3 otherwise or without a
// definition. Players get 10 for a weapon of magic style and 9 in other cases, also when not
// listed.
std::uint64_t missile_kind(const HeaderLookup& listed, const FighterKey& shooter, const game::Monster* shooter_def) {
  if (std::holds_alternative<std::uint32_t>(shooter)) {
    if (shooter_def == nullptr) return 3;
    switch (game::creature_kind_by_name(shooter_def->key)) {
      case 8:   // gravelmaw
      case 10:  // cairn
        return 4;
      case 13: return 8;  // grumbleback
      case 16: return 5;  // mossbuck
      case 17: return 7;  // inkcap
      case 18: return 6;  // loghermit
      default: return attack_style(*shooter_def) == 2 ? 2 : 3;
    }
  }
  const HeaderPlayer* p = listed.player(std::get<PlayerId>(shooter));
  const game::ItemDef* weapon = p ? p->worn.worn[static_cast<std::size_t>(game::EquipPart::Weapon)] : nullptr;
  if (weapon == nullptr) return 9;
  return game::equipment_totals(p->worn).style == game::CombatStyle::Magic ? 10 : 9;
}

void record_fights(SessionState& session, std::span<const game::WorldEvent> events, const FightSnapshot& snapshot) {
  if (!session.world) return;
  const WorldMirror& mirror = *session.world;
  // One index serves the whole pass, so two hits of the same pair take two different shots.
  OpenShots open;
  const HeaderLookup listed(mirror.header);
  for (const game::WorldEvent& event : events) {
    if (const auto* hit = std::get_if<e::Hit>(&event))
      record_blow(session, mirror, listed, *hit, open);
    else if (const auto* shot = std::get_if<e::Shot>(&event))
      record_shot(session, mirror, listed, *shot, snapshot);
    else if (const auto* fell = std::get_if<e::MonsterFell>(&event))
      record_fall(session, mirror, fell->monster, snapshot);
    else if (std::holds_alternative<e::YouDied>(event))
      session.fights.death_tick = mirror.header.tick;
    else if (std::holds_alternative<e::Ate>(event)) {
      // The list is pruned by expire_fight_records, while last_meal_tick outlasts it.
      session.fights.meal_ticks.push_back(mirror.header.tick);
      session.fights.last_meal_tick = mirror.header.tick;
    }
  }
}

void update_opponent(SessionState& session, std::span<const game::WorldEvent> events) {
  if (!session.world) return;
  const WorldMirror& mirror = *session.world;
  const WorldHeader& header = mirror.header;
  FightMirror& fights = session.fights;
  const std::uint64_t tick = header.tick;
  // Orders sent but not yet handled: 7 sent and 5 handled leave 2. The cast makes the result
  // negative, not huge, if the handled count is ahead.
  const auto waiting = static_cast<std::int32_t>(fights.orders_sent - header.orders_handled);
  bool died = false;
  auto consider = [&](std::uint32_t candidate) {
    // While orders wait, a different monster can't become the opponent, since the player may
    // already have chosen otherwise. The current one still has its tick renewed.
    if (waiting <= 0 || (fights.opponent && fights.opponent->first == candidate))
      fights.opponent = std::pair{candidate, tick};
  };
  for (const game::WorldEvent& event : events) {
    if (const auto* hit = std::get_if<e::Hit>(&event)) {
      const std::uint32_t* monster = std::get_if<std::uint32_t>(&hit->struck);
      if (!is_own(mirror, hit->striker) || monster == nullptr) continue;
      const bool arrival = std::ranges::any_of(fights.landed_shots, [&](const LandedShot& l) {
        return l.shooter == hit->striker && l.target == hit->struck && l.tick == tick;
      });
      // An arriving shot was counted when it was fired; counting it again could bring back a
      // target the player has since left.
      if (!arrival) consider(*monster);
    } else if (const auto* shot = std::get_if<e::Shot>(&event)) {
      const std::uint32_t* monster = std::get_if<std::uint32_t>(&shot->target);
      if (is_own(mirror, shot->shooter) && monster != nullptr) consider(*monster);
    } else if (const auto* fell = std::get_if<e::MonsterFell>(&event)) {
      if (fights.opponent && fights.opponent->first == fell->monster) fights.opponent.reset();
    } else if (std::holds_alternative<e::YouDied>(event)) {
      died = true;
    }
  }
  if (header.pending_steps.empty() && fights.opponent) {
    // An opponent last seen at tick 100 stays through 108 and goes at 109, provided no steps are
    // pending. A tick not later than the stored one counts as 0, avoiding an unsigned wrap.
    const std::uint64_t since = tick > fights.opponent->second ? tick - fights.opponent->second : 0;
    if (since > OPPONENT_IDLE) fights.opponent.reset();
  }
  // With every order handled and activity kind 0 the opponent goes at once, even one set in the
  // loop above.
  if (header.orders_handled == fights.orders_sent && header.activity.kind == 0) fights.opponent.reset();
  // Handled after the loop, so an event behind the death in the same update can't leave an
  // opponent set.
  if (died) {
    fights.opponent.reset();
    session.pending_order_arrival = PendingOrderArrival{};
    session.selected_pack_slot.reset();
    close_open_dialog(session);
  }
}

void expire_fight_records(FightMirror& fights, double display, double tick_length) {
  // At least 8 ticks: a tick length of 0.1 gives 10, while 0.5 gives 2 and is raised to 8.
  const double span = std::max(1.0 / tick_length, 8.0);
  auto age = [&](std::uint64_t tick) { return display - static_cast<double>(tick); };
  // Written as a negated comparison, so a record whose age is NaN is removed too instead of
  // staying for good.
  std::erase_if(fights.blows, [&](const Blow& b) { return !(age(b.tick) <= span); });
  std::erase_if(fights.monster_falls, [&](const MonsterFall& f) { return !(age(f.tick) <= FALL_KEPT); });
  std::erase_if(fights.fallen_figures, [&](const FallenFigure& f) { return !(age(f.tick) <= span); });
  std::erase_if(fights.meal_ticks, [&](std::uint64_t t) { return !(age(t) <= MEAL_KEPT); });
  std::erase_if(fights.shots, [&](const Shot& s) {
    // A shot that has hit needs less time: fired at tick 100 with a flight of 3, it is kept to
    // 104, but to 107 while its hit is still awaited.
    const double margin = s.hit != 0 ? 1.0 : 4.0;
    return !(display <= static_cast<double>(s.tick) + static_cast<double>(s.flight) + margin);
  });
}

}  // namespace dm::client
