#pragma once
// The monster side of the fights seen, brought up to a new header: monster
// tracks, body trails, the last ammunition and facing kept only for who is
// still there, and the health rings of every visible fighter.
#include "client/session/mirror/world_mirror.hpp"
#include "client/session/session_state.hpp"

namespace dm::client {

inline constexpr std::size_t RING_ENTRIES = 4;

// How full a fighter's health bar is: a monster by its definition's
// hitpoints, the player by his hitpoints skill, another player by the byte
// the server sends.
[[nodiscard]] float monster_health(const HeaderMonster& monster, const game::Monster& def);
[[nodiscard]] float own_health(const WorldHeader& header);
[[nodiscard]] float player_health(const HeaderPlayer& player);

// Rebuilds every monster and health record from the mirror's header. Every
// header monster must name a definition of the mirror.
void update_monster_motion(FightMirror& fights, const WorldMirror& mirror);

}  // namespace dm::client
