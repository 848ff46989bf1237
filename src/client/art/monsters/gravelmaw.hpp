#pragma once
// The gravelmaw: one smooth banded tube laid through all its links. Every
// link's call rebuilds the same tube and draws only its own stretch of it
// (halfway to each neighbour) with that stretch's crease and gravel, so the
// separately drawn links join without seams. Link 0 adds the maw.
#include <cstddef>

#include "client/art/monsters/bodies.hpp"

namespace dm::client {

void draw_gravelmaw_link(const CreatureLinks& links, std::size_t link, float facing, const PartsMotion& motion);

}  // namespace dm::client
