#pragma once
// The pose a working person takes, with the node pictures because a shoal
// names the pose of a person fishing there; the figure art chooses it.
#include <cstdint>

namespace dm::client {

// The first six are a held tool's, by its picture's sub-kind.
enum class WorkPose : std::uint8_t {
  AxeChop = 0,
  PickaxeSwing = 1,
  HammerStrike = 2,
  NetCast = 3,
  Rod = 4,
  Roasting = 5,
  HandWork = 6,  // at a station
  CrouchedHandWork = 7,
  BenchWork = 8,
};

}  // namespace dm::client
