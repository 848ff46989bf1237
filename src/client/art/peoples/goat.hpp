#pragma once
// The rock goat: a shaggy grey goat seen from the side that trots while it
// walks, and its two repeated pieces, the leg and the horn.
#include <optional>

#include "client/art/pictures.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The goat's frame: a design point (a, b) is drawn at
// (origin.x + mirror·a·unit, origin.y + b·unit).
struct GoatLook {
  ColourRamp ramp{};
  shapes::Point origin{};
  float mirror = 1;  // +1 head to the right, -1 to the left
  float unit = 1;
};

// Design points of one leg; the hoof is where it meets the ground.
struct GoatLeg {
  shapes::Point hip, knee, fetlock, hoof;
};

// A far leg is darker and has no shine.
void draw_goat_leg(const GoatLook& look, const GoatLeg& leg, bool far);
// shift moves the horn back by that many design units.
void draw_goat_horn(const GoatLook& look, float shift, bool far);

// (x, y) the ground under the goat's middle; walk is the walk phase in
// strides while it walks.
void draw_rock_goat(float x, float y, float mirror, float size, std::optional<float> walk);

}  // namespace dm::client
