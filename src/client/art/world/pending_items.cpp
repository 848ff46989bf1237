/*
 * Both drawers leave the screen untouched, and the ellipse ignores the body: its radii of 0.5 span
 * one tile.
 */
#include "client/art/world/pending_items.hpp"

namespace dm::client {

void draw_passage(const game::PassageDef&, std::uint8_t, std::uint8_t, const shapes::Rect&) {}

void draw_target_ring(float, float, float, float, float, float, float, float) {}

GroundEllipse target_ellipse(const TargetBody&) { return GroundEllipse{0.0f, 0.0f, 0.5f, 0.5f}; }

}  // namespace dm::client
