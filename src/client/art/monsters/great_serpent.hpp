#pragma once
// The great serpent, one banded piece of body a link: each piece runs from
// halfway to the link before to halfway to the link after, so the pieces
// join whatever order they are drawn in. Link 0 adds the head, the last
// link the tail tip.
#include <cstddef>

#include "client/art/monsters/bodies.hpp"

namespace dm::client {

void draw_great_serpent_link(const CreatureLinks& links, std::size_t link, float facing, const PartsMotion& motion);

}  // namespace dm::client
