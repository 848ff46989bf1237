#pragma once
// The rough-hewn figure: a hewn block crowned with teal crystals and, to its
// left, a crouching stone body with a glowing eye. It is never mirrored.
#include <cstdint>

namespace dm::client {

// The pose the rough_hewn figure is drawn in.
struct RoughHewnPose {
  std::uint32_t moving = 0;
  float walk_phase = 0;
  float cos_facing = 0;
  float fall = 0;
  bool back_view = false;  // the creature looks up the screen
};

// The whole rough_hewn figure, its feet at (x, y).
void draw_rough_hewn_figure(float x, float y, float size, const RoughHewnPose& pose);

}  // namespace dm::client
