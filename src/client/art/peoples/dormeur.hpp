#pragma once
// The Dormeurs: round furred people with drooping ears and closed eyes. The
// standing figure of the four trades, and the pieces it is made of, which
// the sleeping judge and the Dormeur decor draw too.
#include <cstdint>

#include "client/art/pictures.hpp"

namespace dm::client {

// What every Dormeur piece draws from. Offsets are in units of `size` from
// the feet point (up is negative y), turned by `tilt` about it.
struct DormeurFigure {
  ColourRamp fur{};  // darkest first
  float x = 0, y = 0;
  float turn = 0;  // -0.7 full profile to screen-left .. 0.7 to screen-right
  float size = 0;  // the figure is about 2.6 × size tall
  float tilt = 0;  // radians about the feet point
  float ear_lift = 0;
  float girth = 1;
};

// The turn a facing angle shows: eight octants, straight up and down the
// screen both facing the viewer.
float dormeur_turn(float facing);

// A standing Dormeur: 0 brewer, 1 landlord, 2 elder, 3 antiquary. Other
// variants draw the plain figure.
void draw_dormeur(std::uint8_t variant, float x, float y, float turn, float size);

void draw_dormeur_body(const DormeurFigure& fig);
// side -1 screen-left, +1 screen-right; a far arm is darker and drawn first.
void draw_dormeur_arm(const DormeurFigure& fig, float side, bool far);
void draw_dormeur_head(const DormeurFigure& fig);
// (hx, hy) the head centre in pixels.
void draw_dormeur_ear(const DormeurFigure& fig, float hx, float hy, float side, bool far);

// Apron (0) or sash with keys (1); nothing for the others.
void draw_dormeur_garment(const DormeurFigure& fig, std::uint8_t variant);
void draw_dormeur_pendant(const DormeurFigure& fig, bool large);
// Cask (0), walking staff (2) or cabinet (3); nothing for the others.
void draw_dormeur_held(const DormeurFigure& fig, std::uint8_t variant);
// A paper tag hanging from (x, y): s the figure size, m a size factor, lean
// the string's sideways lean per unit of s·m.
void draw_dormeur_tag(float s, float x, float y, float lean, float m);

}  // namespace dm::client
