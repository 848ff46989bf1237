/*
 * Ignores the body it is given, so a target of any kind gets the same circle.
 */
#include "client/art/world/pending.hpp"

namespace dm::client {

std::vector<GroundEllipse> target_part_ellipses(const TargetBody&) { return {GroundEllipse{0.0f, 0.0f, 0.5f, 0.5f}}; }

}  // namespace dm::client
