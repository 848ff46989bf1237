/*
 * Stands in for the held-item code: the pose is the default one and most drawers are empty, while
 * hands and arms are really painted. Its functions share names and signatures with held.cpp, so a
 * program can link only one of the two.
 */
#include "client/art/pawns/held_pending.hpp"

#include <array>

#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {

HeldPose pawn_held_pose(const game::Roamer&, float, float, float, float, float, shapes::Point) { return {}; }

void draw_held_item(const HeldPose&, const HandLook&, float, float) {}

void draw_hand(float x, float y, const HandLook& look, float size) {
  // Only the value 1 means gloved; anything else gives the bare hand.
  if (look.gloved == 1) {
    shapes::fill_circle(x, y, size / 48.0f + 0.047f * size, rgb(23, 21, 15, 0.85f));
    shapes::fill_circle(x, y, 0.047f * size, look.glove[1]);
    shapes::fill_circle(x - 0.013f * size, y - 0.013f * size, 0.018f * size, look.glove[2]);
    return;
  }
  shapes::fill_circle(x, y, 0.04f * size, rgb(234, 185, 142));
}

void draw_arm(shapes::Point shoulder, shapes::Point hand, const HandLook& look, float size) {
  const std::array<shapes::Point, 2> line{shoulder, hand};
  // Paint this before the hand, whose disc covers the stroke's end.
  shapes::stroke_polyline(line, 0.075f * size, look.sleeve);
  shapes::fill_circle(shoulder.x, shoulder.y, 0.0375f * size, look.sleeve);
}

void draw_weapon_at_rest(const RestGrip&, float) {}
void draw_off_hand(const OffHand&, float) {}

}  // namespace dm::client
