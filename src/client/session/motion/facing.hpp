#pragma once
// The turning of every figure: once a frame each one's kept angle eases
// towards where it walks, works, fights or was told to look.
#include "client/session/session_state.hpp"

namespace dm::client {

// The share of the remaining turn a frame of `dt` seconds covers.
[[nodiscard]] float easing_weight(float dt);

// One frame's turn of `angle` towards `target`, the short way round; the
// result is not wrapped back into -pi..pi.
[[nodiscard]] float turn_towards(float angle, float target, float weight);

// Turns the players, the one-tile monsters, the roaming people and the
// people standing near the player; nothing without a world.
void turn_figures(SessionState& session, float dt);

}  // namespace dm::client
