#pragma once
// The kind drawers that have not been built yet, under their final names.
// Each draws nothing until its own work lands; the entry and the body
// drawer already route every kind to them.
#include <cstddef>
#include <cstdint>

#include "client/art/creature_kinds.hpp"
#include "client/art/monsters/bodies.hpp"

namespace dm::client {

// Single-body kinds of the body drawer.
void draw_sheep(const CreatureBodyInput& input);
void draw_barmling(const CreatureBodyInput& input);
void draw_ironshell_tortoise(const CreatureBodyInput& input);
void draw_hollow_warden(const CreatureBodyInput& input);
void draw_cairn(const CreatureBodyInput& input);
void draw_scree_badger(const CreatureBodyInput& input);

// The six wallow creatures, kinds 13..18; a kind below 13 draws nothing.
void draw_wallow_creature(CreatureKind kind, float x, float y, float facing, float size, CreatureMotion motion);

// One link of each multi-part kind but rough_hewn.
void draw_great_serpent_link(const CreatureLinks& links, std::size_t link, float facing,
                             const PartsMotion& motion);
void draw_giant_tortoise_link(const CreatureLinks& links, std::size_t link, float facing,
                              const PartsMotion& motion);
void draw_drake_link(const CreatureLinks& links, std::size_t link, float facing, const PartsMotion& motion);
void draw_gravelmaw_link(const CreatureLinks& links, std::size_t link, float facing, const PartsMotion& motion);

// The pose the rough_hewn figure is drawn in.
struct RoughHewnPose {
  std::uint32_t moving = 0;
  float walk_phase = 0;
  float cos_facing = 0;
  float fall = 0;
  std::uint8_t back_view = 0;  // set when the creature looks up the screen
};

// The whole rough_hewn figure, its feet at (x, y).
void draw_rough_hewn_figure(float x, float y, float size, const RoughHewnPose& pose);

}  // namespace dm::client
