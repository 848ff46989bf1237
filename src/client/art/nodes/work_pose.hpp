#pragma once
// The pose a working person takes, with the node pictures because a shoal
// names the pose of a person fishing there; the figure art chooses it.
#include <cstdint>

namespace dm::client {

// 0 axe chop, 1 pickaxe swing, 2 hammer strike, 3 net cast, 4 rod,
// 5 roasting, 6 hand work at a station, 7 crouched hand work, 8 bench work.
using WorkPose = std::uint8_t;

}  // namespace dm::client
