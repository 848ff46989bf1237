/*
 * Paints a drumstick and a steak from filled shapes with an ink edge. The drumstick takes its meat
 * colours from slots 1 to 3 of the caller's ramp and keeps a fixed bone colour. The steak's edge
 * is computed from a wavy ellipse, and its flags add layers between the base fill and the final
 * outline.
 */
#include "client/art/items/chicken_meat.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/picture_parts.hpp"

namespace dm::client {
namespace {

using namespace parts;
using shapes::Colour;
using shapes::Point;

const Colour BONE = rgb(226, 216, 191);

// Point i of the steak's wobbly ellipse of radii (a, b), turned by -0.25 rad.
Point steak_point(const ArtPlacement& f, int i, float a, float b) {
  const float t = base::TWO_PI * static_cast<float>(i) / 24.0f;
  // The two waves add at most 0.13, so the radius stays between 0.87 and 1.13 of the plain
  // ellipse. For i = 0 and a = 16, r is 1.067 and the point lands near (16.5, -4.2).
  const float r = 1 + 0.08f * std::sin(3 * t + 1) + 0.05f * std::sin(5 * t);
  const float u = a * r * std::cos(t), v = b * r * std::sin(t);
  const float c = std::cos(0.25f), s = std::sin(0.25f);
  return f.map(u * c + v * s, -u * s + v * c);
}

}  // namespace

void draw_item_chicken(float x, float y, float scale, Palette ramp) {
  const ArtPlacement f{x, y, 1, 0, scale};
  const float s = scale;
  // Called twice, wide in ink and then narrower in bone, so the ink left showing forms the 1.3
  // unit edge.
  const auto bone = [&](float knob, float shaft, const Colour& colour) {
    disc(f, -15, 11, knob * s, colour);
    disc(f, -11, 15, knob * s, colour);
    const Point a = f.map(-3, 4), b = f.map(-13, 13);
    draw_capped_line(a.x, a.y, b.x, b.y, shaft * s, colour);
  };
  bone(4.9f, 7.1f, INK);
  bone(3.6f, 4.5f, BONE);
  // Both curves have 11 points and share their two ends, which lets them bound a closed band.
  const auto upper = curve<10>(f, {-6, 7}, {-6, -14}, {10, -12});
  const auto lower = curve<10>(f, {-6, 7}, {18, 4}, {10, -12});
  shapes::fill_band(upper, lower, slot(ramp, 1));
  shapes::fill_band(curve<8>(f, {-3, 1}, {-3, -11}, {8, -10}), curve<8>(f, {-3, 1}, {3, -4}, {8, -10}),
                    slot(ramp, 2));
  disc(f, 1, -9, 1.8f * s, slot(ramp, 3));
  // The upper curve out, the lower one back from its tenth point to its first.
  std::array<Point, 21> outline;
  std::copy(upper.begin(), upper.end(), outline.begin());
  std::copy(lower.rbegin() + 1, lower.rend(), outline.begin() + 11);
  shapes::stroke_closed_polyline(outline, 1.3f * s, INK);
}

void draw_item_meat(float x, float y, float scale, const MeatArt& meat) {
  const ArtPlacement f{x, y, 1, 0, scale};
  const float s = scale;
  const auto& c = meat.colours;
  std::array<Point, 24> outline;
  for (int i = 0; i < 24; ++i) outline[i] = steak_point(f, i, 16, 11.5f);
  fan(f, 0, 0, outline, c[1]);
  std::array<Point, 11> rim;
  // Points 9 to 19 cover 135 to 285 degrees before the turn, the left side and top. The smaller
  // radii pull the rim inside the edge.
  for (int i = 9; i <= 19; ++i) rim[i - 9] = steak_point(f, i, 16 * 0.86f, 11.5f * 0.84f);
  shapes::stroke_polyline(rim, 3.4f * s, c[4]);
  fan(f, -7.97f, -5.08f,
      mapped(f, {{-11.46f, 1.38f}, {-10.95f, -0.63f}, {-11.02f, -2.6f}, {-10.9f, -4.95f}, {-9.28f, -7.17f},
                 {-6.38f, -8.47f}, {-3.32f, -8.95f}, {-0.48f, -9.21f}}),
      c[2]);
  // The three flags are tested separately, so marks can combine; char lies over grill bars, and
  // those over marbling.
  if (meat.marbled) {
    stroke(f, {{-5.32f, 3.42f}, {-1.46f, -1.69f}, {4.12f, -0.02f}}, 1.1f * s, c[4]);
    stroke(f, {{3.17f, 4.35f}, {7.53f, 1.18f}}, 1.1f * s, c[4]);
  }
  if (meat.grilled) {
    const Colour mark = with_alpha(c[0], 0.9f);
    line(f, {-5.86f, -6.76f}, {-7.71f, 10.23f}, 2 * s, mark);
    line(f, {0.93f, -8.49f}, {-0.93f, 8.49f}, 2 * s, mark);
    line(f, {7.71f, -10.23f}, {5.86f, 6.76f}, 2 * s, mark);
  }
  if (meat.charred) {
    stroke(f, {{-9.71f, -1.65f}, {-4.84f, 1.24f}, {-5.54f, 6.58f}}, 1.1f * s, c[3]);
    stroke(f, {{1.18f, -7.53f}, {4.6f, -2.21f}, {2.93f, 3.38f}}, 1.1f * s, c[3]);
    stroke(f, {{8.95f, -5.38f}, {12.12f, -1.03f}}, 1.1f * s, c[3]);
    const Colour ember = rgb(255, 154, 60, 0.85f);
    disc(f, -3.63f, 1.96f, 1.2f * s, ember);
    disc(f, 5.32f, -3.42f, 1.2f * s, ember);
  }
  // Stroked last so that the marks cannot break the edge.
  shapes::stroke_closed_polyline(outline, 1.3f * s, INK);
}

}  // namespace dm::client
