#pragma once
// The scree badger: a low grey badger in profile with a white-striped head
// and stone plates on its back, looking right or left.
#include "client/art/monsters/bodies.hpp"

namespace dm::client {

void draw_scree_badger(const CreatureBodyInput& input);

}  // namespace dm::client
