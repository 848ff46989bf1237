/*
 * Builds a session that can take world updates without a server: a fresh session state gets a
 * mirror with two monster kinds, nine grass sectors go in through apply_sector, and the phase is
 * set to Playing. Tests then move it on with headers put together from header_at, player and
 * monster. A refused level or sector throws, so a test does not run on a half-built world.
 */
#pragma once
// A session over a small grass world for the world-update tests: level 0 of
// 3 x 3 loaded sectors, the player {1, 1}, and two monster kinds, a plain
// one-tile cow and a three-link serpent.
#include <memory>
#include <stdexcept>
#include <vector>

#include "client/session/mirror/mirror_fixture.hpp"
#include "client/session/session_state.hpp"
#include "game/monsters.hpp"

namespace dm::client::testing_world {

inline constexpr PlayerId OWN{1, 1};
inline constexpr PlayerId BOB{2, 7};
// Kind numbers are positions in the monster list that grass_session hands to build_world_mirror,
// so the two must keep the same order.
inline constexpr std::uint16_t COW = 0;
inline constexpr std::uint16_t SERPENT = 1;

inline game::Monster monster_kind(std::string key, std::uint32_t hitpoints, game::MonsterBody body,
                                  std::uint8_t style = 0) {
  game::Monster m;
  m.key = std::move(key);
  m.hitpoints = hitpoints;
  m.body = std::move(body);
  m.class_a = style;
  return m;
}

inline game::MonsterBody serpent_body() {
  return std::make_shared<const std::vector<game::BodyLink>>(std::vector<game::BodyLink>{
      {game::LinkKind::Head, 0, 0, 0, 1}, {game::LinkKind::Behind, 1, 0, 0, 1}, {game::LinkKind::Behind, 2, 0, 0, 1}});
}

// Grass everywhere but the listed water tiles.
inline void load_grass(WorldMirror& mirror, std::vector<Tile> water = {}) {
  for (std::uint16_t sy = 0; sy < 3; ++sy)
    for (std::uint16_t sx = 0; sx < 3; ++sx) {
      game::Sector s = testing_mirror::empty_sector(SectorKey{0, sx, sy});
      // The high bits of a coordinate pick the sector and the low six the tile inside it: {70,
      // 130} is sector (1, 2), index 2 * 64 + 6 = 134. Water beyond column or row 191 matches no
      // sector and is dropped.
      for (const Tile t : water)
        if (t.x >> 6 == sx && t.y >> 6 == sy) s.ground[(t.y & 63) * 64 + (t.x & 63)] = game::GroundKind::Water;
      if (!apply_sector(mirror, std::move(s))) throw std::runtime_error("the test sector is refused");
    }
}

inline SessionState grass_session(std::vector<Tile> water = {}) {
  SessionState s = new_session_state();
  auto mirror = build_world_mirror(testing_mirror::level_of(0, 0, 0), OWN, WorldHeader{}, {},
                                   {monster_kind("cow", 10, game::plain_body()),
                                    monster_kind("great_serpent", 0, serpent_body(), 1)});
  if (!mirror) throw std::runtime_error("the test level is refused");
  s.world = std::move(*mirror);
  load_grass(*s.world, std::move(water));
  s.phase = session_phase::Playing{};
  return s;
}

// Every id other than OWN is named Bob.
inline HeaderPlayer player(PlayerId id, Tile tile) {
  HeaderPlayer p;
  p.id = id;
  p.tile = tile;
  p.name = id == OWN ? "Ada" : "Bob";
  return p;
}

inline HeaderMonster monster(std::uint32_t id, std::uint16_t kind, Tile tile, std::uint32_t hitpoints) {
  HeaderMonster m;
  m.id = id;
  m.kind = kind;
  m.tile = tile;
  m.hitpoints = hitpoints;
  return m;
}

// A header at `tick` with the player standing at `own`.
inline WorldHeader header_at(std::uint64_t tick, Tile own) {
  WorldHeader h;
  h.tick = tick;
  h.own_tile = own;
  h.players.push_back(player(OWN, own));
  return h;
}

}  // namespace dm::client::testing_world
