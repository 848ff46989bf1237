// The prospectors' camp: the canvas tent, the assay counter, the claim
// stake and the drystone hut.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "client/art/decor/foothills/foothills_parts.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client::foothills_art {

// Paints back to front: the shaded side slope, the front with its lit left half and seams, the
// patches, the dark opening with bedroll and pole, then the folded flaps and the guy ropes. Later
// fills cover earlier ones, so the order of the calls is part of the picture.
void draw_canvas_tent(const FootFrame& f) {
  outlined_at(f, std::array<Point, 4>{{{1, 0.5f}, {1.2f, 0.2f}, {2.1f, 1.56f}, {1.9f, 1.86f}}}, 2 * f.iw,
              CANVAS_SHADE);
  inked_at(f, std::array<Point, 3>{{{0.1f, 1.86f}, {1, 0.5f}, {1.9f, 1.86f}}}, CANVAS);
  fill_at(f, std::array<Point, 3>{{{0.1f, 1.86f}, {1, 0.5f}, {1, 1.86f}}}, CANVAS_LIT);
  line_at(f, {0.55f, 1.18f}, {0.55f, 1.84f}, 0.4f * f.iw, CANVAS_SHADE);
  line_at(f, {1, 0.5f}, {1, 1.84f}, 0.4f * f.iw, CANVAS_SHADE);
  line_at(f, {1.45f, 1.18f}, {1.45f, 1.84f}, 0.4f * f.iw, CANVAS_SHADE);
  struct Patch {
    float px, py, pw, ph;
  };
  constexpr std::array<Patch, 3> PATCHES{{{0.38f, 1.4f, 0.2f, 0.18f}, {1.42f, 1.25f, 0.18f, 0.22f},
                                          {1.62f, 1.58f, 0.16f, 0.14f}}};
  // Adding j before the modulo takes neighbouring entries of RAGS and keeps the index below 3:
  // seed 4 picks 1, 2 and 0.
  for (std::uint32_t j = 0; j < 3; ++j) {
    const Patch& p = PATCHES[j];
    outlined_at(f,
                std::array<Point, 4>{{{p.px, p.py},
                                      {p.px + p.pw, p.py - 0.02f},
                                      {p.px + p.pw + 0.01f, p.py + p.ph},
                                      {p.px - 0.01f, p.py + p.ph}}},
                f.iw, RAGS[(f.seed + j) % 3]);
    // The patch's top edge climbs 0.02 over its width, so a stitch is raised by 0.02 * s to sit on
    // it. On the first patch s = 0.5 gives x = 0.48 and y = 1.39, a stitch from 1.375 to 1.405.
    for (const float s : {1.0f / 6, 0.5f, 5.0f / 6}) {
      const Point e{p.px + s * p.pw, p.py - 0.02f * s};
      line_at(f, {e.x, e.y - 0.015f}, {e.x, e.y + 0.015f}, 0.5f * f.iw, CANVAS_PALE);
    }
  }
  fill_at(f, std::array<Point, 3>{{{0.74f, 1.86f}, {1, 0.98f}, {1.26f, 1.86f}}}, INK);
  inked_at(f, std::array<Point, 4>{{{0.8f, 1.86f}, {0.82f, 1.72f}, {1.18f, 1.72f}, {1.2f, 1.86f}}}, BEDROLL);
  line_at(f, {1.18f, 1}, {1.08f, 1.84f}, 0.03f * f.t, WOOD_LIT);
  // A flap shares one edge with the opening, here from (1, 0.98) to (0.74, 1.86), so moving the
  // opening means moving both flaps.
  outlined_at(f, std::array<Point, 3>{{{1, 0.98f}, {0.74f, 1.86f}, {0.6f, 1.5f}}}, 2 * f.iw, CANVAS_PALE);
  line_at(f, {0.7f, 1.45f}, {0.62f, 1.5f}, 0.5f * f.iw, ROPE);
  outlined_at(f, std::array<Point, 3>{{{1, 0.98f}, {1.26f, 1.86f}, {1.4f, 1.5f}}}, 2 * f.iw, CANVAS_LIT);
  line_at(f, {1.3f, 1.45f}, {1.38f, 1.5f}, 0.5f * f.iw, ROPE);
  stick_at(f, {1, 0.45f}, {0.98f, 0.32f}, 0.05f);
  // Mirrors about x = 1: the ropes leave the canvas at 0.7 and 1.3 and end at pegs at -0.05 and
  // 2.05. The peg comes after the rope so that it covers the rope's end.
  for (const float side : {-1.0f, 1.0f}) {
    const float top = 1 + 0.3f * side, peg = 1 + 1.05f * side;
    polyline_at(f, std::array<Point, 2>{{{top, 0.9f}, {peg, 1.95f}}}, 0.5f * f.iw, ROPE);
    line_at(f, {peg, 1.95f}, {peg, 1.88f}, 0.04f * f.t, WOOD);
  }
}

void draw_assay_counter(const FootFrame& f) {
  stick_at(f, {0.12f, 0.95f}, {0.12f, -0.62f}, 0.06f);
  stick_at(f, {2.88f, 0.95f}, {2.88f, -0.62f}, 0.06f);
  std::array<Point, 16> awning{};
  awning[0] = {-0.06f, -0.62f};
  awning[1] = {3.06f, -0.62f};
  awning[2] = {3.06f, -0.4f};
  // Walks the hem from right to left to close the ring begun by the three corners, filling slots 3
  // to 15. Even k stays at -0.4 and odd k hangs to -0.32, which makes six scallops between x =
  // 3.06 and x = -0.06.
  for (int k = 12; k >= 0; --k) {
    awning[static_cast<std::size_t>(15 - k)] = {0.26f * static_cast<float>(k) - 0.06f, k % 2 == 0 ? -0.4f : -0.32f};
  }
  inked_at(f, awning, CANVAS);
  fill_at(f, std::array<Point, 4>{{{-0.06f, -0.62f}, {3.06f, -0.62f}, {3.06f, -0.55f}, {-0.06f, -0.55f}}},
          CANVAS_LIT);
  // The folds stand over the low points of the hem: they are 0.26 * k - 0.06 for odd k, so k = 3
  // gives 0.72. Change them together with the scallops.
  for (const float a : {0.2f, 0.72f, 1.24f, 1.76f, 2.28f, 2.8f}) {
    line_at(f, {a, -0.62f}, {a, -0.4f}, 0.4f * f.iw, CANVAS_SHADE);
  }
  line_at(f, {1.28f, -0.36f}, {1.28f, -0.3f}, 0.4f * f.iw, ROPE);
  line_at(f, {1.72f, -0.36f}, {1.72f, -0.3f}, 0.4f * f.iw, ROPE);
  inked_at(f, std::array<Point, 4>{{{1.2f, -0.3f}, {1.8f, -0.3f}, {1.8f, -0.06f}, {1.2f, -0.06f}}}, WOOD);
  line_at(f, {1.31f, -0.22f}, {1.69f, -0.22f}, 0.5f * f.iw, SIGN_TEXT);
  line_at(f, {1.35f, -0.13f}, {1.65f, -0.13f}, 0.5f * f.iw, SIGN_TEXT);
  // The front hides the feet of the awning posts, which end at the same 0.95, and the plank drawn
  // next covers its upper edge.
  inked_at(f, std::array<Point, 4>{{{0, 0.5f}, {3, 0.5f}, {2.96f, 0.95f}, {0.04f, 0.95f}}}, WOOD);
  for (const float a : {0.5f, 1.0f, 1.5f, 2.0f, 2.5f}) line_at(f, {a, 0.52f}, {a, 0.93f}, 0.4f * f.iw, WOOD_DARK);
  inked_at(f, std::array<Point, 4>{{{-0.04f, 0.4f}, {3.04f, 0.4f}, {3.04f, 0.5f}, {-0.04f, 0.5f}}}, WOOD);
  fill_at(f, std::array<Point, 4>{{{-0.04f, 0.4f}, {3.04f, 0.4f}, {3.04f, 0.44f}, {-0.04f, 0.44f}}}, WOOD_LIT);
  // The scales, their beam tilted left end low.
  ellipse_at(f, {1, 0.4f}, 0.1f, 0.03f, BRASS_DARK);
  stick_at(f, {1, 0.4f}, {1, -0.02f}, 0.035f, BRASS, BRASS_LIT);
  // The beam's ends balance about the top of the column: their midpoint is (1, -0.02). The cords
  // start from a and b, but the pans have their own literals and must be moved by hand.
  const Point a{0.76f, 0.02f}, b{1.24f, -0.06f};
  stick_at(f, a, b, 0.025f, BRASS, BRASS_LIT);
  line_at(f, a, {0.69f, 0.26f}, 0.3f * f.iw, BRASS_DARK);
  line_at(f, a, {0.83f, 0.26f}, 0.3f * f.iw, BRASS_DARK);
  inked_at(f, std::array<Point, 4>{{{0.67f, 0.26f}, {0.85f, 0.26f}, {0.81f, 0.3f}, {0.71f, 0.3f}}}, BRASS);
  line_at(f, b, {1.17f, 0.12f}, 0.3f * f.iw, BRASS_DARK);
  line_at(f, b, {1.31f, 0.12f}, 0.3f * f.iw, BRASS_DARK);
  inked_at(f, std::array<Point, 4>{{{1.15f, 0.12f}, {1.33f, 0.12f}, {1.29f, 0.16f}, {1.19f, 0.16f}}}, BRASS);
  circle_at(f, {1, -0.02f}, 0.025f, BRASS_PALE);
  inked_at(f, std::array<Point, 4>{{{1.72f, 0.4f}, {2.28f, 0.4f}, {2.24f, 0.3f}, {1.76f, 0.3f}}}, PAPER);
  line_at(f, {2, 0.3f}, {2, 0.4f}, 0.5f * f.iw, SPINE);
  for (const float row : {0.33f, 0.36f}) {
    line_at(f, {1.8f, row}, {1.95f, row}, 0.3f * f.iw, INK);
    line_at(f, {2.05f, row}, {2.2f, row}, 0.3f * f.iw, INK);
  }
  ellipse_at(f, {2.62f, 0.38f}, 0.17f, 0.04f, IRON);
  oval_at(f, {2.56f, 0.33f}, 0.045f, 0.035f);
  oval_at(f, {2.65f, 0.33f}, 0.045f, 0.035f, COPPER, COPPER_LIT);
  oval_at(f, {2.7f, 0.33f}, 0.045f, 0.035f);
  inked_at(f, std::array<Point, 4>{{{0.23f, 0.2f}, {0.53f, 0.2f}, {0.53f, 0.4f}, {0.23f, 0.4f}}}, IRON);
  fill_at(f, std::array<Point, 4>{{{0.23f, 0.2f}, {0.335f, 0.2f}, {0.335f, 0.4f}, {0.23f, 0.4f}}}, IRON_LIT);
  line_at(f, {0.38f, 0.27f}, {0.38f, 0.33f}, 0.04f * f.t, BRASS_LIT);
}

void draw_claim_stake(const FootFrame& f, float time) {
  // The seed shifts the phase of the sine, and w stays within -1 and 1.
  const float w = std::sin(static_cast<float>(f.seed) + 2.5f * time);
  oval_at(f, {0.4f, 0.86f}, 0.07f, 0.049f);
  oval_at(f, {0.6f, 0.86f}, 0.06f, 0.042f);
  oval_at(f, {0.5f, 0.79f}, 0.05f, 0.035f);
  stick_at(f, {0.5f, 0.86f}, {0.5f, 0.12f}, 0.05f);
  // The two outer corners move against each other while the notch at 0.3 stays put. At w = 1 they
  // are at 0.22 and 0.32, at w = -1 at 0.14 and 0.40, so they never cross the notch.
  const std::array<Point, 5> rag{{{0.52f, 0.14f}, {0.86f, 0.18f + 0.04f * w}, {0.82f, 0.3f},
                                  {0.88f, 0.36f - 0.04f * w}, {0.52f, 0.34f}}};
  inked_at(f, rag, CANVAS);
  // Takes the first three points of the waving outline, so the coloured triangle moves with the
  // cloth.
  fill_at(f, std::span<const Point>(rag.data(), 3), RAGS[f.seed % 3]);
  inked_at(f, std::array<Point, 4>{{{0.4f, 0.44f}, {0.6f, 0.44f}, {0.6f, 0.58f}, {0.4f, 0.58f}}}, PAPER);
  line_at(f, {0.44f, 0.49f}, {0.56f, 0.49f}, 0.4f * f.iw, INK);
  line_at(f, {0.44f, 0.53f}, {0.53f, 0.53f}, 0.4f * f.iw, INK);
}

// Below 2.3 the wall is straight; above it the width follows a quarter ellipse 1.75 tall. For yb =
// 1.26, q is about 0.594 and the result about 1.11. Above 0.55 the clamp turns a negative root
// into width 0.
float hut_course_half_width(float yb) {
  if (yb > 2.3f) return 1.38f;
  const float q = std::max(2.3f - yb, 0.0f) / 1.75f;
  return 1.38f * std::sqrt(std::max(1 - q * q, 0.0f));
}

void draw_drystone_hut(const FootFrame& f) {
  std::array<Point, 23> dome{};
  dome[0] = {0.1f, 2.9f};
  // a falls from 1 at the left foot to 0 at the crown and rises again, and c is the height for it.
  // At i = 5, before the jitter, x = 0.8 and y is about 0.93. The hash takes only i, not f.seed,
  // so the outline is the same for each hut.
  for (std::uint32_t i = 0; i <= 20; ++i) {
    const float a = static_cast<float>(i > 10 ? i - 10 : 10 - i) / 10;
    const float c = std::pow(1 - a, 0.55f), j = 0.05f * (hash01(i, 11) - 0.5f);
    const float px = i < 10 ? 1.5f - (1.4f * a + j) : 1.5f + 1.4f * a + j;
    dome[i + 1] = {px, 2.3f - 2 * c + j};
  }
  dome[22] = {2.9f, 2.9f};
  inked_at(f, dome, HUT);
  fill_at(f, std::span<const Point>(dome.data(), 9), HUT_LIT);
  for (std::uint32_t r = 0; r < 9; ++r) {
    const float yb = 2.82f - 0.26f * static_cast<float>(r), h = hut_course_half_width(yb);
    if (h < 0.12f) continue;
    float l = 1.5f - h;
    // Lays one course from left to right. The min cuts the last stone at the right edge, and the
    // 0.05 in the loop test avoids a sliver. The multiples of r in the hash keys vary the joints
    // from course to course.
    for (std::uint32_t s = 0; l < 1.5f + h - 0.05f; ++s) {
      const float w = std::min(1.5f + h - l, 0.2f + 0.22f * hash01(s + 31 * r, 7));
      const float g = 0.2f + 0.05f * hash01(s + 17 * r, 3);
      const float right = l + w, yt = yb - g, m = (l + right) / 2;
      const std::array<Point, 4> stone{{{l + 0.02f, yb - 0.02f}, {right - 0.02f, yb - 0.03f}, {right - 0.03f, yt},
                                        {l + 0.03f, yt + 0.02f}}};
      closed_at(f, stone, 0.6f * f.iw, HUT_DARK);
      // The light depends on where the stone's middle falls within its own course: with h = 1.38,
      // stones left of about 1.22 are lit and those right of about 2.05 are dark.
      const bool lit = m < 1.5f - 0.2f * h, dark = m > 1.5f + 0.4f * h;
      fill_at(f, stone, lit ? HUT_LIT : dark ? HUT_DARK : HUT);
      line_at(f, stone[3], stone[2], 0.35f * f.iw, lit ? HUT_PALE : HUT_LIT);
      l = right;
    }
  }
  fill_at(f, std::array<Point, 4>{{{1.26f, 2.9f}, {1.26f, 2.28f}, {1.74f, 2.28f}, {1.74f, 2.9f}}}, INK);
  inked_at(f, std::array<Point, 4>{{{1.12f, 2.28f}, {1.88f, 2.28f}, {1.9f, 2.14f}, {1.1f, 2.14f}}}, HUT);
  fill_at(f, std::array<Point, 4>{{{1.1f, 2.14f}, {1.9f, 2.14f}, {1.9f, 2.19f}, {1.1f, 2.19f}}}, HUT_PALE);
  const Point cap = f.at(1.5f, 0.6f);
  // Drawn in pixels because the ink rim adds f.iw to both radii; the turf at the plain radii then
  // leaves only that rim showing.
  shapes::fill_ellipse(cap.x, cap.y, 0.5f * f.t + f.iw, 0.14f * f.t + f.iw, INK);
  ellipse_at(f, {1.5f, 0.6f}, 0.5f, 0.14f, TURF);
  ellipse_at(f, {1.38f, 0.56f}, 0.25f, 0.06f, TURF_LIT);
  circle_at(f, {1.25f, 0.54f}, 0.035f, PETAL);
  circle_at(f, {1.55f, 0.54f}, 0.035f, GENTIAN);
  circle_at(f, {1.8f, 0.54f}, 0.035f, PINK);
}

}  // namespace dm::client::foothills_art
