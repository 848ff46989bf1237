#pragma once
// The kind drawers that have not been built yet, under their final names.
// Each draws nothing until its own work lands; the entry and the body
// drawer already route every kind to them.
#include "client/art/creature_kinds.hpp"
#include "client/art/monsters/bodies.hpp"

namespace dm::client {

// The six wallow creatures, kinds 13..18; a kind below 13 draws nothing.
void draw_wallow_creature(CreatureKind kind, float x, float y, float facing, float size, CreatureMotion motion);

}  // namespace dm::client
