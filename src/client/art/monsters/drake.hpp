#pragma once
// The giant tortoise and the drake, each link one piece with a fixed role.
// Neck, tail and wings reach from the body link's position to their own, so
// the pieces stay joined however the links stand. Both need at least two
// positions; a link past their pieces draws nothing.
#include <cstddef>

#include "client/art/monsters/bodies.hpp"

namespace dm::client {

// 0 the head on its neck, 1 the body (legs and shell), 2 the tail.
void draw_giant_tortoise_link(const CreatureLinks& links, std::size_t link, float facing, const PartsMotion& motion);

// 0 the head on its neck, 1 the body, 2 and 3 the tail, 4 and 5 the wings.
void draw_drake_link(const CreatureLinks& links, std::size_t link, float facing, const PartsMotion& motion);

}  // namespace dm::client
