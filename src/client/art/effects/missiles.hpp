#pragma once
// Ranged attacks in flight: arrows, three looks of spell bolt, a lobbed
// puff ball, a tumbling clod, a spinning acorn, a volley of quills, a
// drifting spore cloud and a rolling rumble wave.
#include <array>
#include <cstdint>
#include <optional>

#include "client/art/items/item_art.hpp"
#include "game/content/defs.hpp"
#include "game/monsters.hpp"
#include "shapes/list.hpp"

namespace dm::client {

enum class MissileKind : std::uint64_t { Arrow = 0, SpellBolt = 1, PuffBall = 2, PlainArrow = 3, StoneClod = 4,
                                         Acorn = 5, QuillVolley = 6, SporeCloud = 7, RumbleWave = 8 };

// Tiles above a creature's ground point where missiles leave and strike it,
// by creature kind; the last for a key that names no kind.
inline constexpr std::array<float, 20> HIT_HEIGHT{0.17f, 0.2f,  0.16f, 0.16f, 0.16f, 0.1f,  0.55f,
                                                  0.75f, 0.55f, 0.3f,  0.22f, 0.05f, 0.3f,  0.02f,
                                                  0.03f, 0.05f, 0.29f, 0.18f, 0.01f, 0.28f};
// A person's.
inline constexpr float PERSON_HIT_HEIGHT = 0.28f;

float hit_height(const game::MonsterDef* creature);

struct Missile {
  MissileKind kind = MissileKind::Arrow;
  const game::ItemDef* item = nullptr;  // the ammunition or the spell scroll
  float from_x = 0.0f, from_y = 0.0f;   // tiles
  float to_x = 0.0f, to_y = 0.0f;
  const game::MonsterDef* shooter = nullptr;  // none for a person
  const game::MonsterDef* target = nullptr;
  float progress = 0.0f;  // 0 at the shot, 1 on arrival
};

// The first four colours of an item's picture, when it has one of `tag`.
std::optional<ColourRamp> picture_colours(const game::ItemDef* item, ItemArtTag tag);

// A spell's look (0 spark, 1 flare, 2 splinter) and its four colours.
struct SpellLook {
  std::uint8_t look = 0;
  ColourRamp colours{};
};
SpellLook spell_look(const game::ItemDef* scroll);

// The flight's start and end points and its point and heading at the
// missile's progress; `from` and `to` are its two ends on screen.
struct MissilePath {
  shapes::Point start, end, at;
  float theta = 0;
  shapes::Point dir;  // the straight line's unit direction
};
MissilePath missile_path(const Missile& missile, shapes::Point from, shapes::Point to, float ts);

// Nothing outside progress 0..1; `time` animates the bolts, the cloud and
// the pebbles.
void draw_missile(const Missile& missile, shapes::Point from, shapes::Point to, float ts, float time);

}  // namespace dm::client
