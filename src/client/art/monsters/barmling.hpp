#pragma once
// The barmling: a breathing dome of barm that hops, leans into a blow and
// flattens as it dies, with bubbles rising inside it and a cap of foam.
#include "client/art/monsters/bodies.hpp"
#include "client/art/monsters/ellipsoids.hpp"

namespace dm::client {

void draw_barmling(const CreatureBodyInput& input);

// The foam cap on the posed body dome, leaning with it and shrinking away
// as `fall` reaches 1.
void draw_foam_cap(const EllipsoidView& view, const Ellipsoid& body, float fall);

}  // namespace dm::client
