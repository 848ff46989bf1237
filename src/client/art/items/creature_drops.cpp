/*
 * Paints eight kinds of creature remains, each with a routine that layers shapes in design units
 * through an ArtPlacement. The entry point turns the kind into a routine and a tilt, and hands a
 * cooked flag to the two meats. Dark edges come from a wider ink shape painted before a narrower
 * coloured one, so swapping such a pair would hide the colour. Widths and radii given to the shape
 * calls are in pixels, hence the repeated factor s.
 */
#include "client/art/items/creature_drops.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/items/item_parts.hpp"
#include "client/art/picture_parts.hpp"

namespace dm::client {
namespace {

using namespace parts;
using namespace item_parts;
using shapes::Colour;
using shapes::Point;

// Ellipses keep their axes on screen; only their centres turn.
void ellipse(const ArtPlacement& f, float cx, float cy, float rx, float ry, const Colour& colour) {
  const Point c = f.map(cx, cy);
  shapes::fill_ellipse(c.x, c.y, rx * f.scale, ry * f.scale, colour);
}

// A scalloped disc with one bump every four points.
template <std::size_t N>
std::array<Point, N> puff(const ArtPlacement& f, Point c, float radius) {
  std::array<Point, N> out;
  for (std::size_t k = 0; k < N; ++k) {
    const float fk = static_cast<float>(k);
    // Points are spread evenly over the full circle, and the last is not a copy of the first. N
    // should be a multiple of 4 so that the bumps close up: 36 points give 9 bumps and 28 give 7.
    const float a = 360.0f * fk / static_cast<float>(N) * base::DEGREE;
    // The radius drops to 0.86 at each fourth point and reaches 1 halfway between; the point next
    // to a notch is already at about 0.98, which makes bumps round and notches sharp. The absolute
    // value is needed because the sine changes sign from bump to bump and a negative root would be
    // NaN.
    const float r = radius * (0.86f + 0.14f * std::sqrt(std::fabs(std::sin(45.0f * fk * base::DEGREE))));
    out[k] = f.map(c.x + r * std::cos(a), c.y + r * std::sin(a));
  }
  return out;
}

// One edge followed by the other reversed: a closed outline.
template <std::size_t N>
std::array<Point, 2 * N> around(const std::array<Point, N>& a, const std::array<Point, N>& b) {
  std::array<Point, 2 * N> out;
  std::copy(a.begin(), a.end(), out.begin());
  // Reversing the second edge keeps the walk going round the shape; copied forwards, the outline
  // would cross itself.
  std::copy(b.rbegin(), b.rend(), out.begin() + N);
  return out;
}

void draw_hide(const ArtPlacement& f) {
  const float s = f.scale;
  const auto hide = mapped(f, {{-15, -9},
                               {-9, -13},
                               {-3, -10},
                               {4, -14},
                               {12, -11},
                               {16, -4},
                               {13, 2},
                               {17, 9},
                               {10, 13},
                               {2, 10},
                               {-6, 14},
                               {-14, 10},
                               {-12, 3},
                               {-17, -2}});
  outlined(hide, 2.6f * s, rgb(154, 122, 114));
  fill_polygon(mapped(f, {{-11, -8}, {-3, -8}, {5, -10}, {10, -7}, {2, -4}, {-8, -3}}), rgb(185, 154, 144));
  const Point folds[4][3] = {{{-12, -4}, {-6, -1}, {-1, -5}},
                             {{-4, 4}, {3, 1}, {9, 5}},
                             {{2, -9}, {5, -4}, {10, -2}},
                             {{-10, 7}, {-6, 9}, {-2, 7}}};
  for (const auto& c : folds) {
    // The shift is made before mapping, so the light line keeps its place beside the fold when the
    // hide is tilted.
    const auto up = [](Point p) { return Point{p.x, p.y - 1.2f}; };
    shapes::stroke_polyline(curve<6>(f, up(c[0]), up(c[1]), up(c[2])), 1.0f * s, rgb(214, 185, 173));
    // The dark fold goes over the light line and leaves a thin lit strip along its upper side.
    shapes::stroke_polyline(curve<6>(f, c[0], c[1], c[2]), 1.4f * s, rgb(90, 65, 64));
  }
  const struct {
    Point c;
    float r;
  } spots[] = {{{8, 8}, 2.2f}, {{-8, 2}, 1.6f}, {{12, -6}, 1.3f}};
  for (const auto& spot : spots) {
    disc(f, spot.c.x, spot.c.y, spot.r * s, rgb(122, 97, 70));
    // The inner spot is set off towards the lower right at 0.6 of the radius, so 2.2 gives 1.32.
    disc(f, spot.c.x + 0.6f, spot.c.y + 0.5f, 0.6f * spot.r * s, rgb(94, 74, 51));
  }
}

void draw_thistledown(const ArtPlacement& f) {
  const float s = f.scale;
  const struct {
    Point c;
    float r;
  } puffs[] = {{{-9, -3}, 7.5f}, {{0, -8}, 8.5f}, {{9, -3}, 7.5f}, {{-5, 6}, 7}, {{6, 6}, 7}};
  // Edges of the whole cluster are stroked before any puff is filled. The fills then hide the ink
  // where puffs overlap, and an edge remains around the cluster alone. Stroking and filling puff
  // by puff would leave lines inside it.
  for (const auto& p : puffs) shapes::stroke_closed_polyline(puff<36>(f, p.c, p.r), 2.4f * s, INK);
  for (const auto& p : puffs) fill_polygon(puff<36>(f, p.c, p.r), rgb(216, 209, 193));
  for (const auto& p : puffs) {
    // The highlight has half the radius and sits up and to the left: the puff at (0, -8) with
    // radius 8.5 gets one at about (-2.6, -11) with radius 4.25.
    fill_polygon(puff<28>(f, {p.c.x - 0.3f * p.r, p.c.y - 0.35f * p.r}, p.r / 2), rgb(236, 231, 218));
  }
  const Colour fibre = rgb(251, 249, 242);
  for (int k = 0; k < 14; ++k) {
    // The outer end is 0.12 rad further round than the inner one, so the fibres lean the same way.
    const float a = 360.0f * static_cast<float>(k) / 14.0f * base::DEGREE, b = a + 0.12f;
    stroke(f, {{13 * std::cos(a), 11 * std::sin(a)}, {17 * std::cos(b), 14.5f * std::sin(b)}}, 0.6f * s, fibre);
  }
  const Colour seed = rgb(45, 71, 40);
  for (const Point p : {Point{-6, -2}, Point{2, -5}, Point{5, 3}, Point{-2, 4}}) ellipse(f, p.x, p.y, 1, 1.5f, seed);
  const struct {
    Point base;
    float lean;
  } flying[] = {{{-6, -12}, -0.9f}, {{4, -14}, 0.75f}};
  for (const auto& fl : flying) {
    // The tip t lies 5 units above the seed, moved sideways by the lean; the hairs start from it.
    const Point b = fl.base, t{b.x + fl.lean, b.y - 5};
    stroke(f, {b, t}, 0.6f * s, rgb(236, 231, 218));
    ellipse(f, b.x, b.y, 0.8f, 1.2f, seed);
    for (int j = 0; j < 6; ++j) {
      // Six hairs run from 0.08 to 0.92 of a half turn. The sine is subtracted below, so they open
      // upwards.
      const float phi = (0.08f + 0.168f * static_cast<float>(j)) * base::PI;
      stroke(f, {t, {t.x + 4 * std::cos(phi), t.y - 3 * std::sin(phi)}}, 0.5f * s, fibre);
    }
  }
  for (const auto& [a, b] : {std::pair{Point{-3, 1}, Point{3, 0}}, std::pair{Point{3, 0}, Point{9, 12}}}) {
    stroke(f, {a, b}, 2.6f * s, INK);
    stroke(f, {a, b}, 1.4f * s, rgb(88, 122, 65));
  }
  disc(f, 9.5f, 13, 2.4f * s, INK);
  disc(f, 9.5f, 13, 1.6f * s, rgb(138, 76, 154));
}

void draw_shell_plate(const ArtPlacement& f) {
  const float s = f.scale;
  outlined(mapped(f, {{0, -15}, {5, -12}, {7, -2}, {6, 9}, {2, 15}, {-2, 14}, {-4, 4}, {-4, -8}}), 2.6f * s,
           rgb(42, 56, 61));
  fill_polygon(mapped(f, {{1, -12}, {4, -9}, {5, 0}, {3, 8}, {1, 2}, {0, -6}}), rgb(69, 96, 104));
  // Each ridge starts at x, bends 1.5 units to the right and ends half a unit to the left.
  for (const float x : {-2.0f, 0.5f, 3.0f}) {
    shapes::stroke_polyline(curve<6>(f, {x, -11}, {x + 1.5f, 0}, {x - 0.5f, 11}), 0.7f * s, rgb(18, 22, 26));
  }
  shapes::stroke_polyline(curve<5>(f, {2.5f, -10}, {4.5f, -4}, {4, 1}), 1.2f * s, rgb(123, 163, 165));
}

void draw_sinew(const ArtPlacement& f) {
  const float s = f.scale;
  // 48 steps need 49 points: the last falls on the first, which closes the loop although it is
  // stroked as an open line.
  std::array<Point, 49> strand;
  for (std::size_t k = 0; k < strand.size(); ++k) {
    const float a = 360.0f * static_cast<float>(k) / 48.0f * base::DEGREE;
    // Varies the loop's size by 6 percent so that it looks less regular.
    const float w = 1 + 0.06f * std::sin(3 * a);
    // The doubled angle in y makes a figure of eight that crosses itself at the centre.
    strand[k] = f.map(14 * std::sin(a) * w, 7.5f * std::sin(2 * a) * w);
  }
  // Ink for the whole loop precedes the colour, so no dark line cuts through the crossing.
  shapes::stroke_polyline(strand, 5.2f * s, INK);
  shapes::stroke_polyline(strand, 3.4f * s, rgb(201, 162, 122));
  std::array<Point, 8> sheen;
  for (std::size_t k = 0; k < sheen.size(); ++k) {
    // Strand points are already in pixels, so the offset is multiplied by s and not mapped again.
    // Points 2 to 9 are used, from 15 to 67.5 degrees.
    sheen[k] = {strand[k + 2].x - 0.7f * s, strand[k + 2].y - 0.9f * s};
  }
  shapes::stroke_polyline(sheen, 1.1f * s, rgb(228, 196, 156));
  // This short binding lies over the crossing of the loop and must follow it.
  capped(f, {-1.5f, -6}, {1.5f, 6}, 4.6f * s, INK);
  // Components are written directly in the range 0 to 1, unlike the 0 to 255 values that rgb()
  // takes.
  capped(f, {-1.5f, -6}, {1.5f, 6}, 3.0f * s, Colour{0.633f, 0.494f, 0.353f, 1});
  const struct {
    Point c;
    float outer, inner, glint;
  } tufts[] = {{{2, -8}, 4.3f, 3.2f, 1.44f}, {{5, -10}, 3.3f, 2.2f, 0.99f}};
  for (const auto& t : tufts) {
    disc(f, t.c.x, t.c.y, t.outer * s, INK);
    disc(f, t.c.x, t.c.y, t.inner * s, rgb(77, 112, 51));
    disc(f, t.c.x - 0.8f, t.c.y - 0.8f, t.glint * s, rgb(109, 146, 69));
  }
}

void draw_ink(const ArtPlacement& f) {
  const float s = f.scale;
  const Colour liquid = rgb(30, 28, 38), glint = rgb(90, 87, 119);
  outlined(mapped(f, {{-6, -9}, {6, -9}, {7, -6}, {12, 0}, {11, 10}, {6, 14}, {-6, 14}, {-11, 10}, {-12, 0}, {-7, -6}}),
           2.6f * s, rgb(138, 110, 82));
  fill_polygon(mapped(f, {{-9, -1}, {-5, -5}, {-3, 2}, {-7, 9}, {-10, 6}}), rgb(171, 141, 110));
  fill_polygon(
      mapped(f, {{-7, -9.5f}, {7, -9.5f}, {8.5f, -5}, {10.5f, -1.5f}, {6, -3}, {2, -4.5f}, {-2, -3.5f}, {-6, -5}}),
      liquid);
  // These pairs are not positions: x is the drip's column and y the height where it ends. {9, 3}
  // runs from (9, -3) to (8.6, 3), with its bead centred at (8.6, 3.8).
  for (const Point d : {Point{9, 3}, Point{4, 6}, Point{-1, 1}}) {
    const float x = d.x, e = d.y;
    capped(f, {x, -3}, {x - 0.4f, e}, 2.2f * s, liquid);
    disc(f, x - 0.4f, e + 0.8f, 1.7f * s, liquid);
    disc(f, x - 0.9f, e + 0.2f, 0.5f * s, glint);
  }
  stroke(f, {{-5, -7}, {2, -6.5f}}, 0.8f * s, glint);
  // Painted after the liquid so that it covers the middle of the liquid's top edge.
  outlined(mapped(f, {{-5, -14}, {5, -14}, {5.5f, -8}, {-5.5f, -8}}), 2.6f * s, rgb(168, 132, 88));
  stroke(f, {{-4, -12}, {4, -12}}, 0.9f * s, rgb(196, 162, 116));
}

void draw_heartwood(const ArtPlacement& f) {
  const float s = f.scale;
  const Colour dark = rgb(138, 70, 38), light = rgb(176, 102, 58), grain = rgb(74, 36, 20);
  const auto upper = curve<10>(f, {-14, 0}, {-6, -12}, {11, -6});
  const auto lower = curve<10>(f, {-14, 0}, {-6, 12}, {11, 6});
  // The edges meet at the left tip but stay 12 units apart on the right, where the outline closes
  // with a straight side. The fill that follows covers the inner half of this stroke.
  shapes::stroke_closed_polyline(around(upper, lower), 2.6f * s, INK);
  shapes::fill_band(upper, lower, dark);
  shapes::fill_band(curve<8>(f, {-11, -1}, {-4, -9}, {9, -4.5f}), curve<8>(f, {-11, -1}, {-4, -4}, {9, -2}), light);
  shapes::stroke_polyline(curve<6>(f, {-8, -3.5f}, {-2, -7}, {5, -4.5f}), 1.2f * s, rgb(232, 184, 138));
  shapes::stroke_polyline(curve<6>(f, {-10, 1}, {-2, 4}, {9, 2}), 0.6f * s, grain);
  shapes::stroke_polyline(curve<6>(f, {-10, 2.25f}, {-2, 6.5f}, {9, 4.5f}), 0.6f * s, grain);
  // The end grain stays upright on screen while the wood turns.
  ellipse(f, 11, 0, 4.9f, 7.5f, INK);
  ellipse(f, 11, 0, 3.6f, 6.2f, light);
  ellipse(f, 11, 0, 2.592f, 4.464f, dark);  // 0.72 of the ring above
  ellipse(f, 11, 0, 1.62f, 2.79f, light);   // and 0.45 of it
  disc(f, 11, 0, 0.9f * s, grain);
}

const Colour BONE = rgb(226, 216, 191);
const Colour KNOB = rgb(243, 236, 216);
const Colour CHAR = rgb(90, 48, 22);

void draw_chop(const ArtPlacement& f, bool cooked) {
  const float s = f.scale;
  // The bone is painted first because the meat has to cover its near end.
  capped(f, {6, 4}, {17, 9}, 6.4f * s, INK);
  capped(f, {6, 4}, {17, 9}, 4.0f * s, BONE);
  disc(f, 17, 9, 3.6f * s, INK);
  disc(f, 17, 9, 2.4f * s, KNOB);
  // Raw meat uses this colour twice, for the rim and for the streak across the middle.
  const Colour fat = Colour{0.959f, 0.88f, 0.822f, 1};
  outlined(mapped(f, {{-15, -3}, {-12, -10}, {-3, -13}, {6, -10}, {10, -3}, {8, 5}, {0, 9}, {-9, 9}, {-14, 5}}),
           2.6f * s, cooked ? rgb(232, 197, 140) : fat);
  fill_polygon(mapped(f, {{-12, -2}, {-9, -8}, {-2, -10}, {5, -7}, {7, -2}, {5, 4}, {-1, 6}, {-8, 6}, {-11, 3}}),
               cooked ? rgb(154, 90, 40) : rgb(217, 138, 134));
  fill_polygon(mapped(f, {{-9, -5}, {-4, -8}, {1, -7}, {-3, -4}}), cooked ? rgb(192, 122, 58) : rgb(234, 168, 162));
  if (cooked) {
    // Each bar moves 6 units right and 11 down, so the first runs from (-11, -7) to (-5, 4).
    for (const float x : {-11.0f, -5.0f, 1.0f}) stroke(f, {{x, -7}, {x + 6, 4}}, 1.6f * s, CHAR);
  } else {
    stroke(f, {{-7, 0}, {-2, 2}, {3, 0}}, 0.8f * s, fat);
  }
}

void draw_haunch(const ArtPlacement& f, bool cooked) {
  const float s = f.scale;
  capped(f, {6, 0}, {17, 0}, 5.4f * s, INK);
  capped(f, {6, 0}, {17, 0}, 3.2f * s, BONE);
  // The second knob is painted after the first and overlaps it slightly, since their centres are
  // 5.2 apart and the ink radius is 3.4.
  for (const float y : {-2.6f, 2.6f}) {
    disc(f, 18, y, 3.4f * s, INK);
    disc(f, 18, y, 2.2f * s, KNOB);
  }
  // The two edges share the point (-16, -2) and end 8 units apart at the bone, whose near end the
  // meat then covers.
  const auto upper = curve<10>(f, {8, -4}, {-6, -16}, {-16, -2});
  const auto lower = curve<10>(f, {8, 4}, {-6, 15}, {-16, -2});
  shapes::stroke_closed_polyline(around(upper, lower), 2.6f * s, INK);
  shapes::fill_band(upper, lower, cooked ? rgb(154, 90, 40) : rgb(154, 50, 54));
  shapes::fill_band(curve<8>(f, {4, -5}, {-6, -12}, {-13, -3}), curve<8>(f, {4, -3}, {-6, -6}, {-13, -3}),
                    cooked ? rgb(192, 122, 58) : rgb(184, 80, 78));
  // Raw meat leaves here, so anything meant for both states has to be painted above this test.
  if (!cooked) {
    const Colour streak = rgb(216, 129, 122);
    stroke(f, {{-11, 3}, {-5, 4}}, 0.8f * s, streak);
    stroke(f, {{-5, -2}, {1, -1}}, 0.8f * s, streak);
    return;
  }
  for (const Point c : {Point{-9, 4}, Point{-3, 7}, Point{2, 2}}) disc(f, c.x, c.y, 1.3f * s, CHAR);
  const struct {
    Point at;
    float angle;
  } leaves[] = {{{-4, -9}, -0.15f}, {{-9, -7}, 0.95f}};
  for (const auto& leaf : leaves) {
    const float c = std::cos(leaf.angle), sn = std::sin(leaf.angle);
    std::array<Point, 4> points;
    const Point local[] = {{-4, 0}, {-1, -2.2f}, {4, 0}, {-1, 2.2f}};
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Point p = local[i];
      // The leaf is turned by its own angle about its anchor first; mapping then adds the tilt of
      // the haunch.
      points[i] = f.map(leaf.at.x + p.x * c - p.y * sn, leaf.at.y + p.x * sn + p.y * c);
    }
    outlined(points, 1.4f * s, rgb(74, 100, 39));
  }
}

}  // namespace

void draw_item_creature_drop(float x, float y, float scale, std::uint8_t kind, std::uint8_t variant) {
  const bool cooked = variant == 1;
  // The enum has a fixed underlying type, so the cast is valid for any byte. With no default, an
  // unlisted value matches no case and falls out of the switch.
  switch (static_cast<CreatureDropKind>(kind)) {
    case CreatureDropKind::GrumbleHide: draw_hide(ArtPlacement::at(x, y, -0.12f, scale)); break;
    case CreatureDropKind::Thistledown: draw_thistledown({x, y, 1, 0, scale}); break;
    case CreatureDropKind::RumblerShell:
      // Two plates lying across each other, each turned about its anchor.
      draw_shell_plate(ArtPlacement::at(x - 4 * scale, y + 2 * scale, -0.5f, scale));
      // The offsets are added in screen pixels before the turn, so the anchors stay 8 units apart
      // sideways whatever the angles. This plate lies on top.
      draw_shell_plate(ArtPlacement::at(x + 4 * scale, y - 1 * scale, 0.35f, scale));
      break;
    case CreatureDropKind::MossbuckSinew: draw_sinew({x, y, 1, 0, scale}); break;
    case CreatureDropKind::InkcapInk: draw_ink({x, y, 1, 0, scale}); break;
    case CreatureDropKind::Heartwood: draw_heartwood(ArtPlacement::at(x, y, -0.4f, scale)); break;
    case CreatureDropKind::GrumbleChop: draw_chop(ArtPlacement::at(x, y, 0.2f, scale), cooked); break;
    case CreatureDropKind::MossbuckHaunch: draw_haunch(ArtPlacement::at(x, y, -0.45f, scale), cooked); break;
  }
}

}  // namespace dm::client
