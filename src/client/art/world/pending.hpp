#pragma once
// Stand-ins for services of other art families that have not landed yet.
// Each answers in the simplest way the draw list can rely on and is
// replaced by the family's own service when it lands.
#include <cstdint>
#include <optional>
#include <vector>

#include "client/art/world/contour.hpp"
#include "client/art/world/scene.hpp"
#include "game/content/defs.hpp"

namespace dm::client {

// The ground ellipses of a target's body; the stand-in gives one, a tile
// wide, at the target's centre.
std::vector<GroundEllipse> target_part_ellipses(const TargetBody& body);

}  // namespace dm::client
