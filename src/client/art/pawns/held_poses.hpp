#pragma once
// What a figure's hands do this frame: the fight pose with its weapon, the
// tool, knife, spit or product of its work, or nothing (the arms rest).
#include "client/art/pawns/held.hpp"
#include "game/figures.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// (x, y) the ground anchor, `size` the figure's size, (c, s) the facing's
// cosine and sine and `body` the body anchor A.
HeldPose pawn_held_pose(const game::Roamer& figure, float x, float y, float size, float c, float s,
                        shapes::Point body);

}  // namespace dm::client
