// The roof over a house, ridge across or down the footprint, in tiles,
// thatch or shingles, then the chimney lifted to the roof and its smoke.
#include <algorithm>
#include <array>
#include <cmath>

#include "base/numeric.hpp"
#include "client/art/decor/decor_parts.hpp"
#include "client/art/decor/houses/face.hpp"
#include "client/art/geometry.hpp"
#include "client/art/hash.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

using decor_parts::DARK_WOOD;
constexpr Colour SHADOW{0, 0, 0, 0.22f};

// The two slopes' colours and how far the roof reaches past the footprint, in tiles. The same
// overhang applies on all four sides.
struct RoofColours {
  Colour dark, light;
  float overhang;
};

// Tiles leaves the switch for the return below it, so a kind with no case would get the tile
// colours too and every path returns a value.
RoofColours roof_colours(RoofKind kind) {
  switch (kind) {
    case RoofKind::Thatch:
      return {{0.659f, 0.537f, 0.271f, 1}, {0.773f, 0.651f, 0.361f, 1}, 0.24f};
    case RoofKind::Shingles:
      return {{0.404f, 0.282f, 0.169f, 1}, {0.525f, 0.388f, 0.247f, 1}, 0.18f};
    case RoofKind::Tiles:
      break;
  }
  return {{0.647f, 0.267f, 0.165f, 1}, {0.769f, 0.384f, 0.239f, 1}, 0.18f};
}

using decor_parts::lerp;

// Counts from lengths: rounded half away from zero, then saturated.
std::uint32_t rounded(float v) { return base::saturate_cast<std::uint32_t>(std::round(v)); }

// Points on a quadratic Bezier curve at even steps of its parameter, both ends included. N must be
// at least 2, since N - 1 is the divisor. At the middle step c weighs one half, so the curve goes
// half way from the chord to c.
template <std::size_t N>
std::array<Point, N> quadratic(Point p0, Point c, Point p2) {
  std::array<Point, N> out{};
  for (std::size_t j = 0; j < N; ++j) {
    const float q = static_cast<float>(j) / static_cast<float>(N - 1), r = 1 - q;
    out[j] = {r * r * p0.x + 2 * q * r * c.x + q * q * p2.x, r * r * p0.y + 2 * q * r * c.y + q * q * p2.y};
  }
  return out;
}

// The corners must come as ridge start, ridge end, eave end, eave start, because rows are counted
// from q[0]-q[1] down to q[3]-q[2]. Another order would turn the pattern on its side. span, the
// ridge length in tiles, only sets how many marks a row gets.
void draw_roof_slope(const HouseFrame& f, const std::array<Point, 4>& q, const Colour& colour, std::uint32_t bands,
                     float span, std::uint32_t seed) {
  fill_polygon(q, colour);
  const float t = f.t, u = t / 48;
  // Marks sit on the lines between bands, so one band or none has no row to draw. Below 14 pixels
  // a tile the slope keeps its flat colour.
  if (bands <= 1 || t < 14) return;
  const float nb = static_cast<float>(bands);
  // Maps a row line and a fraction along it to a point on the slope. With 4 bands, at(1, 0.5) is a
  // quarter of the way from ridge to eave, half way along the row.
  const auto at = [&](float line, float frac) {
    const float s = line / nb;
    return lerp(lerp(q[0], q[3], s), lerp(q[1], q[2], s), frac);
  };
  // The hash keys are built from tile, row, mark and seed but not from time, so the pattern holds
  // still between frames. The two salts give one straw separate draws for its place and its
  // colour.
  const std::uint32_t ks1 = seed * 0x55FDC781u + 0x59F07487u, ks2 = seed * 0x55FDC781u + 0xAFEE3C08u;
  for (std::uint32_t r = 1; r < bands; ++r) {
    const float fr = static_cast<float>(r);
    const std::uint32_t row = (17 * f.ty + r) * 0x27D4EB2Fu;
    const Point a = at(fr, 0), b = at(fr, 1);
    switch (f.style.roof) {
      case RoofKind::Tiles: {
        const std::uint32_t n = std::max(rounded(span / 0.2f), 2u);
        for (std::uint32_t j = 0; j < n; ++j) {
          const Point p = at(fr, static_cast<float>(j) / static_cast<float>(n));
          const Point e = at(fr, static_cast<float>(j + 1) / static_cast<float>(n));
          const Point m{(p.x + e.x) / 2, (p.y + e.y) / 2};
          shapes::stroke_polyline(quadratic<5>(p, {m.x, m.y + 0.07f * t}, e), std::max(1.3f * u, 0.7f),
                                  {0.420f, 0.165f, 0.102f, 0.7f});
          // One draw decides both patches, below 0.12 a light one and above 0.93 a green one, so
          // no tile gets both.
          const float v = unit_hash((f.tx * 0xB4768E6Fu + j * 0x165667B1u) ^ row ^ ks1);
          if (v < 0.12f) {
            shapes::fill_circle(m.x, m.y - 0.04f * t, 0.06f * t, {0.769f, 0.384f, 0.239f, 0.45f});
          } else if (v > 0.93f) {
            shapes::fill_circle(m.x, m.y - 0.03f * t, 0.07f * t, {0.435f, 0.541f, 0.227f, 0.45f});
          }
        }
        break;
      }
      case RoofKind::Thatch: {
        const std::uint32_t n = base::saturate_cast<std::uint32_t>(std::floor(span / 0.1f));
        for (std::uint32_t j = 0; j < n; ++j) {
          const std::uint32_t e = f.tx * 0xB4768E6Fu + j * 0x165667B1u;
          // Straw j lands at a random place inside its own slot, j / n to (j + 1) / n, which looks
          // uneven but keeps the row filled.
          const float fj = (static_cast<float>(j) + unit_hash(e ^ row ^ ks1)) / static_cast<float>(n);
          const Point p0 = at(fr, fj), p1 = at(fr - 0.85f, fj);
          const Colour straw = unit_hash(e ^ row ^ ks2) < 0.5f ? Colour{0.431f, 0.329f, 0.149f, 0.5f}
                                                               : Colour{0.773f, 0.651f, 0.361f, 0.5f};
          shapes::draw_line(p0.x, p0.y, p1.x, p1.y, std::max(1.2f * u, 0.7f), straw);
        }
        if (r % 2 == 0) {
          const Point c{(a.x + b.x) / 2, (a.y + b.y) / 2 + 0.04f * t};
          shapes::stroke_polyline(quadratic<9>(a, c, b), std::max(1.4f * u, 0.8f), {0.431f, 0.329f, 0.149f, 0.35f});
        }
        break;
      }
      case RoofKind::Shingles: {
        const Colour joint{0.227f, 0.157f, 0.094f, 0.6f};
        shapes::draw_line(a.x, a.y, b.x, b.y, std::max(1.2f * u, 0.7f), {0.227f, 0.157f, 0.094f, 0.8f});
        const std::uint32_t n = std::max(rounded(span / 0.24f), 2u);
        // Odd rows shift by half a shingle so that joints do not line up between bands. With n =
        // 12, row 1 starts its joints at 0.5/12 and row 2 at 0.
        const float h = r % 2 == 1 ? 0.5f : 0.0f;
        for (std::uint32_t j = 0; j < n; ++j) {
          const float fj = (static_cast<float>(j) + h) / static_cast<float>(n);
          if (fj >= 1) continue;
          const Point p0 = at(fr, fj), p1 = at(fr - 1, fj);
          shapes::draw_line(p0.x, p0.y, p1.x, p1.y, std::max(u, 0.6f), joint);
          if (unit_hash((f.tx * 0xB4768E6Fu + j * 0x165667B1u) ^ row ^ ks1) > 0.92f) {
            shapes::fill_circle(p0.x + 0.05f * t, p0.y - 0.04f * t, 0.06f * t, {0.435f, 0.541f, 0.227f, 0.4f});
          }
        }
        break;
      }
    }
  }
}

// a and b are in pixels but length is in tiles and only sets the number of bundles: 2.48 gives
// 17.7, so 18. The half step keeps their centres off both ends.
void draw_thatch_eave(float t, Point a, Point b, float length) {
  const float lt = std::max(t / 48, 0.6f);
  shapes::draw_line(a.x, a.y, b.x, b.y, 0.14f * t, {0.431f, 0.329f, 0.149f, 1});
  const std::uint32_t n = std::max(rounded(length / 0.14f), 2u);
  for (std::uint32_t i = 0; i < n; ++i) {
    const Point c = lerp(a, b, (static_cast<float>(i) + 0.5f) / static_cast<float>(n));
    shapes::fill_circle(c.x, c.y - 0.02f * t, 0.075f * t, {0.602f, 0.485f, 0.240f, 1});
    shapes::draw_line(c.x - 0.03f * t, c.y - 0.03f * t, c.x - 0.01f * t, c.y + 0.06f * t, lt,
                      {0.773f, 0.651f, 0.361f, 0.5f});
  }
}

// Tiles and shingles get a wide dark stroke, then a narrow light one that leaves a dark rim on
// both sides. Thatch leaves the switch for its own band and points, the one place where length
// counts.
void draw_roof_ridge(const HouseStyle& style, float t, Point a, Point b, float length) {
  const std::array<Point, 2> line{a, b};
  switch (style.roof) {
    case RoofKind::Tiles:
      shapes::stroke_polyline(line, std::max(0.09f * t, 1.6f), {0.420f, 0.165f, 0.102f, 1});
      shapes::stroke_polyline(line, std::max(0.03f * t, 0.6f), {0.871f, 0.541f, 0.369f, 0.7f});
      return;
    case RoofKind::Shingles:
      shapes::stroke_polyline(line, std::max(0.09f * t, 1.6f), {0.227f, 0.157f, 0.094f, 1});
      shapes::stroke_polyline(line, std::max(0.03f * t, 0.6f), {0.647f, 0.510f, 0.353f, 0.7f});
      return;
    case RoofKind::Thatch:
      break;
  }
  shapes::stroke_polyline(line, 0.2f * t, {0.556f, 0.444f, 0.216f, 1});
  const std::uint32_t n = std::max(rounded(length / 0.16f), 2u);
  for (std::uint32_t i = 0; i < n; ++i) {
    const Point p = lerp(a, b, (static_cast<float>(i) + 0.5f) / static_cast<float>(n));
    shapes::fill_triangle(p.x - 0.07f * t, p.y - 0.06f * t, p.x + 0.07f * t, p.y - 0.06f * t, p.x, p.y + 0.09f * t,
                          {0.431f, 0.329f, 0.149f, 0.7f});
  }
}

// Each board starts 0.08 tile to one side of the ridge end and finishes 0.12 tile to the other
// side, higher up, so the two cross about 0.09 tile above it.
void draw_gable_cross(float t, float ex, float ey) {
  const float w = std::max(0.05f * t, 1.2f);
  for (const float side : {1.0f, -1.0f}) {
    shapes::stroke_polyline(quadratic<7>({ex + side * 0.08f * t, ey + 0.04f * t}, {ex - side * 0.02f * t, ey - 0.14f * t},
                                         {ex - side * 0.12f * t, ey - 0.24f * t}),
                            w, DARK_WOOD);
  }
  shapes::fill_regular_polygon(ex, ey, 8, 0.04f * t, DARK_WOOD);
}

}  // namespace

// Height is shown by taking it off y: the footprint's edges go up by 0.95 tile and the ridge by a
// further rise. Later shapes cover earlier ones, so the order of the calls is part of the picture.
void draw_house_roof(const HouseFrame& f, float time) {
  const HouseStyle& style = f.style;
  const float t = f.t, u = t / 48, x = f.x, y = f.y;
  const float w = static_cast<float>(f.w), h = static_cast<float>(f.h);
  const RoofColours colours = roof_colours(style.roof);
  const float o = colours.overhang, lr = std::max(1.5f * u, 0.9f);
  // The shorter side sets the height. Sides of 3 and 2 give 0.88 tile, a side of 1 is raised from
  // 0.44 to 0.7, and a shorter side of 4 is cut from 1.76 to 1.55.
  const float rise = std::clamp(0.44f * std::min(w, h), 0.7f, 1.55f);
  const float y_top = y - (0.95f + o) * t, y_eave = y + (h + o - 0.95f) * t;
  const float xl = x - o * t, xr = x + (w + o) * t;
  const std::uint32_t seed = 17 * style.flower_offset + 3;
  const bool thatch = style.roof == RoofKind::Thatch;
  // The ridge follows the longer side; a square footprint takes it across.
  const bool across = f.w >= f.h;
  if (across) {
    // With h = 2, rise 0.88 and o = 0.18, the ridge is 0.83 tile above y, y_top 1.13 above and
    // y_eave 1.23 below. The far slope thus shows 0.30 tile and the near one 2.06.
    const float yr = y + (h / 2 - 0.95f - rise) * t, span = o + (o + w);
    fill_polygon(std::array<Point, 4>{Point{xl, y_eave}, {xr, y_eave}, {xr, y_eave + 0.14f * t}, {xl, y_eave + 0.14f * t}},
                 SHADOW);
    draw_roof_slope(f, {Point{xl, yr}, {xr, yr}, {xr, y_top}, {xl, y_top}}, colours.light, rounded(2.6f * (h / 2 + o)),
                    span, seed);
    // The near slope looks taller and takes more bands: 3.2 * 1.18 rounds to 4, where the far
    // slope's 2.6 * 1.18 rounds to 3.
    draw_roof_slope(f, {Point{xl, yr}, {xr, yr}, {xr, y_eave}, {xl, y_eave}}, colours.dark, rounded(3.2f * (h / 2 + o)),
                    span, seed);
    if (thatch) draw_thatch_eave(t, {xl, y_eave}, {xr, y_eave}, span);
    shapes::stroke_closed_polyline(std::array<Point, 4>{Point{xl, y_top}, {xr, y_top}, {xr, y_eave}, {xl, y_eave}}, lr,
                                   INK);
    draw_roof_ridge(style, t, {xl, yr}, {xr, yr}, span);
    if (t >= 16) {
      draw_gable_cross(t, xl, yr);
      draw_gable_cross(t, xr, yr);
    }
  } else {
    const float cx = x + w * t / 2, g = y + (h + 0.1f) * t, y0 = g - 0.95f * t, span = o + (o + h);
    // Painted before the slopes, which then hide whatever part of the gable reaches above the
    // roof's front edge.
    const std::array<Point, 3> gable{Point{x, y0}, {cx, y0 - 0.92f * rise * t}, {x + w * t, y0}};
    if (style.timber) {
      fill_polygon(gable, style.wall[1]);
      // Half way up the gable the triangle is half as wide, so a beam from w / 4 to 3 * w / 4 ends
      // on its two sides.
      const float cy = y0 - 0.46f * rise * t;
      shapes::draw_line(x + w * t / 4, cy, x + 3 * w * t / 4, cy, 0.07f * t, DARK_WOOD);
      shapes::draw_line(cx, y0 - 0.92f * rise * t, cx, y0, 0.07f * t, DARK_WOOD);
    } else {
      fill_polygon(gable, {0.541f, 0.510f, 0.455f, 1});
    }
    shapes::stroke_closed_polyline(gable, lr, INK);
    const float ridge_bottom = y_eave - rise * t, ridge_top = y_top - rise * t;
    fill_polygon(std::array<Point, 4>{Point{xl, y_eave}, {cx, ridge_bottom}, {cx, ridge_bottom + 0.14f * t},
                                      {xl, y_eave + 0.14f * t}},
                 SHADOW);
    fill_polygon(std::array<Point, 4>{Point{cx, ridge_bottom}, {xr, y_eave}, {xr, y_eave + 0.14f * t},
                                      {cx, ridge_bottom + 0.14f * t}},
                 SHADOW);
    const std::uint32_t bands = rounded(2.6f * (w / 2 + o));
    // Both slopes list the ridge first and share bands, span and seed, so the same rows and marks
    // appear on either side of the ridge.
    draw_roof_slope(f, {Point{cx, ridge_top}, {cx, ridge_bottom}, {xl, y_eave}, {xl, y_top}}, colours.light, bands,
                    span, seed);
    draw_roof_slope(f, {Point{cx, ridge_top}, {cx, ridge_bottom}, {xr, y_eave}, {xr, y_top}}, colours.dark, bands,
                    span, seed);
    if (thatch) {
      // The front edge climbs, so its length comes from half the width and the rise: w = 2, o =
      // 0.24 and rise 0.88 give 1.52 tiles, or 11 bundles a side.
      const float slant = std::sqrt((w / 2 + o) * (w / 2 + o) + rise * rise);
      draw_thatch_eave(t, {xl, y_eave}, {cx, ridge_bottom}, slant);
      draw_thatch_eave(t, {cx, ridge_bottom}, {xr, y_eave}, slant);
    }
    shapes::stroke_closed_polyline(std::array<Point, 6>{Point{xl, y_top}, {cx, ridge_top}, {xr, y_top}, {xr, y_eave},
                                                        {cx, ridge_bottom}, {xl, y_eave}},
                                   lr, INK);
    draw_roof_ridge(style, t, {cx, ridge_top}, {cx, ridge_bottom}, span);
    if (t >= 16) draw_gable_cross(t, cx, ridge_bottom);
  }

  // The chimney, lifted to the roof surface where it stands.
  const float cxt = std::min(style.chimney_column, w - 0.5f), cyt = std::min(style.chimney_row, h - 0.5f);
  // The chimney's place on the axis across the ridge, where the eaves lie at -o and s.
  const float a = across ? cyt : cxt, s = across ? h + o : w + o;
  // 0 on the ridge and 1 at either eave. For h = 2, o = 0.18 and a chimney row of 0.5, the ridge
  // is at 1 and the half width is 1.18, so d is 0.42 and a rise of 0.88 lifts the foot by 0.51.
  const float d = std::abs(a - (s - o) / 2) / ((s + o) / 2);
  const float yb = y + (cyt - 0.95f - rise * (1 - d)) * t, xc = x + cxt * t;
  const bool brick = style.timber;
  const Colour body = brick ? Colour{0.580f, 0.278f, 0.180f, 1} : Colour{0.541f, 0.510f, 0.455f, 1};
  const Colour light = brick ? Colour{0.741f, 0.404f, 0.263f, 0.7f} : Colour{0.667f, 0.635f, 0.576f, 0.7f};
  const Colour course = brick ? Colour{0.353f, 0.165f, 0.110f, 0.7f} : Colour{0.290f, 0.267f, 0.235f, 0.7f};
  const Colour cap = brick ? Colour{0.741f, 0.404f, 0.263f, 1} : Colour{0.667f, 0.635f, 0.576f, 1};
  const float left = xc - 0.17f * t, top = yb - 0.47f * t;
  shapes::fill_rect(left, top, 0.34f * t, 0.55f * t, body);
  shapes::fill_rect(left, top, 0.119f * t, 0.55f * t, light);
  if (t >= 20) {
    for (int k = 1; k <= 3; ++k) {
      // 0.1375 is a quarter of the 0.55 tile body, so the three lines split it into equal courses.
      const float cy = yb + 0.08f * t - 0.1375f * static_cast<float>(k) * t;
      shapes::draw_line(left, cy, left + 0.34f * t, cy, std::max(u, 0.6f), course);
    }
  }
  shapes::fill_rect(xc - 0.2f * t, yb - 0.55f * t, 0.4f * t, 0.1f * t, cap);
  shapes::fill_ellipse(xc, yb - 0.53f * t, 0.1088f * t, 0.04f * t, {0.141f, 0.122f, 0.110f, 1});
  shapes::stroke_closed_polyline(std::array<Point, 4>{Point{left, top}, {left + 0.34f * t, top},
                                                      {left + 0.34f * t, top + 0.55f * t}, {left, top + 0.55f * t}},
                                 std::max(1.3f * u, 0.8f), INK);
  shapes::stroke_closed_polyline(
      std::array<Point, 4>{Point{xc - 0.2f * t, yb - 0.55f * t}, {xc + 0.2f * t, yb - 0.55f * t},
                           {xc + 0.2f * t, yb - 0.45f * t}, {xc - 0.2f * t, yb - 0.45f * t}},
      std::max(1.2f * u, 0.8f), INK);
  // Drawn last, from the top of the cap. The last argument shifts by 0.37 for each tile of x, so
  // houses of one style side by side do not pass the same value.
  draw_chimney_smoke(xc, yb - 0.55f * t, t, time, cxt + static_cast<float>(style.flower_offset) + 0.37f * static_cast<float>(f.tx));
}

}  // namespace dm::client
