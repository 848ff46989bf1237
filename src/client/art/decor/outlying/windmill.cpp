/*
 * Paints a windmill from back to front: tower, plinth, door and gallery, then the cap, the turning
 * sails and the sacks in front. Shapes are laid out in the frame's own units, with y growing
 * downwards, and pass through the FarmFrame f to become screen points, while stroke widths and
 * radii are multiplied by t by hand. Later shapes cover earlier ones, so the order of the calls is
 * part of the picture. Time turns the sails and changes nothing else, and no state is kept between
 * calls.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "base/angles.hpp"
#include "client/art/decor/outlying/farm_parts.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"

namespace dm::client::farm_art {
namespace {

using shapes::Colour;
using shapes::Point;
using base::PI;

constexpr Colour PLASTER = rgb(216, 207, 187);
constexpr Colour PLASTER_LIGHT = rgb(235, 228, 211);
constexpr Colour PLASTER_SHADOW = rgb(143, 133, 116);
constexpr Colour SAIL_CLOTH = rgb(233, 224, 200);
constexpr Colour SACK = rgb(196, 178, 138);
constexpr Colour SACK_LIGHT = rgb(217, 201, 163);

// The tower tapers from 2.4 wide at its foot (y 2.85) to 1.56 at its top (y −0.65).
float taper(float y) { return std::min(1.0f, std::max(0.0f, (2.85f - y) / 3.5f)); }
// At y 1.6 the taper is 1.25 / 3.5 = 0.357, so the walls stand at x 0.45 and 2.55. Plinth, gallery
// and braces take their x from these two functions and follow a change of slope.
float left_side(float y) { return 0.3f + 0.42f * taper(y); }
float right_side(float y) { return 2.7f - 0.42f * taper(y); }

// The three points go through f first, so the seven samples are already in screen space; width is
// not scaled here and must arrive in pixels.
void sail_curve(const FarmFrame& f, Point p0, Point c, Point p2, float width, const Colour& colour) {
  std::array<Point, 7> points;
  shapes::bezier_points_into(points, f(p0), f(c), f(p2));
  shapes::stroke_polyline(points, width, colour);
}

}  // namespace

void draw_windmill(const FarmFrame& f, float time) {
  const float t = f.t, o = f.o;
  // The floor keeps fine lines visible in a small drawing: t = 48 gives 1.44, while at t = 20 the
  // 0.6 is lifted to 0.8.
  const float thin = std::max(0.03f * t, 0.8f);

  // Tower with its lit and shaded bands.
  const std::array<Point, 4> tower{f(left_side(2.85f), 2.85f), f(left_side(-0.65f), -0.65f),
                                   f(right_side(-0.65f), -0.65f), f(right_side(2.85f), 2.85f)};
  f.polygon(tower, PLASTER);
  // These corners are written out, not taken from left_side and right_side: 0.72 here and 2.28 in
  // the shade are the walls at y −0.65, so a new taper must be carried over to both bands by hand.
  const std::array<Point, 4> lit{f(0.3f, 2.85f), f(0.72f, -0.65f), f(1.305f, -0.65f), f(1.2f, 2.85f)};
  fill_polygon(lit, PLASTER_LIGHT);
  const std::array<Point, 4> shade{f(2.16f, 2.85f), f(1.929f, -0.65f), f(2.28f, -0.65f), f(2.7f, 2.85f)};
  fill_polygon(shade, {PLASTER_SHADOW.r, PLASTER_SHADOW.g, PLASTER_SHADOW.b, 0.35f});

  // Plinth and its two courses of stones.
  const std::array<Point, 4> plinth{f(left_side(2.85f), 2.85f), f(left_side(2.35f), 2.35f),
                                    f(right_side(2.35f), 2.35f), f(right_side(2.85f), 2.85f)};
  fill_polygon(plinth, STONE_MID);
  // The upper course has five stones and the lower one six, shifted by half a pitch so that the
  // joints are staggered.
  for (const int course : {0, 1}) {
    const float y = course == 0 ? 2.39f : 2.62f;
    const int n = course == 0 ? 5 : 6;
    const float s = course == 0 ? 0.0f : 0.5f;
    const float L = left_side(y), R = right_side(y);
    const float p = (R - L) / static_cast<float>(n), w = p - 0.04f;
    for (int i = 0; i < n; ++i) {
      // The min keeps the shifted course inside the wall. In course 1, L = 0.3276, R = 2.6724 and
      // p = 0.3908, so the sixth stone would start at 2.497 and run past R; it is pulled back to
      // 2.3016 and covers part of the fifth.
      const float start = std::min(L + 0.02f + (static_cast<float>(i) + s) * p, R - 0.02f - w);
      const bool light = course == 0 ? i % 3 == 0 : i % 3 == 2;
      // The dark stone is 0.04 taller than the one laid over it, which leaves a shadow along its
      // lower edge.
      shapes::fill_rounded_rect(f.rect(start, y, w, 0.19f), 0.06f * t, STONE_DARK);
      shapes::fill_rounded_rect(f.rect(start, y, w, 0.15f), 0.06f * t, light ? STONE_LIGHT : STONE_MID);
    }
  }

  // Bare stone showing through the plaster.
  for (const auto& [c, k] : {std::pair{Point{0.95f, 0.55f}, 0.7f}, std::pair{Point{1.85f, 1.6f}, 0.566667f},
                             std::pair{Point{2.0f, -0.05f}, 0.433333f}}) {
    const Point s = f(c);
    fill_ellipse_polygon(s.x, s.y, 0.33f * k * t, 0.18f * k * t, 0, STONE_DARK);
    for (const Point d : {Point{-0.252f, -0.084f}, {0.018f, -0.084f}, {-0.114f, 0.024f}})
      shapes::fill_rounded_rect(f.rect(c.x + k * d.x, c.y + k * d.y, k * 0.204f, k * 0.096f), 0.05f * t, STONE_MID);
  }

  // Windows and the arched door.
  for (const Point w : {Point{1.15f, 0.08f}, {1.6f, 1.03f}}) {
    shapes::fill_rounded_rect(f.rect(w.x, w.y, 0.3f, 0.4f), 0.12f * t, PLASTER_SHADOW);
    shapes::fill_rounded_rect(f.rect(w.x + 0.04f, w.y + 0.04f, 0.22f, 0.34f), 0.1f * t, DOOR_DARK);
  }
  // A corner radius of 0.36 on a width of 0.76 nearly closes the top into a half circle, which
  // makes the arch.
  shapes::fill_rounded_rect(f.rect(1.02f, 1.7f, 0.76f, 1.15f), 0.36f * t, INK);
  shapes::fill_rounded_rect(f.rect(1.07f, 1.75f, 0.66f, 1.1f), 0.32f * t, DOOR_DARK);
  // The leaf fills 1.07 to 1.35 of an opening that ends at 1.73, so the door stands ajar with the
  // dark showing beside it.
  const std::array<Point, 4> leaf{f(1.07f, 2.85f), f(1.07f, 2.0f), f(1.35f, 1.9f), f(1.35f, 2.85f)};
  f.polygon(leaf, WOOD);
  f.line({1.07f, 2.0f}, {1.35f, 2.85f}, 0.05f * t, WOOD_DARK);
  shapes::fill_rounded_rect(f.rect(0.9f, 2.77f, 1.0f, 0.16f), 0.05f * t, STONE_LIGHT);

  // Gallery round the middle.
  const float L = left_side(1.6f) - 0.45f, R = right_side(1.6f) + 0.45f;
  // The ink is grown by o on each side after the scaling by t, so the wood drawn next leaves a
  // border of o.
  shapes::fill_rounded_rect({f.x + L * t - o, f.y + 1.54f * t - o, (R - L) * t + 2 * o, 0.16f * t + 2 * o}, 0.04f * t,
                            INK);
  shapes::fill_rounded_rect(f.rect(L, 1.54f, R - L, 0.16f), 0.04f * t, WOOD);
  f.line({L, 1.57f}, {R, 1.57f}, 0.04f * t, WOOD_LIGHT);
  for (int j = 0; j <= 6; ++j) {
    const float xj = L + 0.05f + static_cast<float>(j) * (R - L - 0.1f) / 6;
    f.line({xj, 1.6f}, {xj, 1.15f}, 0.06f * t, WOOD_DARK);
  }
  f.line({L, 1.15f}, {R, 1.15f}, 0.1f * t, INK);
  f.line({L, 1.15f}, {R, 1.15f}, 0.06f * t, WOOD_LIGHT);
  f.line({L + 0.1f, 1.7f}, {left_side(2.2f), 2.2f}, 0.06f * t, WOOD_DARK);
  f.line({R - 0.1f, 1.7f}, {right_side(2.2f), 2.2f}, 0.06f * t, WOOD_DARK);

  // Thatched cap.
  std::array<Point, 25> cap;
  // The angle runs from PI to 2 PI, where the sine is negative, so the arc rises: (0.5, −0.65) at
  // k = 0, (1.5, −1.7) at k = 12, (2.5, −0.65) at k = 24.
  for (int k = 0; k <= 24; ++k) {
    const float a = PI + PI * static_cast<float>(k) / 24;
    cap[static_cast<std::size_t>(k)] = f(1.5f + std::cos(a), -0.65f + 1.05f * std::sin(a));
  }
  f.polygon(cap, STRAW);
  std::array<Point, 10> cap_lit;
  // The first nine points reach from the left eave up to 240 degrees, at x 1.0; the tenth brings
  // the lit part back down to the eaves.
  std::copy_n(cap.begin(), 9, cap_lit.begin());
  cap_lit[9] = f(1.25f, -0.65f);
  fill_polygon(cap_lit, STRAW_LIGHT);
  for (int k = 1; k <= 7; ++k) {
    // The angle stays between PI / 8 and 7 PI / 8, so the sine under the root is positive. For k =
    // 4 the straw runs from (1.5, −0.65) up to (1.5, −1.6).
    const float a = PI - static_cast<float>(k) * PI / 8;
    const Point p0{1.5f + std::cos(a), -0.65f};
    const Point p2{1.5f + 0.35f * std::cos(a), -0.65f - 0.95f * std::sqrt(std::sin(a))};
    sail_curve(f, p0, {(p0.x + p2.x) / 2 - 0.04f, (p0.y + p2.y) / 2 - 0.1f}, p2, thin, STRAW_DARK);
  }
  f.line({0.5f, -0.65f}, {2.5f, -0.65f}, 0.14f * t, STRAW_DARK);
  const Point knob = f(1.5f, -1.7f);
  fill_ellipse_polygon(knob.x, knob.y, 0.12f * t, 0.08f * t, 0, STRAW_DARK);

  // Sails: two spread, two furled, turning clockwise.
  const Point hub{1.5f, -1.1f};
  for (int k = 0; k < 4; ++k) {
    // As y grows downwards, a rising angle turns clockwise; a full turn takes 2 PI / 0.6, about
    // 10.5 units of time.
    const float a = 0.6f * time + static_cast<float>(k) * PI / 2;
    const Point d{std::cos(a), std::sin(a)}, n{-std::sin(a), std::cos(a)};
    // Maps a place on the sail, along its arm and across it, to the frame's units. At time 0 and k
    // = 0, sail(2.6, 0) is (4.1, −1.1).
    const auto sail = [&](float along, float across) {
      return Point{hub.x + along * d.x + across * n.x, hub.y + along * d.y + across * n.y};
    };
    f.timber(hub, sail(2.6f, 0), 0.1f);
    // The cloth goes under the bars that follow, so the lattice shows on top of it.
    if (k % 2 == 0) {
      const std::array<Point, 4> cloth{f(sail(0.65f, 0.04f)), f(sail(2.55f, 0.04f)), f(sail(2.55f, 0.52f)),
                                       f(sail(0.65f, 0.52f))};
      fill_polygon(cloth, SAIL_CLOTH);
    }
    for (int j = 0; j <= 8; ++j) {
      const float along = 0.65f + 0.2375f * static_cast<float>(j);
      f.line(sail(along, 0.04f), sail(along, 0.52f), thin, WOOD_DARK);
    }
    f.line(sail(2.55f, 0.52f), sail(0.65f, 0.52f), std::max(0.04f * t, 0.9f), WOOD_DARK);
    if (k % 2 == 1) {
      f.line(sail(0.8f, 0.12f), sail(2.45f, 0.12f), 0.1f * t, INK);
      f.line(sail(0.8f, 0.12f), sail(2.45f, 0.12f), 0.07f * t, SAIL_CLOTH);
      f.line(sail(1.2f, 0.05f), sail(1.2f, 0.2f), thin, ROPE);
      f.line(sail(1.9f, 0.05f), sail(1.9f, 0.2f), thin, ROPE);
    }
  }
  // The hub comes after the four arms to cover the point where they meet.
  const Point h = f(hub);
  fill_ellipse_polygon(h.x, h.y, 0.2f * t + o, 0.2f * t + o, 0, INK);
  fill_ellipse_polygon(h.x, h.y, 0.2f * t, 0.2f * t, 0, WOOD);
  const Point hl = f(1.45f, -1.15f);
  fill_ellipse_polygon(hl.x, hl.y, 0.09f * t, 0.09f * t, 0, WOOD_LIGHT);

  // Flour sacks at the foot.
  for (const auto& [c, r] : {std::pair{Point{2.45f, 2.51f}, Point{0.3f, 0.34f}},
                             std::pair{Point{2.87f, 2.59f}, Point{0.27f, 0.3f}},
                             std::pair{Point{2.65f, 2.27f}, Point{0.26f, 0.28f}}}) {
    // The third sack stands higher and is drawn last, so it overlaps the two below it.
    f.lit_ellipse(c, r.x, r.y, SACK, SACK_LIGHT);
    f.line({c.x - 0.1f, c.y - r.y + 0.06f}, {c.x + 0.1f, c.y - r.y + 0.06f}, thin, ROPE);
  }
}

}  // namespace dm::client::farm_art
