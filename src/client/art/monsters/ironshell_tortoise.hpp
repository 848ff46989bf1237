#pragma once
// The ironshell tortoise: four stumpy legs, a plated dome of a shell and a
// head on a short neck, turned freely with its facing. Dying, it withdraws
// into its shell.
#include "client/art/monsters/bodies.hpp"

namespace dm::client {

void draw_ironshell_tortoise(const CreatureBodyInput& input);

}  // namespace dm::client
