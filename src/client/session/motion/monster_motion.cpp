/*
 * Turns each new header into updated monster tracks, body trails and health rings. The update
 * builds fresh maps, moves over the records of fighters still listed, adds this tick's sample and
 * swaps the maps in, so whoever is missing drops out with the old map. Tracks come first, because
 * the pruning of facings looks into the finished track map. Fallen monsters are the exception:
 * their facing and health ring stay while a fall record names them.
 */
#include "client/session/motion/monster_motion.hpp"

#include <algorithm>
#include <utility>

#include "base/invariant.hpp"
#include "client/session/motion/tracks.hpp"
#include "game/content/registry.hpp"
#include "game/engine/goals.hpp"

namespace dm::client {

namespace {

// Keeps the newest RING_ENTRIES values with the oldest in front: at a limit of 4, a fifth value
// pushes out the first.
template <class T>
void push_ring(std::deque<T>& ring, T value) {
  ring.push_back(std::move(value));
  while (ring.size() > RING_ENTRIES) ring.pop_front();
}

bool one_plain_link(const game::Monster& def) {
  return def.body && def.body->size() == 1 && def.body->front().kind == game::LinkKind::Head &&
         def.body->front().size == 1;
}

const game::Monster& definition(const WorldMirror& mirror, const HeaderMonster& m) {
  base::require(m.kind < mirror.monster_kinds.size(), "the header's monsters name known definitions");
  return mirror.monster_kinds[m.kind];
}

// The rings move from the old map to the new one in their own nodes, so a
// ring that carries on costs no allocation.
// A later entry for the same key replaces the earlier one.
template <class Map>
typename Map::mapped_type& carry_over(Map& from, Map& to, const typename Map::key_type& key) {
  auto node = from.extract(key);
  if (!node) return to.insert_or_assign(key, typename Map::mapped_type{}).first->second;
  // Inserting a node keeps an entry that already has its key, so that entry has to go first.
  to.erase(key);
  return to.insert(std::move(node)).position->second;
}

bool fell(const FightMirror& fights, std::uint32_t id) {
  return std::any_of(fights.monster_falls.begin(), fights.monster_falls.end(),
                     [&](const MonsterFall& f) { return f.id == id; });
}

}  // namespace

float monster_health(const HeaderMonster& monster, const game::Monster& def) {
  // The floor of 1 keeps a definition with zero hitpoints from dividing by zero.
  return static_cast<float>(monster.hitpoints) / static_cast<float>(std::max<std::uint32_t>(def.hitpoints, 1));
}

float own_health(const WorldHeader& header) {
  std::uint32_t xp = 0;
  for (const protocol::SkillXp& s : header.skills) {
    if (static_cast<std::uint8_t>(s.skill) == 0) {
      xp = s.xp;
      break;
    }
  }
  const float level = static_cast<float>(game::skill_level_for_xp(xp));
  // A full bar is 10 plus the level: 15 hitpoints at level 10 give 15 / 20 = 0.75. A header
  // without skill 0 counts as zero experience.
  return static_cast<float>(header.hitpoints) / (10.0f + level);
}

float player_health(const HeaderPlayer& player) {
  // A player sent without a health byte shows a full bar; a byte of 51 gives 0.2.
  return player.health ? static_cast<float>(*player.health) / 255.0f : 1.0f;
}

void update_monster_motion(FightMirror& fights, const WorldMirror& mirror) {
  const WorldHeader& header = mirror.header;
  const std::uint64_t tick = header.tick;

  base::HashMap<std::uint32_t, MonsterTrack> tracks;
  tracks.reserve(header.monsters.size());
  for (const HeaderMonster& m : header.monsters) {
    const game::Monster& def = definition(mirror, m);
    MonsterTrack entry{new_track(tick, m.tile), &def};
    // An id that now names another definition starts a fresh track. The old definition is read
    // through its stored pointer, so it must still be alive here.
    if (auto old = fights.monster_tracks.extract(m.id); old && old.mapped().monster != nullptr &&
                                                         old.mapped().monster->key == def.key) {
      entry.track = old.mapped().track;
      push_track_stop(entry.track, tick, m.tile, std::nullopt);
    }
    tracks.insert_or_assign(m.id, entry);
  }
  fights.monster_tracks = std::move(tracks);

  base::HashMap<std::uint32_t, std::deque<BodySample>> trails;
  for (const HeaderMonster& m : header.monsters) {
    // Single-tile monsters keep no trail. A definition without a body is not plain and gets one.
    if (one_plain_link(definition(mirror, m))) continue;
    std::deque<BodySample>& trail = carry_over(fights.body_trails, trails, m.id);
    if (!trail.empty()) {
      const Tile head = trail.back().place.head;
      // A head that moved from x 10 to 12 keeps its trail; at 13, or on another level, the old
      // samples would draw a body stretched across the gap.
      if (head.level != m.tile.level || game::chebyshev(head, m.tile) >= 3) trail.clear();
    }
    push_ring(trail, BodySample{tick, body_place(m)});
  }
  fights.body_trails = std::move(trails);

  const HeaderLookup listed(header);
  std::erase_if(fights.last_ammo, [&](const auto& e) {
    const PlayerId* player = std::get_if<PlayerId>(&e.first);
    return player == nullptr || listed.player(*player) == nullptr;
  });

  std::erase_if(fights.monster_facing,
                [&](const auto& e) { return !fights.monster_tracks.contains(e.first) && !fell(fights, e.first); });

  base::HashMap<FighterKey, std::deque<std::pair<std::uint64_t, float>>> rings;
  rings.reserve(header.monsters.size() + header.players.size());
  auto push_health = [&](const FighterKey& key, float fraction) {
    push_ring(carry_over(fights.health_rings, rings, key), std::pair{tick, fraction});
  };
  for (const HeaderMonster& m : header.monsters) push_health(FighterKey{m.id}, monster_health(m, definition(mirror, m)));
  for (const HeaderPlayer& p : header.players)
    push_health(FighterKey{p.id}, p.id == mirror.own_player ? own_health(header) : player_health(p));
  for (const MonsterFall& f : fights.monster_falls) {
    auto old = fights.health_rings.extract(FighterKey{f.id});
    // A fallen monster keeps its old samples without a new one, unless the header still lists it
    // and its ring was already carried over.
    if (old && !rings.contains(FighterKey{f.id})) rings.insert(std::move(old));
  }
  fights.health_rings = std::move(rings);

  push_ring(fights.own_hitpoints, std::pair{tick, header.hitpoints});
}

}  // namespace dm::client
