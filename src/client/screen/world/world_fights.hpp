#pragma once
// The fights and creatures the world scene shows this frame, worked out from
// the session at its display tick: the creatures with their fall, the
// health bars of those in recent blows, and the numbers of recent hits.
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "client/art/world/scene.hpp"
#include "client/session/motion/fights.hpp"
#include "client/session/session_state.hpp"
#include "game/figures.hpp"
#include "game/monsters.hpp"

namespace dm::client {

// The definitions the creature art draws the mirror's checked monsters
// from, made once a frame for each kind asked for; what it hands out stays
// put for the record's life, moves included.
class ArtMonsters {
 public:
  const game::MonsterDef* of(const game::Monster* monster);
  // Forgets what was made, for the next frame. The records stay to be
  // written over, so a warm frame makes its definitions without allocating;
  // each is written afresh from its monster, which may have changed.
  void clear() { used_ = 0; }

 private:
  std::deque<std::pair<const game::Monster*, game::MonsterDef>> made_;
  std::size_t used_ = 0;  // the first records of `made_` made since the last clear
};

// The fall of a creature t ticks after its death: eased down over 1.5
// ticks, fading from 2.7 and gone at 3.5.
struct CreatureFade {
  float collapse = 0.0f;
  float opacity = 1.0f;
  friend bool operator==(const CreatureFade&, const CreatureFade&) = default;
};
[[nodiscard]] CreatureFade creature_fade(float t);

// Every creature of the mirror and every recent fall, with its walk, its
// blow, its links and, when dying, its fade; none whose kind is unknown.
[[nodiscard]] std::vector<game::SceneCreature> shown_creatures(const SessionState& state, ArtMonsters& art);
// The same into a list kept from frame to frame, with the fights' index
// made at the display tick.
void shown_creatures(const SessionState& state, const FightIndex& fights, ArtMonsters& art,
                     std::vector<game::SceneCreature>& out);

// Where a fighter is drawn at the display tick: a monster's body, a fallen
// player's body, else a listed player's drawn place; none otherwise.
[[nodiscard]] std::optional<game::FigurePoint> fighter_position(const SessionState& state, const FighterKey& fighter);

// The bars over everyone in a blow of the last 8 ticks, each once, leaving
// out fallen players and blows a fall came after.
[[nodiscard]] std::vector<HealthBar> shown_health_bars(const SessionState& state);
void shown_health_bars(const SessionState& state, std::vector<HealthBar>& out);

// A number over the target of every blow of the last second; a second mark
// on one target this frame sits a little aside.
[[nodiscard]] std::vector<HitNumber> shown_hit_numbers(const SessionState& state);
void shown_hit_numbers(const SessionState& state, std::vector<HitNumber>& out);

}  // namespace dm::client
