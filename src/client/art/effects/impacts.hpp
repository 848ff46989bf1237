#pragma once
// The burst where a missile strikes: a spell's flash, rings, bolts and
// sparks, flying bits of a puff ball or clod, an acorn breaking apart,
// quills spinning away, a spreading spore cloud or a ring of dust.
#include <cstdint>

#include "client/art/effects/missiles.hpp"

namespace dm::client {

struct Impact {
  std::uint64_t kind = 0;  // a MissileKind
  const game::ItemDef* item = nullptr;  // kind 1: the scroll cast
  float x = 0.0f;  // tiles, the struck one's position
  float y = 0.0f;
  const game::MonsterDef* target = nullptr;  // none for a person
  float age = 0.0f;
};

// Seconds an impact of the kind shows; 0 for kinds that show none.
float impact_duration(std::uint64_t kind);

// `at` is the struck one's position on screen. Nothing outside
// 0 <= age <= the kind's duration.
void draw_impact(const Impact& impact, shapes::Point at, float ts);

}  // namespace dm::client
