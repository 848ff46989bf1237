/*
 * Draws the furnishings of the bank, one decoration a call. draw_bank_decor wraps the tile corner
 * and tile size in a Hall, whose methods turn tile units into pixels, and picks a helper by kind.
 * The booth and the counter share draw_counter_body; the arch, the wares, the strongbox and the
 * brass half ellipse are also exported for use outside. Movement comes from the time argument
 * alone, and variation from the tile's coordinates, so no state is kept. Everything is painted
 * back to front, which makes the order of calls part of each picture.
 */
#include "client/art/decor/bank/riches.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>

#include "base/angles.hpp"
#include "base/numeric.hpp"
#include "client/art/decor/decor_parts.hpp"
#include "client/art/geometry.hpp"
#include "client/art/hash.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

using base::PI;

using decor_parts::GOLD;
using decor_parts::PALE_GOLD;
using decor_parts::DARK_GOLD;
constexpr Colour BRASS{0.690f, 0.463f, 0.204f, 1};
using decor_parts::IRON;
using decor_parts::DARK_IRON;
using decor_parts::fraction;
constexpr Colour HALL_WOOD{0.435f, 0.275f, 0.157f, 1};
constexpr Colour COUNTER_BROWN{0.333f, 0.200f, 0.114f, 1};
constexpr Colour PARCHMENT{0.945f, 0.918f, 0.847f, 1};

// Points and sizes in tiles from the origin tile's corner.
struct Hall {
  // Corner in pixels and pixels per tile. Coordinates may be negative or exceed 1: tall pieces
  // reach above their origin tile, long ones across several.
  float x, y, t;
  Point at(float a, float b) const { return {x + a * t, y + b * t}; }
  void rect(float a, float b, float w, float h, const Colour& c) const {
    shapes::fill_rect(x + a * t, y + b * t, w * t, h * t, c);
  }
  // Takes two opposite corners, where rect takes a corner and a size. The width is in pixels, here
  // and in line, and does not scale unless the caller scales it.
  void outline(float a0, float b0, float a1, float b1, float width, const Colour& c = INK) const {
    const std::array<Point, 4> corners{at(a0, b0), at(a1, b0), at(a1, b1), at(a0, b1)};
    shapes::stroke_closed_polyline(corners, width, c);
  }
  void line(float a0, float b0, float a1, float b1, float width, const Colour& c) const {
    const Point p = at(a0, b0), q = at(a1, b1);
    shapes::draw_line(p.x, p.y, q.x, q.y, width, c);
  }
  void ellipse(float a, float b, float ra, float rb, const Colour& c) const {
    const Point p = at(a, b);
    shapes::fill_ellipse(p.x, p.y, ra * t, rb * t, c);
  }
  // The box is in tiles but the radius in pixels.
  void rounded(float a, float b, float w, float h, float radius, const Colour& c) const {
    const Point p = at(a, b);
    shapes::fill_rounded_rect({p.x, p.y, w * t, h * t}, radius, c);
  }
  // A forty-eighth of a tile. Many stroke widths below are the larger of a multiple of u and a
  // fixed pixel count, so that lines do not vanish on small tiles.
  float u() const { return t / 48; }
};

// Three ellipses of size b (pixels) about c, squashed across by `squash`.
void medallion(Point c, float b, float squash) {
  // squash narrows the x radii and the highlight's sideways shift alike, so the highlight keeps
  // its place on the disc. At 0.35 the disc reads as seen from the side.
  shapes::fill_ellipse(c.x, c.y, 4.2f * b * squash, 4.2f * b, DARK_GOLD);
  shapes::fill_ellipse(c.x, c.y, 3.4f * b * squash, 3.4f * b, GOLD);
  shapes::fill_ellipse(c.x - squash * b, c.y - b, 1.2f * b * squash, 1.2f * b, PALE_GOLD);
}

// The box across the footprint's front for even turns, down its side for odd.
CounterBox front_box(std::uint8_t rotation, float w0) {
  // w0 is the width before turning, so on odd turns it becomes the length down the screen. Either
  // way the counter is 0.64 tiles deep, centred in its tile.
  return rotation % 2 == 0 ? CounterBox{0, 0.18f, w0, 0.82f} : CounterBox{0.18f, 0, 0.82f, w0};
}

// Expects a rotation of 0 to 3; the default branch below serves 3. The arch stands along the back
// at 0, the right at 1, the front at 2 and the left at 3.
void booth(const Hall& h, std::uint8_t rotation, float w0) {
  const CounterBox box = front_box(rotation, w0);
  const auto arch = [&] {
    switch (rotation) {
      case 0:
        return draw_booth_arch(h.x, h.y, h.t, 0.08f, 0.2f, w0 - 0.08f, 0.2f);
      case 1:
        return draw_booth_arch(h.x, h.y, h.t, 0.78f, 0.2f, 0.78f, w0 - 0.2f);
      case 2:
        return draw_booth_arch(h.x, h.y, h.t, 0.08f, 0.8f, w0 - 0.08f, 0.8f);
      default:
        return draw_booth_arch(h.x, h.y, h.t, 0.22f, 0.2f, 0.22f, w0 - 0.2f);
    }
  };
  // Behind the counter only when the arch runs along the back edge.
  if (rotation == 0) arch();
  draw_counter_body(h.x, h.y, h.t, box, true);
  draw_booth_wares(h.x, h.y, h.t, box);
  // For the other three turns the arch must cover the counter and its wares, so it is painted
  // after them.
  if (rotation != 0) arch();
}

// The body has to come first, since the ledger and the bell are painted onto its top.
void counter(const Hall& h, std::uint8_t rotation, float w0) {
  draw_counter_body(h.x, h.y, h.t, front_box(rotation, w0), false);
  const float u = h.u();
  const bool even = rotation % 2 == 0;
  // The counter's top is drawn half a tile above its footprint, hence the negative offsets. For
  // even turns it spans y from -0.32 to 0.32, and the ledger lies between -0.17 and 0.03.
  const Point ledger = even ? Point{0.30f, -0.17f} : Point{0.22f, -0.34f};
  const Point bell = even ? Point{0.75f, -0.02f} : Point{0.50f, 0.32f};
  h.rounded(ledger.x, ledger.y, 0.26f, 0.20f, 1.5f * u, PARCHMENT);
  h.line(ledger.x + 0.04f, ledger.y + 0.07f, ledger.x + 0.20f, ledger.y + 0.07f, std::max(u, 0.5f),
         {0.604f, 0.565f, 0.502f, 1});
  const Point b = h.at(bell.x, bell.y);
  fill_brass_half_ellipse(b.x, b.y, 0.08f * h.t, 0.08f * h.t, false);
  // The dome is 0.08 tiles high, so a knob centred 0.09 above its base sits just on top.
  const Point knob = h.at(bell.x, bell.y - 0.09f);
  shapes::fill_circle(knob.x, knob.y, 0.02f * h.t, {0.886f, 0.682f, 0.408f, 1});
}

void gold_heap(const Hall& h, const game::Tile& tile, float time) {
  const float u = h.u();
  // Nine points along the front edge plus seven over the crest make the sixteen.
  std::array<Point, 16> body;
  // Runs from the right end (0.82, 0.78) through the bottom (0.5, 0.87) to the left end (0.18,
  // 0.78), where the crest curve takes over.
  for (unsigned k = 0; k <= 8; ++k) {
    const float a = static_cast<float>(k) * PI / 8;
    body[k] = h.at(0.5f + 0.32f * std::cos(a), 0.78f + 0.09f * std::sin(a));
  }
  std::array<Point, 9> curve;
  // The curve stays in tile units and is converted when copied. It peaks near (0.45, 0.57), half
  // way to its control point.
  shapes::bezier_points_into(curve, {0.18f, 0.78f}, {0.40f, 0.36f}, {0.82f, 0.78f});
  // The curve's two ends are skipped because they coincide with body[8] and body[0].
  for (unsigned k = 1; k <= 7; ++k) body[8 + k] = h.at(curve[k].x, curve[k].y);
  fill_polygon(body, {0.722f, 0.537f, 0.122f, 1});
  shapes::stroke_closed_polyline(body, std::max(1.2f * u, 0.8f), INK);

  // Separate keys for angle and distance, one from the tile's x and one from its y, scatter the
  // coins differently from heap to heap. Time is left out, so the coins lie still.
  const std::uint32_t kx = (std::uint32_t{tile.x} * 0x27D4EB2Fu) ^ 0xB6782E17u;
  const std::uint32_t ky = (std::uint32_t{tile.y} * 0x27D4EB2Fu) ^ 0x0C75F598u;
  for (std::uint32_t i = 0; i < 14; ++i) {
    const std::uint32_t k = i * 0x165667B1u;
    const float a = PI * unit_hash(k ^ kx), r = unit_hash(k ^ ky);
    // The further out a coin lies, the less it is lifted: by up to 0.2 at r = 0 but only 0.12 at r
    // = 1. That keeps the coins to the shape of the mound.
    const float cx = 0.5f + 0.26f * r * std::cos(a), cy = 0.75f - 0.2f * (1 - 0.4f * r) * std::sin(a);
    h.ellipse(cx, cy, 0.05f, 0.025f, i % 3 == 0 ? Colour{0.910f, 0.722f, 0.188f, 1} : GOLD);
    h.ellipse(cx - 0.01f, cy - 0.006f, 0.025f, 0.01f, PALE_GOLD);
  }

  // The tile's x shifts the cycle, so neighbouring heaps do not sparkle together.
  const float f = fraction(0.7f * time + 0.3f * static_cast<float>(tile.x));
  if (f < 0.2f) {
    // The arms grow and shrink linearly over the visible fifth of the cycle: none at f = 0, 0.035
    // at 0.05, the full 0.07 at 0.1 and none again at 0.2.
    const float l = 0.07f * (1 - std::abs(f - 0.1f) / 0.1f);
    const float width = std::max(1.2f * u, 0.8f);
    const Colour glint{1, 0.984f, 0.902f, 1};
    h.line(0.45f - l, 0.54f, 0.45f + l, 0.54f, width, glint);
    h.line(0.45f, 0.54f - l, 0.45f, 0.54f + l, width, glint);
  }
}

// The glow goes down before the candles, so it tints the stand but not the wax or the flames.
void candelabra(const Hall& h, const game::Tile& tile, float time) {
  const float tx = static_cast<float>(tile.x);
  // Two sines of unequal rates give an irregular flicker. With amplitudes of 0.25 about 0.5, g
  // stays within 0 to 1, the flame within 0.08 to 0.10 tiles and the glow's alpha within 0.08 to
  // 0.12.
  const float g = 0.5f + 0.25f * std::sin(3.1f * time + 3 * tx) + 0.25f * std::sin(7.3f * time + 6 * tx);
  const float flame = 0.08f + 0.02f * g;
  const std::array<Point, 4> foot{h.at(0.36f, 0.78f), h.at(0.64f, 0.78f), h.at(0.54f, 0.70f), h.at(0.46f, 0.70f)};
  fill_polygon(foot, DARK_IRON);
  h.rect(0.475f, -0.22f, 0.05f, 0.92f, IRON);
  std::array<Point, 9> arms;
  shapes::bezier_points_into(arms, h.at(0.26f, -0.24f), h.at(0.5f, -0.02f), h.at(0.74f, -0.24f));
  shapes::stroke_polyline(arms, std::max(0.035f * h.t, 1.0f), IRON);
  const Point glow = h.at(0.5f, -0.26f);
  shapes::fill_circle(glow.x, glow.y, 0.36f * h.t, {1, 0.702f, 0.278f, 0.08f + 0.04f * g});
  struct Candle {
    float left, top, tip, phase;
  };
  // left is the candle's edge and tip its middle, 0.025 further right, half its width; change them
  // together. The outer candles end at -0.24, exactly on the ends of the arms. The phases keep the
  // three flames from swaying in step.
  for (const Candle c : {Candle{0.235f, -0.38f, 0.26f, -2.16f}, Candle{0.475f, -0.40f, 0.5f, 0},
                         Candle{0.715f, -0.38f, 0.74f, 2.16f}}) {
    h.rect(c.left, c.top, 0.05f, 0.14f, {0.957f, 0.925f, 0.847f, 1});
    const Point a = h.at(c.left, c.top), b = h.at(c.left + 0.05f, c.top);
    const Point tip = h.at(c.tip + 0.01f * std::sin(4 * time + c.phase), c.top - flame);
    shapes::fill_triangle(a.x, a.y, b.x, b.y, tip.x, tip.y, {1, 0.761f, 0.290f, 1});
  }
}

// The cloth hangs over the pole and the crossbar, so those are painted first.
void standard(const Hall& h, const game::Tile& tile, float time) {
  const float u = h.u();
  // The sway of at most 0.015 tiles is added only to the lower points. The upper edge stays fixed
  // to the crossbar, and the medallion, near the middle, moves by half.
  const float s = 0.015f * std::sin(1.4f * time + static_cast<float>(tile.x));
  const Colour pole{0.404f, 0.275f, 0.188f, 1};
  h.rounded(0.38f, 0.70f, 0.24f, 0.08f, 2 * u, IRON);
  h.rect(0.475f, -0.47f, 0.05f, 1.25f, pole);
  h.line(0.26f, -0.41f, 0.74f, -0.41f, std::max(0.04f * h.t, 1.0f), pole);
  const Point finial = h.at(0.5f, -0.50f);
  shapes::fill_circle(finial.x, finial.y, 0.04f * h.t, GOLD);
  const std::array<Point, 5> banner{h.at(0.28f, -0.39f), h.at(0.72f, -0.39f), h.at(0.72f + s, 0.33f),
                                    h.at(0.5f + s, 0.21f), h.at(0.28f + s, 0.33f)};
  fill_polygon(banner, {0.184f, 0.290f, 0.494f, 1});
  const std::array<Point, 4> stripe{h.at(0.28f, -0.39f), h.at(0.38f, -0.39f), h.at(0.38f + s, 0.30f),
                                    h.at(0.28f + s, 0.33f)};
  fill_polygon(stripe, {0.241f, 0.356f, 0.581f, 1});
  const std::array<Point, 5> trim{h.at(0.32f, -0.36f), h.at(0.32f + s, 0.27f), h.at(0.5f + s, 0.16f),
                                  h.at(0.68f + s, 0.27f), h.at(0.68f, -0.36f)};
  shapes::stroke_polyline(trim, std::max(1.3f * u, 0.8f), GOLD);
  medallion(h.at(0.5f + s / 2, -0.09f), 0.042f * h.t, 1);
  shapes::stroke_closed_polyline(banner, std::max(1.4f * u, 0.8f), INK);
}

// Takes the footprint as it lies after turning, so no rotation is needed here. A square rug counts
// as tall.
void rug(const Hall& h, DecorFootprint footprint) {
  const float w = static_cast<float>(footprint.w), ht = static_cast<float>(footprint.h);
  const bool tall = ht >= w;
  // The cloth is inset 0.12 tiles along its sides but only 0.05 at its ends. The fringe adds 0.04
  // there and so still ends inside the footprint.
  const float ix = tall ? 0.12f : 0.05f, iy = tall ? 0.05f : 0.12f;
  h.rect(ix, iy, w - 2 * ix, ht - 2 * iy, {0.525f, 0.157f, 0.227f, 1});
  h.outline(ix + 0.06f, iy + 0.06f, w - (ix + 0.06f), ht - (iy + 0.06f), std::max(0.05f * h.t, 1.0f),
            {0.864f, 0.662f, 0.284f, 1});
  h.outline(ix + 0.14f, iy + 0.14f, w - (ix + 0.14f), ht - (iy + 0.14f), std::max(0.02f * h.t, 0.6f),
            {0.306f, 0.078f, 0.106f, 1});
  const float u = h.u();
  const auto lozenge = [&](Point c, float r, const Colour& colour) {
    shapes::fill_quad(h.at(c.x, c.y - r), h.at(c.x + r, c.y), h.at(c.x, c.y + r), h.at(c.x - r, c.y), colour);
  };
  const std::uint32_t n = base::saturate_cast<std::uint32_t>(std::floor(std::max(w, ht)));
  // One lozenge on each inner tile boundary along the length: a rug three tiles long gets them at
  // 1 and 2, a rug one tile long gets none.
  for (std::uint32_t i = 1; i < n; ++i) {
    const float fi = static_cast<float>(i);
    const Point c = tall ? Point{w / 2, fi} : Point{fi, ht / 2};
    lozenge(c, 0.28f, {0.639f, 0.235f, 0.294f, 1});
    lozenge(c, 0.14f, {0.856f, 0.622f, 0.297f, 1});
  }
  // The fringe is counted across the ends. On a tall rug one tile wide, 0.76 / 0.08 is 9.5, so
  // nine threads fit, centred from 0.16 to 0.80.
  const float across = tall ? w - 2 * ix : ht - 2 * iy;
  const std::uint32_t threads = base::saturate_cast<std::uint32_t>(std::floor(across / 0.08f));
  const Colour fringe{0.949f, 0.788f, 0.298f, 0.7f};
  const float width = std::max(u, 0.6f);
  for (std::uint32_t j = 0; j < threads; ++j) {
    const float p = (tall ? ix : iy) + (static_cast<float>(j) + 0.5f) * 0.08f;
    if (tall) {
      h.line(p, iy - 0.04f, p, iy, width, fringe);
      h.line(p, ht - iy, p, ht - iy + 0.04f, width, fringe);
    } else {
      h.line(ix - 0.04f, p, ix, p, width, fringe);
      h.line(w - ix, p, w - ix + 0.04f, p, width, fringe);
    }
  }
}

// Both steps are described once, as seen at rotation 0, and band turns them. length is in tiles
// and measured along the steps.
void stone_steps(const Hall& h, std::uint8_t rotation, float length) {
  const float u = h.u();
  // A rectangle in step pixels, l along the steps and d across them.
  const auto band = [&](float l0, float l1, float d0, float d1, const Colour& colour) {
    // d counts from the top edge at rotation 0, the right at 1, the bottom at 2 and the left at 3.
    // Only one tile's depth is used, so h.t is enough to mirror it.
    const auto place = [&](float l, float d) {
      switch (rotation) {
        case 1:
          return Point{h.x + h.t - d, h.y + l};
        case 2:
          return Point{h.x + l, h.y + h.t - d};
        case 3:
          return Point{h.x + d, h.y + l};
        default:
          return Point{h.x + l, h.y + d};
      }
    };
    // Mirroring can swap the two corners: at rotation 1 a depth of 0.02 to 0.42 tiles becomes x
    // from 0.98 down to 0.58. Taking the minimum and the absolute difference keeps the rectangle's
    // size positive.
    const Point a = place(l0, d0), b = place(l1, d1);
    shapes::fill_rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y), colour);
  };
  struct Step {
    float reach, near, far;
    Colour colour;
  };
  const float shadow = std::max(1.4f * u, 0.8f), lit = std::max(u, 0.6f);
  // The second step starts where the first ends, at 0.42, and reaches slightly further at both
  // ends. Painted later, it covers the half of the first one's shadow line that falls on it.
  for (const Step s : {Step{0.101f, 0.02f, 0.42f, {0.580f, 0.553f, 0.518f, 1}},
                       Step{0.121f, 0.42f, 0.82f, {0.518f, 0.492f, 0.460f, 1}}}) {
    const float l0 = -s.reach * h.t, l1 = (length + s.reach) * h.t;
    band(l0, l1, s.near * h.t, s.far * h.t, s.colour);
    band(l0, l1, s.far * h.t - shadow / 2, s.far * h.t + shadow / 2, parts::with_alpha(INK, 0.6f));
    const float inside = s.near * h.t + 1.5f * u;
    band(l0, l1, inside - lit / 2, inside + lit / 2, {1, 1, 1, 0.35f});
  }
}

}  // namespace

void fill_brass_half_ellipse(float cx, float cy, float rx, float ry, bool lower) {
  // The sine is positive from 0 to pi, which is downward on the screen, so that range gives a bowl
  // and the one starting at pi a dome. The polygon's closing edge forms the flat side.
  const float a0 = lower ? 0 : PI;
  std::array<Point, 11> points;
  for (unsigned k = 0; k <= 10; ++k) {
    const float a = a0 + static_cast<float>(k) * PI / 10;
    points[k] = {cx + rx * std::cos(a), cy + ry * std::sin(a)};
  }
  fill_polygon(points, BRASS);
}

// Shows the front face half a tile high, rising from the box's front edge, and the top as the box
// itself moved up by that half tile. Things standing on the counter have to be raised by the same
// 0.5.
void draw_counter_body(float x, float y, float t, const CounterBox& box, bool booth) {
  const Hall h{x, y, t};
  const float u = h.u();
  const float w = box.x1 - box.x0, d = box.y1 - box.y0;
  h.rect(box.x0, box.y1 - 0.5f, w, 0.5f, COUNTER_BROWN);
  // About one panel a tile, and at least one: a width of 3 gives three, and the 0.64 of a counter
  // turned sideways gives one.
  const std::uint32_t n = std::max(base::saturate_cast<std::uint32_t>(std::round(w)), 1u);
  const float pitch = w / static_cast<float>(n);
  // The margin before each panel is 0.14 or 0.12 of the pitch, which together with 0.72 or 0.76
  // centres it. The paired numbers must be changed together.
  const float q = (booth ? 0.72f : 0.76f) * pitch;
  for (std::uint32_t i = 0; i < n; ++i) {
    const float px = box.x0 + (static_cast<float>(i) + (booth ? 0.14f : 0.12f)) * pitch, py = box.y1 - 0.4f;
    h.rect(px, py, q, 0.32f, {0.180f, 0.102f, 0.055f, 1});
    const Point p = h.at(px, py);
    // Inset by 1.5u, so the dark rectangle beneath remains as a frame; the paler strip then
    // lightens the left 30 per cent.
    shapes::fill_rect(p.x + 1.5f * u, p.y + 1.5f * u, q * t - 3 * u, 0.32f * t - 3 * u, COUNTER_BROWN);
    shapes::fill_rect(p.x + 1.5f * u, p.y + 1.5f * u, 0.3f * q * t, 0.32f * t - 3 * u, {0.435f, 0.275f, 0.157f, 0.5f});
    if (booth) {
      const Point boss = h.at(px + q / 2, box.y1 - 0.24f);
      shapes::fill_circle(boss.x, boss.y, 0.035f * t, {0.949f, 0.788f, 0.298f, 0.85f});
    }
  }
  if (booth) h.rect(box.x0, box.y1 - 0.48f, w, 0.03f, {0.949f, 0.788f, 0.298f, 0.8f});
  h.rect(box.x0 - 0.03f, box.y0 - 0.5f, w + 0.06f, d, {0.910f, 0.886f, 0.839f, 1});
  // The lip covers the front 0.07 tiles of the top and ends exactly where the front face begins.
  h.rect(box.x0 - 0.03f, box.y1 - 0.57f, w + 0.06f, 0.07f, {0.839f, 0.812f, 0.761f, 1});
  const Colour shine{0.965f, 0.949f, 0.918f, 0.9f};
  const float line = std::max(1.2f * u, 0.6f);
  // The shine follows the longer side for 0.6 of its length.
  if (w >= d) {
    h.line(box.x0, box.y0 - 0.44f, box.x0 + 0.6f * w, box.y0 - 0.44f, line, shine);
  } else {
    h.line(box.x0 + 0.06f, box.y0 - 0.5f, box.x0 + 0.06f, box.y0 - 0.5f + 0.6f * d, line, shine);
  }
  h.outline(box.x0 - 0.03f, box.y0 - 0.5f, box.x1 + 0.03f, box.y1, std::max(1.4f * u, 0.8f));
}

// (sx0, sy0) and (sx1, sy1) are the posts' places on the floor. The posts start 1.22 tiles above
// them and are 0.72 long, so they end 0.5 above the floor, level with the counter's top.
void draw_booth_arch(float x, float y, float t, float sx0, float sy0, float sx1, float sy1) {
  const Hall h{x, y, t};
  const float u = h.u();
  const Point p0{sx0, sy0 - 1.22f}, p1{sx1, sy1 - 1.22f};
  for (const Point p : {p0, p1}) {
    h.rect(p.x - 0.04f, p.y, 0.08f, 0.72f, HALL_WOOD);
    h.outline(p.x - 0.04f, p.y, p.x + 0.04f, p.y + 0.72f, std::max(u, 0.6f));
    const Point knob = h.at(p.x, p.y - 0.02f);
    shapes::fill_circle(knob.x, knob.y, 0.04f * t, GOLD);
  }
  // m is the middle between the post tops and d half the way from one to the other, so m + d *
  // cos(a) sweeps from p1 to p0.
  const Point m{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2}, d{(p1.x - p0.x) / 2, (p1.y - p0.y) / 2};
  std::array<Point, 13> rail;
  std::size_t count = 0;
  float squash = 1;
  if (std::abs(d.x) < 0.01f) {
    // The posts stand one above the other: a straight rail, a side-on medallion.
    rail[0] = h.at(p0.x, p0.y + 0.11f);
    rail[1] = h.at(p1.x, p1.y + 0.11f);
    count = 2;
    squash = 0.35f;
  } else {
    for (unsigned k = 0; k <= 12; ++k) {
      // Stopping 0.05 radians short of either end gives a height offset of 0.12 - 0.2 * sin(0.05),
      // about 0.11, the same as in the straight case. In the middle the rail rises to 0.08 above
      // the post tops.
      const float a = 0.05f + static_cast<float>(k) * (PI - 0.1f) / 12;
      rail[k] = h.at(m.x + d.x * std::cos(a), m.y + d.y * std::cos(a) + (0.12f - 0.2f * std::sin(a)));
    }
    count = 13;
  }
  // Only the first count points are set when the rail is straight, so the strokes must not be
  // given the whole array.
  const std::span<const Point> points(rail.data(), count);
  shapes::stroke_polyline(points, std::max(0.07f * t, 1.6f), HALL_WOOD);
  shapes::stroke_polyline(points, std::max(0.02f * t, 0.6f), GOLD);
  medallion(h.at(m.x, m.y - 0.06f), 0.06f * t, squash);
}

void draw_booth_wares(float x, float y, float t, const CounterBox& box) {
  const Hall h{x, y, t};
  const float u = h.u();
  // The middle of the counter's top, half a tile above the middle of its box. The wares are placed
  // from here, along whichever side of the box is longer.
  const Point c{(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2 - 0.5f};
  const bool along_y = box.x1 - box.x0 < box.y1 - box.y0;
  const Point s1 = along_y ? Point{c.x - 0.10f, c.y - 0.30f} : Point{c.x - 0.30f, c.y};
  // Coins are painted from the bottom up, each 0.025 tiles above the last, with the pale one on
  // top.
  for (const float dy : {0.02f, -0.005f, -0.03f}) h.ellipse(s1.x, s1.y + dy, 0.05f, 0.02f, GOLD);
  h.ellipse(s1.x, s1.y - 0.055f, 0.05f, 0.02f, PALE_GOLD);
  const Point s2 = along_y ? Point{c.x + 0.08f, c.y - 0.24f} : Point{c.x - 0.20f, c.y};
  h.ellipse(s2.x, s2.y + 0.02f, 0.05f, 0.02f, GOLD);
  h.ellipse(s2.x, s2.y - 0.005f, 0.05f, 0.02f, PALE_GOLD);
  const Point s = along_y ? Point{c.x, c.y + 0.30f} : Point{c.x + 0.24f, c.y - 0.02f};
  // The scales are laid out in this unit, so changing it resizes them about s. The beam reaches 4
  // units to either side and the pans hang at 3.5.
  constexpr float k = 0.055f;
  h.line(s.x, s.y - 3.5f * k, s.x, s.y + 3 * k, 0.9f * k * t, DARK_IRON);
  h.line(s.x - 4 * k, s.y - 2.5f * k, s.x + 4 * k, s.y - 2.5f * k, 0.9f * k * t, DARK_IRON);
  for (const float side : {-1.0f, 1.0f}) {
    const Point pan = h.at(s.x + side * 3.5f * k, s.y + 0.5f * k);
    fill_brass_half_ellipse(pan.x, pan.y, 2 * k * t, 1.5f * k * t, true);
  }
  h.line(s.x - 2.8f * k, s.y + 3 * k, s.x + 2.8f * k, s.y + 3 * k, 0.9f * k * t, DARK_IRON);
  // The open book comes last, over anything that reaches the middle of the counter; the line down
  // its centre is the fold.
  h.rounded(c.x - 0.1f, c.y - 0.06f, 0.2f, 0.12f, 1.5f * u, PARCHMENT);
  h.line(c.x, c.y - 0.06f, c.x, c.y + 0.06f, std::max(u, 0.5f), {0.722f, 0.671f, 0.565f, 1});
}

// Needs neither rotation nor time, so the box looks the same whichever way it is placed.
void draw_strongbox(float x, float y, float t) {
  const Hall h{x, y, t};
  const float u = h.u(), line = std::max(1.4f * u, 0.8f);
  h.rect(0.12f, 0.48f, 0.76f, 0.34f, {0.612f, 0.416f, 0.220f, 1});
  h.rect(0.12f, 0.48f, 0.228f, 0.34f, {0.725f, 0.529f, 0.298f, 0.4f});
  std::array<Point, 13> lid;
  lid[0] = h.at(0.12f, 0.48f);
  lid[1] = h.at(0.88f, 0.48f);
  // The arc continues from the lower right corner: up to (0.88, 0.336), over the top at (0.5,
  // 0.144) and down to (0.12, 0.336). The polygon's closing edge is the lid's left side.
  for (unsigned k = 0; k <= 10; ++k) {
    const float a = static_cast<float>(k) * PI / 10;
    lid[2 + k] = h.at(0.5f + 0.38f * std::cos(a), 0.336f - 0.192f * std::sin(a));
  }
  fill_polygon(lid, {0.725f, 0.529f, 0.298f, 1});
  // The straps run over lid and body in one piece, so they follow both fills; the outlines and the
  // lock then go on top.
  h.rect(0.2268f, 0.168f, 0.06f, 0.652f, IRON);
  h.rect(0.7132f, 0.168f, 0.06f, 0.652f, IRON);
  shapes::stroke_closed_polyline(lid, line, INK);
  h.outline(0.12f, 0.48f, 0.88f, 0.82f, line);
  h.rounded(0.44f, 0.44f, 0.12f, 0.13f, 1.5f * u, GOLD);
  const Point keyhole = h.at(0.5f, 0.51f);
  shapes::fill_circle(keyhole.x, keyhole.y, 0.018f * t, INK);
}

// placed.decor is read before the kind is looked at, so it must not be null even for a kind that
// draws nothing.
void draw_bank_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time) {
  const Hall h{x, y, tile};
  // Masking to 0 to 3 is what lets the default branches in booth and stone_steps stand for a
  // single turn each.
  const std::uint8_t rotation = placed.rotation & 3;
  const game::Shape& shape = placed.decor->shape;
  // The width before turning; booth and counter apply the rotation themselves, while the rug is
  // handed its turned footprint.
  const float w0 = static_cast<float>(shape.width());
  switch (kind) {
    case 0:
      return booth(h, rotation, w0);
    case 1:
      return counter(h, rotation, w0);
    case 2:
      return gold_heap(h, placed.tile, time);
    case 3:
      return draw_strongbox(x, y, tile);
    case 4:
      return candelabra(h, placed.tile, time);
    case 5:
      return standard(h, placed.tile, time);
    case 6:
      return rug(h, decor_footprint(shape, rotation));
    case 7:
      // The steps run along the shape's longer side, whichever way the shape was defined.
      return stone_steps(h, rotation, static_cast<float>(std::max(shape.width(), shape.height())));
    default:
      return;
  }
}

}  // namespace dm::client
