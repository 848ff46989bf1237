#pragma once
// The hollow warden: a tall guardian of stone blocks with a glowing core in
// its hollow chest, square to the viewer; looking away shows its back.
#include "client/art/monsters/bodies.hpp"

namespace dm::client {

void draw_hollow_warden(const CreatureBodyInput& input);

}  // namespace dm::client
