/*
 * Draws the armour pictures as layered flat shapes. draw_item_armour picks the piece, sets its
 * pixel unit u and its placement, and hands over to that piece's drawing function. Design points
 * pass through a Frame, which shifts, turns and scales them, whereas stroke widths and disc radii
 * are pixels and so carry the factor u. The order of calls is the order of layers: fills first,
 * then the ink that covers their edges. Ramp slot 0 serves as the shade, 1 as the face, 2 and 3 as
 * the lights.
 */
#include "client/art/items/armour.hpp"

#include <algorithm>
#include <array>

#include "client/art/draw.hpp"
#include "client/art/items/armour_frame.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/weapons.hpp"

namespace dm::client {
namespace {

using namespace parts;
using armour::ellipse_arc;
using armour::Frame;
using armour::joined;
using armour::LACE;
using armour::STUD;
using shapes::Colour;
using shapes::Point;

// This and the hood's shadow are fixed colours outside the ramp, so a belt looks the same whatever
// palette the caller passes.
const Colour BELT = rgb(91, 59, 32);
const Colour HOOD_SHADOW = rgb(20, 21, 25);

// Each stud is an ink disc under a smaller head, which leaves a rim of 1.6 - 1.1 = 0.5 units.
void studs(const Frame& f, std::span<const Point> at, float u) {
  for (const Point c : at) {
    disc(f, c.x, c.y, 1.6f * u, INK);
    disc(f, c.x, c.y, 1.1f * u, STUD);
  }
}

void draw_kiteshield(const Frame& f, float u, Palette ramp) {
  std::array<Point, 28> shape;
  shield_outline_into(shape);
  std::array<Point, 28> face, lit;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    // The face is the outline shrunk to 0.76 across and 0.8 down about y = -0.5, so a point at y =
    // 9.5 moves to 0.8 * 10 - 0.5 = 7.5. The slot 0 fill left showing around it is the rim.
    face[i] = {0.76f * shape[i].x, 0.8f * (shape[i].y + 0.5f) - 0.5f};
    // Clamping x to 0 folds the right half onto the centre line, so the lit fan covers the left
    // half alone and still has 28 points.
    lit[i] = {std::min(face[i].x, 0.0f), face[i].y};
  }
  const auto p = mapped(f, shape);
  fan(f, 0, 0, p, slot(ramp, 0));
  fan(f, 0, 0, mapped(f, face), slot(ramp, 1));
  fan(f, -5, 0, mapped(f, lit), slot(ramp, 2));
  // Two strokes side by side make the ridge: the light one spans x from -1.55 to -0.05, the dark
  // one from 0.2 to 1.4.
  stroke(f, {{-0.8f, -13.5f}, {-0.8f, 15}}, 1.5f * u, slot(ramp, 3));
  stroke(f, {{0.8f, -13.5f}, {0.8f, 15}}, 1.2f * u, slot(ramp, 0));
  for (const Point r : {Point{-10.8f, -12.6f}, Point{10.8f, -12.6f}, Point{0, 17.4f}}) {
    disc(f, r.x, r.y, 1.15f * u, slot(ramp, 3));
  }
  shapes::stroke_closed_polyline(p, 1.4f * u, INK);
}

void draw_platebody(const Frame& f, float u, Palette ramp) {
  // The points from (7, -14) round to the first one follow the neckline, a quadratic curve with
  // its control at (0, -7.5), in steps of a sixth. Halfway, y = -14 + 0.5 * 6.5 = -10.75.
  const auto body = mapped(f, {{-7, -14},
                               {-12, -12},
                               {-12.5f, 2},
                               {-10.5f, 15},
                               {10.5f, 15},
                               {12.5f, 2},
                               {12, -12},
                               {7, -14},
                               {4.667f, -12.194f},
                               {2.333f, -11.111f},
                               {0, -10.75f},
                               {-2.333f, -11.111f},
                               {-4.667f, -12.194f}});
  fan(f, 0, 3, body, slot(ramp, 1));
  fan(f, -7.5f, 1, mapped(f, {{-6.5f, -12.6f}, {-11, -11}, {-11.4f, 2}, {-9.6f, 13.6f}, {-5.5f, 13.6f}, {-3, -8.5f}}),
      slot(ramp, 2));
  fan(f, 9.3f, 1, mapped(f, {{8, -12.4f}, {11, -11}, {11.4f, 2}, {9.6f, 13.6f}, {6.4f, 13.6f}, {7.4f, 0}}),
      slot(ramp, 0));
  stroke(f, {{0, -7.4f}, {0, 13.5f}}, 1.1f * u, slot(ramp, 0));
  stroke(f, {{-10.8f, 9.6f}, {10.8f, 9.6f}}, 1.1f * u, INK);
  shapes::stroke_closed_polyline(body, 1.4f * u, INK);

  // Makes one shoulder plate: an ellipse turned by phi about (cx, -10.4) in design units and only
  // then mapped. Sixteen points 22.5 degrees apart close the circle without repeating the first.
  // e0, e1 and e2 shape the highlight near the upper edge.
  const auto shoulder = [&](float cx, float phi, const Colour& fill, Point e0, Point e1, Point e2, const Colour& edge) {
    const float c = std::cos(phi), s = std::sin(phi);
    std::array<Point, 16> plate;
    for (std::size_t k = 0; k < plate.size(); ++k) {
      const float a = 22.5f * static_cast<float>(k) * base::DEGREE;
      const float ex = 6.2f * std::cos(a), ey = 4.6f * std::sin(a);
      plate[k] = f.map(cx + (ex * c - ey * s), -10.4f + (ex * s + ey * c));
    }
    fan(f, cx, -10.4f, plate, fill);
    shapes::stroke_closed_polyline(plate, 1.3f * u, INK);
    shapes::stroke_polyline(curve<5>(f, e0, e1, e2), 1.2f * u, edge);
  };
  // Opposite signs of phi make both plates droop outwards: each outer end sits 6.2 * sin(0.4) =
  // 2.4 below its centre. They follow the body's outline so that they cover it at the shoulders.
  shoulder(-12.6f, -0.4f, slot(ramp, 2), {-9, -12.8f}, {-12.6f, -15}, {-16.4f, -11.8f}, slot(ramp, 3));
  shoulder(12.6f, 0.4f, slot(ramp, 1), {9, -12.8f}, {12.6f, -15}, {16.4f, -11.8f}, slot(ramp, 2));
}

void draw_platelegs(const Frame& f, float u, Palette ramp) {
  const auto left = mapped(f, {{-12, -11.5f}, {-0.8f, -11.5f}, {-1.6f, 17}, {-10.5f, 17}, {-12.6f, 2}});
  const auto right = mapped(f, {{12.6f, 2}, {10.5f, 17}, {1.6f, 17}, {0.8f, -11.5f}, {12, -11.5f}});
  fan(f, -6.5f, 2.5f, left, slot(ramp, 1));
  fan(f, 6.5f, 2.5f, right, slot(ramp, 1));
  fan(f, -9.5f, 3, mapped(f, {{-11, -10.5f}, {-7.6f, -10.5f}, {-8.2f, 16}, {-10, 16}, {-11.5f, 2}}), slot(ramp, 2));
  fan(f, 9.8f, 3, mapped(f, {{8.6f, -10.5f}, {11, -10.5f}, {11.5f, 2}, {10, 16}, {8.4f, 16}}), slot(ramp, 0));
  // The legs get their ink before the knees and the waistband are drawn, so those plates lie over
  // the leg outlines instead of being crossed by them.
  shapes::stroke_closed_polyline(left, 1.3f * u, INK);
  shapes::stroke_closed_polyline(right, 1.3f * u, INK);
  const auto left_knee = mapped(f, {{-1.2f, 0.5f}, {-12.2f, 0.5f}, {-11.8f, 5.5f}, {-1.3f, 5.5f}});
  fan(f, -6.6f, 3, left_knee, slot(ramp, 3));
  shapes::stroke_closed_polyline(left_knee, 1.1f * u, INK);
  stroke(f, {{-2.4f, 3}, {-10.8f, 3}}, 0.9f * u, slot(ramp, 0));
  const auto right_knee = mapped(f, {{1.2f, 0.5f}, {12.2f, 0.5f}, {11.8f, 5.5f}, {1.3f, 5.5f}});
  fan(f, 6.6f, 3, right_knee, slot(ramp, 2));
  shapes::stroke_closed_polyline(right_knee, 1.1f * u, INK);
  stroke(f, {{2.4f, 3}, {10.8f, 3}}, 0.9f * u, slot(ramp, 0));
  // A half-height of 2.7 about y = -14 brings the band down to -11.3, just past the leg tops at
  // -11.5, so no gap opens at the waist.
  const auto band = rounded_outline(f, 12.4f, 2.7f, 1.6f, 0, -14);
  fan(f, 0, -14, band, slot(ramp, 1));
  stroke(f, {{-11, -15.2f}, {11, -15.2f}}, 1.0f * u, slot(ramp, 2));
  shapes::stroke_closed_polyline(band, 1.2f * u, INK);
}

void draw_leather_body(const Frame& f, float u, Palette ramp, std::uint8_t variant) {
  fan(f, 0, 0, mapped(f, {{-9, -14}, {-4, -12}, {4, -12}, {9, -14}, {10, -4}, {10, 14}, {-10, 14}, {-10, -4}}),
      slot(ramp, 1));
  fan(f, 11.5f, -7.5f, mapped(f, {{9, -14}, {15, -9}, {12, -3}, {10, -4}}), slot(ramp, 1));
  fan(f, -11.5f, -7.5f, mapped(f, {{-15, -9}, {-9, -14}, {-10, -4}, {-12, -3}}), slot(ramp, 2));
  fan(f, -6.5f, 0, mapped(f, {{-9, -14}, {-4, -12}, {-3, 14}, {-10, 14}, {-10, -4}}), slot(ramp, 2));
  // Torso and sleeves are filled as separate shapes, but one outline runs round all three, so no
  // ink marks the joins at the shoulders.
  shapes::stroke_closed_polyline(mapped(f, {{-9, -14},
                                            {-4, -12},
                                            {4, -12},
                                            {9, -14},
                                            {15, -9},
                                            {12, -3},
                                            {10, -4},
                                            {10, 14},
                                            {-10, 14},
                                            {-10, -4},
                                            {-12, -3},
                                            {-15, -9}}),
                                 1.4f * u, INK);
  stroke(f, {{0, -12}, {0, 4}}, 1.2f * u, slot(ramp, 0));
  stroke(f, {{-2.2f, -9}, {2.2f, -7}}, 1.0f * u, LACE);
  stroke(f, {{-2.2f, -5}, {2.2f, -3}}, 1.0f * u, LACE);
  stroke(f, {{-2.2f, -1}, {2.2f, 1}}, 1.0f * u, LACE);
  stroke(f, {{-10, 8}, {10, 8}}, 2.2f * u, BELT);
  if (variant == 1) {
    // The lowest studs reach down to y = 4 + 1.6 = 5.6, clear of the belt, whose upper edge is at
    // 8 - 1.1 = 6.9.
    const Point at[] = {{-6, -7}, {6, -7}, {-6, -1}, {6, -1}, {-6, 4}, {6, 4}};
    studs(f, at, u);
  }
}

}  // namespace

void draw_armour_helm(const ArtPlacement& placement, float shift, float u, Palette ramp) {
  const Frame f{placement, shift};
  // With y pointing down, the angles from -180 to 0 pass over the top, so the arc is the dome from
  // left to right and the four added points close the jaw.
  const auto shell =
      mapped(f, joined(ellipse_arc<15>(0, -1, 13, 18, -180, 0), {{13, 9}, {11, 15}, {-11, 15}, {-13, 9}}));
  fan(f, 0, 2, shell, slot(ramp, 1));
  // One lower corner, nine points of an arc set inside the shell, then two points that close the
  // patch. A different arc count would also move indices 10 and 11 and the array's size.
  std::array<Point, 12> lit;
  lit[0] = {-11.6f, 9};
  const auto dome = ellipse_arc<9>(0, -1, 11.6f, 16.4f, -180, -104.4f);
  std::copy(dome.begin(), dome.end(), lit.begin() + 1);
  lit[10] = {-4.5f, -3};
  lit[11] = {-7, 9};
  fan(f, -7.5f, -2, mapped(f, lit), slot(ramp, 2));
  // The shade reuses the shell's radii, 13 and 18, so its outer edge falls under the ink drawn
  // last.
  fan(f, 10.5f, 3,
      mapped(f, joined(ellipse_arc<6>(0, -1, 13, 18, -36, 0), {{13, 9}, {11, 15}, {7.5f, 15}, {9.2f, -1}})),
      slot(ramp, 0));
  stroke(f, {{-0.5f, -18.4f}, {-0.5f, -5}}, 1.4f * u, slot(ramp, 3));
  fan(f, 0, 0.2f, rounded_outline(f, 9.5f, 1.7f, 1.5f, 0, 0.2f), INK);
  for (const Point h : {Point{3.6f, 5.6f}, Point{6.6f, 5.6f}, Point{3.6f, 8.6f}, Point{6.6f, 8.6f}}) {
    disc(f, h.x, h.y, 0.95f * u, INK);
  }
  stroke(f, {{-11.5f, 13.4f}, {11.5f, 13.4f}}, 1.3f * u, slot(ramp, 0));
  shapes::stroke_closed_polyline(shell, 1.4f * u, INK);
}

void draw_armour_cowl(float x, float y, float scale, Palette ramp, std::uint8_t variant) {
  const float u = 1.05f * scale;
  const Frame f{{x, y + 2 * scale, 1, 0, u}};
  const auto hood = mapped(f, joined(ellipse_arc<13>(0, 0, 13, 15, -171, -9), {{12, 4}, {9, 13}, {-9, 13}, {-12, 4}}));
  fan(f, 0, 2, hood, slot(ramp, 1));
  fan(f, -6, -4, mapped(f, joined(ellipse_arc<9>(-3, -2, 8, 10, -162, -72), {{-4, 2}})), slot(ramp, 2));
  shapes::stroke_closed_polyline(hood, 1.4f * u, INK);
  // Ending at 337.5 gives sixteen steps of 22.5 degrees; ending at 360 would repeat the first
  // point.
  fan(f, 0, 4, mapped(f, ellipse_arc<16>(0, 4, 7, 8, 0, 337.5f)), HOOD_SHADOW);
  if (variant == 1) {
    const Point at[] = {{-9, -2}, {0, -12}, {9, -2}};
    studs(f, at, u);
  }
}

void draw_item_armour(float x, float y, float scale, std::uint8_t piece, std::uint8_t variant, Palette ramp) {
  // The enum's underlying type is uint8_t, so the cast is defined for any byte, and a value such
  // as 9 simply matches no case.
  switch (static_cast<ArmourPiece>(piece)) {
    case ArmourPiece::Kiteshield: {
      // Tilted 0.1 rad counter-clockwise on screen.
      const float u = 1.02f * scale;
      // The shift of 0.6 is added before the turn, so it moves the shield along its own tilted
      // axis. u goes in twice, as the placement's scale and as the pen unit; the two must agree or
      // the lines lose their proportion to the shape.
      draw_kiteshield({{x, y, 0.9950042f, -0.09983342f, u}, 0.6f}, u, ramp);
      break;
    }
    case ArmourPiece::FullHelm: {
      const float u = 1.08f * scale;
      draw_armour_helm({x, y, 1, 0, u}, -1.8f, u, ramp);
      break;
    }
    case ArmourPiece::Platebody: {
      const float u = 1.02f * scale;
      draw_platebody({{x, y, 1, 0, u}, 0.4f}, u, ramp);
      break;
    }
    case ArmourPiece::Platelegs: {
      const float u = 0.98f * scale;
      draw_platelegs({{x, y, 1, 0, u}, 0.2f}, u, ramp);
      break;
    }
    case ArmourPiece::Gauntlets: armour::draw_gauntlets(x, y, scale, ramp); break;
    case ArmourPiece::Boots: armour::draw_boots(x, y, scale, ramp); break;
    case ArmourPiece::Cowl: draw_armour_cowl(x, y, scale, ramp, variant); break;
    case ArmourPiece::LeatherBody: {
      const float u = 1.08f * scale;
      draw_leather_body({{x, y + scale, 1, 0, u}}, u, ramp, variant);
      break;
    }
    case ArmourPiece::Vambraces: armour::draw_vambraces(x, y, scale, ramp, variant); break;
  }
}

}  // namespace dm::client
