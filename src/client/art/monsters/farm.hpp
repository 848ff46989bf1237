#pragma once
// The farm animals' cases of the body drawer.
#include "client/art/monsters/bodies.hpp"

namespace dm::client {

void draw_chicken(const CreatureBodyInput& input);
void draw_cow(const CreatureBodyInput& input);

}  // namespace dm::client
