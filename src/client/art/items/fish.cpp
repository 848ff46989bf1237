/*
 * Paints a whole fish whose colours, size and markings come from its payload, a curled shrimp
 * coloured from a ramp, and a salmon steak in fixed colours. The fish works in its own units,
 * scaled by its size on top of the icon scale, while the other two use plain design units. Hidden
 * parts such as tails, legs and feelers go down first, then the body, then the marks. The steak's
 * outline comes from a table of points that also supplies its strip of skin.
 */
#include "client/art/items/fish.hpp"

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

// The width is in the placement's own units and scaled here, whereas stroke() and disc() below are
// given pixels. Multiplying a width by the scale before calling this would apply it twice.
void segment(const ArtPlacement& f, Point a, Point b, float width, const Colour& colour) {
  line(f, a, b, width * f.scale, colour);
}

// The salmon steak: a notched ellipse turned by -0.12 rad.
constexpr std::array<Point, 28> STEAK{{
    {18.13f, -2.34f},  {18.04f, 0.76f},   {17.04f, 3.82f},   {15.17f, 6.68f},   {12.54f, 9.2f},    {9.19f, 11.15f},
    {4.5f, 10.38f},    {0.69f, 6.71f},    {-2.14f, 11.18f},  {-6.52f, 13.04f},  {-10.24f, 11.94f}, {-13.39f, 10.12f},
    {-15.88f, 7.79f},  {-17.58f, 5.05f},  {-18.41f, 2.06f},  {-18.31f, -1.04f}, {-17.31f, -4.1f},  {-15.45f, -6.96f},
    {-12.82f, -9.48f}, {-9.55f, -11.53f}, {-5.81f, -13.01f}, {-1.79f, -13.84f}, {2.32f, -13.99f},  {6.3f, -13.44f},
    {9.96f, -12.23f},  {13.11f, -10.41f}, {15.6f, -8.07f},   {17.3f, -5.34f},
}};
// Both flake tables run from left to right over the upper half and are stroked as open lines; the
// outer arc is about 1.7 times as wide.
constexpr std::array<Point, 11> INNER_FLAKE{{{-7.65f, -1.04f},
                                             {-6.99f, -2.44f},
                                             {-5.9f, -3.7f},
                                             {-4.44f, -4.74f},
                                             {-2.72f, -5.49f},
                                             {-0.83f, -5.9f},
                                             {1.1f, -5.95f},
                                             {2.95f, -5.63f},
                                             {4.61f, -4.97f},
                                             {5.97f, -4.01f},
                                             {6.95f, -2.8f}}};
constexpr std::array<Point, 11> OUTER_FLAKE{{{-13.01f, -1.68f},
                                             {-11.88f, -4.09f},
                                             {-10.01f, -6.25f},
                                             {-7.52f, -8.02f},
                                             {-4.56f, -9.3f},
                                             {-1.33f, -10.01f},
                                             {1.98f, -10.09f},
                                             {5.16f, -9.55f},
                                             {8, -8.42f},
                                             {10.33f, -6.77f},
                                             {12, -4.7f}}};
constexpr std::array<Point, 7> SKIN_SHINE{{{-16.08f, -4},
                                           {-14.4f, -6.44f},
                                           {-12.09f, -8.6f},
                                           {-9.26f, -10.39f},
                                           {-6.03f, -11.74f},
                                           {-2.55f, -12.58f},
                                           {1.05f, -12.87f}}};

}  // namespace

void draw_item_fish(float x, float y, float scale, const FishArt& fish) {
  const float k = fish.size;
  // Fish units: k design units about the design point (1, c).
  const ArtPlacement f{x + scale, y + (fish.charred ? 2.0f : 0.0f) * scale, 1, 0, k * scale};
  const float w = f.scale;  // one fish unit in pixels
  const Colour& dark = fish.body[0];
  const Colour& back = fish.body[1];
  const Colour& flank = fish.body[2];
  const Colour& shine = fish.body[3];
  const Colour& belly = fish.body[4];

  // Tail and fin come before the body so that it covers their roots.
  const auto tail = mapped(f, {Point{-10.957f, 4.893f}, {-21.32f, 1.307f}, {-15.523f, 6.932f}, {-15.204f, 15.003f}});
  fan(f, -13.24f, 5.913f, tail, back);
  shapes::stroke_closed_polyline(tail, 1.3f * w, INK);
  const auto fin = mapped(f, {Point{-7.925f, -3.032f}, {-4.485f, -10.044f}, {1.711f, -8.43f}});
  shapes::fill_triangle(fin[0].x, fin[0].y, fin[1].x, fin[1].y, fin[2].x, fin[2].y, dark);
  shapes::stroke_closed_polyline(fin, 1.105f * w, INK);

  // Both curves have 13 points and share the tail end and the nose, so they bound the body for the
  // fill here and the outline below.
  const auto top = curve<12>(f, {-11.8702f, 5.3009f}, {-5.5048f, -12.3267f}, {16.4356f, -7.3397f});
  const auto bottom = curve<12>(f, {-11.8702f, 5.3009f}, {5.6023f, 10.0928f}, {16.4356f, -7.3397f});
  shapes::fill_band(top, bottom, back);
  shapes::fill_band(curve<10>(f, {-9.4323f, 5.855f}, {2.3403f, 2.788f}, {15.2211f, -5.1545f}),
                    curve<10>(f, {-9.4323f, 5.855f}, {5.1946f, 9.1797f}, {15.2211f, -5.1545f}), belly);
  shapes::fill_band(curve<10>(f, {-9.2372f, 1.3871f}, {-4.4854f, -10.044f}, {9.7338f, -7.6324f}),
                    curve<10>(f, {-9.2372f, 1.3871f}, {-2.6504f, -5.9351f}, {9.7338f, -7.6324f}), flank);
  // Flesh is optional and is read through the pointer-like access only after this test.
  if (fish.flesh) {
    shapes::stroke_polyline(curve<10>(f, {-9.8401f, 4.9419f}, {0.3014f, -1.7774f}, {12.9871f, -5.2521f}), 2 * w,
                            *fish.flesh);
  }
  if (fish.speckled) {
    for (const Point p : {Point{-8.023f, -0.798f},
                          {-5.39f, -4.712f},
                          {-0.514f, -3.604f},
                          {2.119f, -7.517f},
                          {6.081f, -6.001f},
                          {-1.321f, -0.505f}}) {
      disc(f, p.x, p.y, 0.9f * w, dark);
    }
  }
  // Grilled and charred are tested separately; a fish with both flags gets both sets of marks.
  if (fish.grilled) {
    const Colour mark = with_alpha(dark, 0.85f);
    segment(f, {-5.916f, -3.929f}, {-5.245f, 8.365f}, 1.8f, mark);
    segment(f, {-0.438f, -6.375f}, {0.234f, 5.919f}, 1.8f, mark);
    segment(f, {5.041f, -8.822f}, {5.713f, 3.473f}, 1.8f, mark);
  }
  if (fish.charred) {
    // Cracks use the shine colour, the highlight that an uncharred fish wears on its back.
    stroke(f, {Point{-8.528f, 0.523f}, {-3.653f, 1.631f}, {-3.847f, 6.099f}}, 1.1f * w, shine);
    stroke(f, {Point{-0.62f, -6.294f}, {3.245f, -2.544f}, {2.136f, 2.332f}}, 1.1f * w, shine);
    stroke(f, {Point{6.586f, -7.322f}, {10.455f, -3.573f}}, 1.1f * w, shine);
    const Colour ember = rgb(255, 154, 60, 0.85f);
    disc(f, -3.245f, 2.544f, 1.1f * w, ember);
    disc(f, 3.75f, -3.865f, 1.1f * w, ember);
  }
  std::array<Point, 25> outline;
  std::copy(top.begin(), top.end(), outline.begin());
  // Starting one step in skips the shared nose point: 13 points out and 12 back fill the 25. The
  // tail point appears first and last.
  std::copy(bottom.rbegin() + 1, bottom.rend(), outline.begin() + 13);
  // Stroked after the bands and marks so that the edge stays whole over them.
  shapes::stroke_closed_polyline(outline, 1.3f * w, INK);
  shapes::stroke_polyline(curve<6>(f, {6.6843f, -9.5561f}, {7.1008f, -3.7186f}, {11.3736f, 0.9444f}), 1.1f * w, dark);

  // Charred is tested first and decides the eye colour when grilled is set too.
  const Colour eye = fish.charred ? rgb(90, 82, 75) : fish.grilled ? rgb(239, 230, 210) : rgb(244, 241, 230);
  const float pupil = fish.charred || fish.grilled ? 0.8f : 1.15f;
  disc(f, 10.851f, -7.584f, 2 * w, eye);
  disc(f, 10.851f, -7.584f, pupil * w, INK);
  if (!fish.charred) {
    shapes::stroke_polyline(curve<6>(f, {-7.2159f, -3.8963f}, {-2.0475f, -9.4899f}, {4.6543f, -9.1972f}), 1.2f * w,
                            with_alpha(shine, 0.9f));
  } else {
    // Smoke uses a plain placement at (x, y), so its puffs ignore both the fish's size and the
    // downward shift.
    const ArtPlacement d{x, y, 1, 0, scale};
    const Colour smoke = rgb(162, 156, 147, 0.55f);
    disc(d, -2, -15, 3.2f * scale, smoke);
    disc(d, 3, -21, 2.4f * scale, smoke);
  }
}

void draw_item_shrimp(float x, float y, float scale, Palette ramp, std::uint8_t sub_kind) {
  const ArtPlacement f{x, y, 1, 0, scale};
  const float s = scale;
  const Colour& shade = slot(ramp, 0);
  // These strokes begin under the body and end inside its curl. The shell rings painted later
  // cover the beginnings.
  segment(f, {9.016f, -7.588f}, {5.008f, -2.769f}, 1.215f, shade);
  segment(f, {3.27f, -10.55f}, {2.135f, -4.25f}, 1.215f, shade);
  segment(f, {-3.104f, -10.02f}, {-1.052f, -3.986f}, 1.215f, shade);
  segment(f, {-8.341f, -6.151f}, {-3.671f, -2.05f}, 1.215f, shade);
  // Both feelers start at (12.3, -2.671), the centre of the front ring, which hides where they
  // join.
  stroke(f,
         {Point{12.3f, -2.671f},
          {15.82f, -6.684f},
          {18.3f, -10.62f},
          {19.72f, -14.48f},
          {20.1f, -18.27f},
          {19.42f, -21.98f},
          {17.7f, -25.62f}},
         1.08f * s, shade);
  stroke(f,
         {Point{12.3f, -2.671f},
          {16.8f, -4.659f},
          {20.4f, -7.021f},
          {23.1f, -9.759f},
          {24.9f, -12.87f},
          {25.8f, -16.36f},
          {25.8f, -20.22f}},
         1.08f * s, shade);
  const auto tail = mapped(f, {Point{-6.241f, 9.769f}, {-15.69f, 13.82f}, {-11.64f, 19.22f}, {-4.891f, 16.52f}});
  fan(f, -9.62f, 14.83f, tail, slot(ramp, 2));
  shapes::stroke_closed_polyline(tail, 1.485f * s, INK);

  // Sub-kind 0 takes its highlight from slot 2, any other value from slot 3.
  const Colour& light = slot(ramp, sub_kind == 0 ? 2 : 3);
  using base::PI;
  // Counts down so that the front ring, k = 0, is painted last and overlaps those behind it. The
  // counter has to be signed for the loop to end.
  for (int k = 6; k >= 0; --k) {
    // The angle runs from -0.12 to -1.25 of pi, over the top and down the left side. Ring 6 ends
    // near (-7.6, 11.1), beside the tail.
    const float a = PI * (-0.12f - 1.13f * static_cast<float>(k) / 6);
    const Point c{1 + 1.35f * 9 * std::cos(a), -2 + 1.35f * (9.5f * std::sin(a) + 3)};
    // Rings shrink from 7.02 units at the front to 3.78 at the tail end.
    const float rx = 1.35f * (5.2f - 0.4f * static_cast<float>(k));
    std::array<Point, 16> shell;
    for (std::size_t i = 0; i < shell.size(); ++i) {
      const float phi = 2 * PI * static_cast<float>(i) / 16;
      shell[i] = f.map(c.x + rx * std::cos(phi), c.y + 0.9f * rx * std::sin(phi));
    }
    fan(f, c.x, c.y, shell, slot(ramp, 1));
    shapes::stroke_closed_polyline(shell, 1.485f * s, INK);
    disc(f, c.x - 0.3f * rx, c.y - 0.35f * rx, 0.38f * rx * s, light);
  }
  // The eye lies on the front ring, so it must follow the loop.
  disc(f, 14.32f, -4.7f, 1.62f * s, INK);
}

void draw_item_cooked_salmon(float x, float y, float scale) {
  const ArtPlacement f{x, y, 1, 0, scale};
  const float s = scale;
  const auto outline = mapped(f, STEAK);
  // The notch makes the outline concave; seen from this hub near the middle, the points still run
  // round in order, as a fan needs.
  fan(f, -0.14f, -0.14f, outline, rgb(239, 138, 94));
  const Colour flake = rgb(253, 227, 210);
  shapes::stroke_polyline(mapped(f, INNER_FLAKE), 1.495f * s, flake);
  shapes::stroke_polyline(mapped(f, OUTER_FLAKE), 1.495f * s, flake);
  disc(f, 0, 1, 2.07f * s, rgb(244, 233, 223));
  // Skin follows points 14 to 27, which fill 14 places, and then point 0, so the strip carries on
  // across the end of the table. Changing the number of points in STEAK means changing this size
  // and start.
  std::array<Point, 15> skin;
  std::copy(outline.begin() + 14, outline.end(), skin.begin());
  skin.back() = outline[0];
  shapes::stroke_polyline(skin, 3.68f * s, rgb(141, 151, 161));
  shapes::stroke_polyline(mapped(f, SKIN_SHINE), 1.38f * s, rgb(217, 222, 227));
  const Colour grill = rgb(94, 50, 20, 0.8f);
  // Grill bars are partly transparent and let the flakes and flesh show through.
  segment(f, {-3.25f, -6.72f}, {-8.31f, 8.95f}, 2.53f, grill);
  segment(f, {8.17f, -8.09f}, {3.11f, 7.58f}, 2.53f, grill);
  // Stroked last, since the skin strip and the fill both reach the edge.
  shapes::stroke_closed_polyline(outline, 1.5f * s, INK);
}

}  // namespace dm::client
