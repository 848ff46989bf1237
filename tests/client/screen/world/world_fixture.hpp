#pragma once
// A small playing world for the world overlays' tests: the player, another
// player, a cow and a serpent of linked parts, a view over them, and the
// blows and falls the fights are made of.
#include <span>
#include <string>
#include <string_view>

#include "client/art/world/scene.hpp"
#include "client/session/motion/motion_fixture.hpp"
#include "client/session/motion/tracks.hpp"
#include "client/session/session_state.hpp"
#include "client/session/updates/world_update.hpp"
#include "game/content/gallery_monsters.hpp"
#include "game/monsters.hpp"

namespace dm::client::testing_world {

using testing_motion::OWN;
inline constexpr PlayerId OTHER{2, 1};
inline constexpr std::uint32_t COW = 7;
inline constexpr std::uint32_t SERPENT = 8;
inline constexpr std::uint64_t TICK = 1000;

inline game::Monster monster_kind(std::string_view key) {
  game::Monster m;
  m.key = std::string(key);
  m.name = std::string(key);
  m.hitpoints = 10;
  m.speed = 4;
  auto body = game::validate_body_links(game::gallery_monster(key).body);
  m.body = body ? *body : game::plain_body();
  return m;
}

// A playing session at tick 1000 (0.6 s a tick): the player at (100, 100),
// another player at (103, 100), a cow at (105, 102) and a serpent's head at
// (110, 100) with its body laid out along its trail.
inline SessionState fixture() {
  SessionState s = testing_motion::session_with_world(TICK);
  s.phase = session_phase::Playing{};
  s.last_tick = TICK;
  WorldMirror& m = *s.world;
  m.header.own_tile = {100, 100, 0};
  testing_motion::add_player(s, OWN, {100, 100, 0}, "Ayla");
  testing_motion::add_player(s, OTHER, {103, 100, 0}, "Bo");
  m.monster_kinds = {monster_kind("cow"), monster_kind("great_serpent")};
  HeaderMonster cow{COW, 0, Tile{105, 102, 0}, 10};
  HeaderMonster serpent{SERPENT, 1, Tile{110, 100, 0}, 30};
  serpent.trail.count = 8;
  for (auto& step : serpent.trail.steps) step = game::Direction{2};
  serpent.facing = game::Direction{2};
  m.header.monsters = {cow, serpent};
  s.fights.monster_tracks.insert_or_assign(COW, MonsterTrack{new_track(TICK, cow.tile), &m.monster_kinds[0]});
  s.fights.monster_tracks.insert_or_assign(SERPENT, MonsterTrack{new_track(TICK, serpent.tile), &m.monster_kinds[1]});
  s.fights.body_trails[SERPENT].push_back(BodySample{TICK, body_place(serpent)});
  return s;
}

// The world update of the tick after the mirror's, everyone where they
// stood, carrying `events`.
inline void next_update(SessionState& s, std::span<const game::WorldEvent> events) {
  WorldHeader next = s.world->header;
  next.tick += 1;
  apply_world_update(s, std::move(next), events);
}

inline SceneView view_over(Tile centre) {
  SceneView v;
  v.viewport = {0, 32, 1000, 528};
  v.tile_size = 48;
  v.origin_x = centre.x;
  v.origin_y = centre.y;
  v.offset_x = 500 - 24;
  v.offset_y = 32 + 264 - 24;
  v.level = centre.level;
  v.level_width = 192;
  v.level_height = 192;
  return v;
}

inline Blow blow_at(double tick, FighterKey attacker, FighterKey target, std::uint32_t amount = 3) {
  Blow b;
  b.tick = static_cast<std::uint64_t>(tick);
  b.attacker = attacker;
  b.target = target;
  b.amount = amount;
  b.target_tile = {1, 2, 0};
  return b;
}

// A gain of 25 experience in skill 4 at `tick`, its mark in slot 1.
inline XpStack xp_gain(std::uint64_t tick) {
  XpStack stack;
  stack.first = XpEntry{tick, 0, 25, 3.5f, 3.75f};
  stack.entries = {stack.first};
  stack.id = 1;
  stack.skill = 4;
  return stack;
}

inline FallenFigure fallen(PlayerId player, std::uint64_t tick, float x, float y) {
  FallenFigure f;
  f.player = player;
  f.tick = tick;
  f.roamer.x = x;
  f.roamer.y = y;
  return f;
}

}  // namespace dm::client::testing_world
