#pragma once
// The kind drawers that have not been built yet, under their final names.
// Each draws nothing until its own work lands; the entry and the body
// drawer already route every kind to them.
#include <cstdint>

#include "client/art/creature_kinds.hpp"
#include "client/art/monsters/bodies.hpp"

namespace dm::client {

// Single-body kinds of the body drawer.
void draw_hollow_warden(const CreatureBodyInput& input);
void draw_cairn(const CreatureBodyInput& input);
void draw_scree_badger(const CreatureBodyInput& input);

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
