#pragma once
// The animated marks the game screen draws over the world: badges of recent
// experience gains, the light column of a timed event, a row of skill-level
// marks, a banner word and the round hitpoints gauge. They draw from their
// arguments alone; only the skill icons' bounds are measured, once.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "shapes/list.hpp"

namespace dm::client {

// Whether a gain of the last four seconds crossed a level; NotShown marks an
// entry that is not drawn.
enum class LevelledUp : std::uint8_t { No = 0, Lately = 1, NotShown = 2 };

// One recent experience gain.
struct XpMark {
  std::uint64_t slot = 0;  // place in the badge row, 0 first
  std::uint32_t amount = 0;
  float progress = 0.0f;         // through the current level, 0..1
  float progress_before = 0.0f;  // before the latest gain
  float age = 0.0f;              // seconds since the badge appeared
  float since_gain = 0.0f;
  float leaving = -1.0f;  // seconds since it began to leave; negative while it stays
  std::uint8_t skill = 0;
  LevelledUp levelled_up = LevelledUp::No;
};

// One mark of the row above a person.
struct SkillMark {
  float age = 0.0f;  // may be 0 or negative before it starts
  float life = 4.0f;
  std::uint8_t number = 0;
  std::uint8_t skill = 0;
};

// Where a skill icon's visible shapes lie, in units of its size: the centre
// of their box and the farthest vertex from it.
struct SkillIconBound {
  std::uint8_t skill = 0;
  float x = 0.0f;
  float y = 0.0f;
  float radius = 0.0f;
};
using SkillIconBounds = std::array<SkillIconBound, 14>;

// A badge's pop scale and centre.
struct BadgeContext {
  float m = 1.0f;
  shapes::Point c;
};

void draw_xp_badge(float x, float y, const XpMark& mark);
// An arc from `start` to `end` (fractions of a turn, 0 straight up, growing
// clockwise) inside the badge's outer ring.
void draw_progress_sweep(const BadgeContext& badge, float start, float end, float inset, float thickness,
                         const shapes::Colour& colour);
// The light column over (x, y), the drawn centre of a tile `size` wide.
void draw_tile_pulse(float x, float y, float size, float elapsed, float duration);
// Centred on x, 42 apart; y is the row's centre line before a mark rises.
void draw_skill_marks(float x, float y, std::span<const SkillMark> marks);
// Centred on x with its baseline at y; "Duel!" is written in red.
void draw_world_banner(float x, float y, std::string_view text, float alpha);
void draw_round_gauge(float x, float y, std::uint32_t value, std::uint32_t maximum, const shapes::Colour& text_colour);

// Measures the fourteen icons in fresh recordings; the table is built once
// per process through skill_icon_bounds.
SkillIconBounds record_icon_meshes();
const SkillIconBounds& skill_icon_bounds();

}  // namespace dm::client
