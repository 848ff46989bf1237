/*
 * Draws a crossways bone and a feather from design points mapped through a placement. The bone is
 * painted twice, a larger ink copy and then a smaller coloured one, so its outline is whatever ink
 * stays uncovered. The feather fills bands between stored curves and is inked afterwards.
 */
#include "client/art/items/bones_feather.hpp"

#include <algorithm>
#include <array>

#include "client/art/picture_parts.hpp"

namespace dm::client {
namespace {

using namespace parts;
using shapes::Colour;
using shapes::Point;

// Along the bone, at -0.75 rad.
constexpr float BONE_COS = 0.731689f, BONE_SIN = -0.681639f;

// The three curves have 13 points each and share their first point and last three, so the bands
// between them close to nothing at both ends. Edits must keep the counts equal and those points
// the same.
constexpr std::array<Point, 13> FEATHER_UPPER{{{-13.65f, 10.19f}, {-12.33f, 7.36f}, {-10.9f, 4.66f}, {-9.26f, 2.2f},
                                               {-7.35f, 0.07f}, {-5.12f, -1.68f}, {-2.58f, -3.06f}, {0.24f, -4.11f},
                                               {3.27f, -4.91f}, {6.41f, -5.59f}, {8.99f, -6.92f}, {10.69f, -9.3f},
                                               {12.36f, -11.72f}}};
constexpr std::array<Point, 13> FEATHER_LOWER{{{-13.65f, 10.19f}, {-9.9f, 10.23f}, {-6.31f, 10.1f}, {-2.99f, 9.64f},
                                               {-0.07f, 8.71f}, {2.4f, 7.25f}, {4.38f, 5.2f}, {5.91f, 2.62f},
                                               {7.04f, -0.44f}, {7.88f, -3.84f}, {8.99f, -6.92f}, {10.69f, -9.3f},
                                               {12.36f, -11.72f}}};
constexpr std::array<Point, 13> FEATHER_SHAFT{{{-13.65f, 10.19f}, {-10.98f, 8.96f}, {-8.35f, 7.68f}, {-5.78f, 6.33f},
                                               {-3.3f, 4.87f}, {-0.94f, 3.28f}, {1.29f, 1.53f}, {3.39f, -0.37f},
                                               {5.36f, -2.43f}, {7.22f, -4.62f}, {8.99f, -6.92f}, {10.69f, -9.3f},
                                               {12.36f, -11.72f}}};

}  // namespace

void draw_item_bones(float x, float y, float scale) {
  const ArtPlacement f{x, y, BONE_COS, BONE_SIN, scale};
  const float s = scale;
  // Lays four knobs and a shaft in a single colour. Calling it once per layer keeps ink out of the
  // joins between knob and shaft.
  const auto bone = [&](float knob, float shaft, const Colour& colour) {
    for (const Point k : {Point{-13, -3.6f}, Point{-13, 3.6f}, Point{13, -3.6f}, Point{13, 3.6f}}) {
      disc(f, k.x, k.y, knob * s, colour);
    }
    const Point a = f.map(-11, 0), b = f.map(11, 0);
    draw_capped_line(a.x, a.y, b.x, b.y, shaft * s, colour);
  };
  // Both margins come to 1.4 units: 6.4 - 5 at the knobs, and (9.3 - 6.5) / 2 at each side of the
  // shaft.
  bone(6.4f, 9.3f, INK);
  bone(5, 6.5f, rgb(226, 216, 191));
  const Point a = f.map(-10, -1.6f), b = f.map(10, -1.6f);
  draw_capped_line(a.x, a.y, b.x, b.y, 2 * s, rgb(243, 236, 216));
  disc(f, -14, -4.6f, 1.6f * s, rgb(255, 250, 240));
  disc(f, 12, -4.6f, 1.6f * s, rgb(255, 250, 240));
}

void draw_item_feather(float x, float y, float scale) {
  const ArtPlacement f{x, y, 1, 0, scale};
  const float s = scale;
  const auto upper = mapped(f, FEATHER_UPPER);
  const auto lower = mapped(f, FEATHER_LOWER);
  const auto shaft = mapped(f, FEATHER_SHAFT);
  // The whole vane gets the shaded colour first, then the light one covers the part above the
  // shaft; the other order would hide the light half.
  shapes::fill_band(upper, lower, rgb(228, 222, 208));
  shapes::fill_band(upper, shaft, rgb(247, 244, 236));
  // Barbs from every other shaft point down into the shaded half.
  for (std::size_t i : {3u, 5u, 7u, 9u}) {
    const Point p = FEATHER_SHAFT[i];
    line(f, p, {p.x + 0.6f, p.y + 5.38f}, 0.9f * s, rgb(143, 135, 122));
  }
  std::array<Point, 26> outline;
  std::copy(upper.begin(), upper.end(), outline.begin());
  // The lower edge is copied backwards so that the path returns from the tip to its start; copied
  // forwards, it would jump across the feather.
  std::copy(lower.rbegin(), lower.rend(), outline.begin() + 13);
  shapes::stroke_closed_polyline(outline, 1.3f * s, INK);
  shapes::stroke_polyline(shaft, 1.4f * s, INK);
  line(f, {12.36f, -11.72f}, {-15.1f, 14.68f}, 1.4f * s, INK);
}

}  // namespace dm::client
