/*
 * Each call builds one link's stretch of body as a nine-point curve, fills it as a band, lays a
 * lighter stripe on top and strokes the two sides. The link's place in the chain then decides the
 * finish: a head on link 0, a spot on odd links, a pointed tip on the last. Nothing is kept
 * between calls; the shape comes from the link positions, sizes and motion passed in, so a call
 * needs the positions of its neighbours as well as its own.
 */
#include "client/art/monsters/great_serpent.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/art/monsters/kit.hpp"
#include "client/art/monsters/spines.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr Colour SCALES{0.43529412f, 0.5411765f, 0.18039216f, 1.0f};
constexpr Colour STRIPE{0.654902f, 0.7137255f, 0.3529412f, 1.0f};
constexpr Colour SPOT{0.3019608f, 0.39215687f, 0.1254902f, 1.0f};
constexpr Colour TONGUE{0.7019608f, 0.14901961f, 0.18039216f, 1.0f};
constexpr Colour EYE{0.9490196f, 0.81960785f, 0.29803923f, 1.0f};

Point midpoint(Point a, Point b) { return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f}; }
Point along(Point p, float k, Point d) { return {p.x + k * d.x, p.y + k * d.y}; }

// A link with no entry in sizes, or an entry below 1, counts as one tile wide. With 48-pixel
// tiles, a size of 2 gives 0.62 * 2 * 48 = 59.52 pixels.
float width_at(const CreatureLinks& links, std::size_t j, float tile_px) {
  const int side = j < links.sizes.size() ? std::max<int>(links.sizes[j], 1) : 1;
  return 0.62f * static_cast<float>(side) * tile_px;
}

void draw_serpent_head(Point p0, float w, float facing, float u, const PartsMotion& motion) {
  const Point dir{std::cos(facing), std::sin(facing)};
  const Point nrm{-dir.y, dir.x};
  const float a = std::max(motion.attack_swing, 0.0f);
  // The head lunges forward with the blow.
  const Point h = along(p0, 0.25f * w * a, dir);

  // The factor swings between 1.05 and 1.30 head lengths, so the fork stays beyond the snout (1.0)
  // even when the tongue is drawn in. The root, at 0.8, lies inside the head and is hidden because
  // the head is filled afterwards.
  const float flick = 1.05f + 0.25f * std::fabs(std::sin(7.0f * motion.clock));
  const Point root = along(h, 0.8f * 0.72f * w, dir);
  const Point fork = along(h, flick * 0.72f * w, dir);
  const Point tip = along(fork, 0.14f * w, dir);
  for (const float side : {0.09f, -0.09f}) {
    const std::array<Point, 3> prong{root, fork, along(tip, side * w, nrm)};
    shapes::stroke_polyline(prong, std::max(2.2f * u, 1.0f), TONGUE);
  }

  draw_rotated_ellipse(h.x, h.y, 0.72f * w, 0.56f * w, facing, SCALES, u);
  // This offset is in plain x and y rather than along dir and nrm, so the light patch keeps to the
  // same side of the head whichever way the serpent faces.
  const Point patch{h.x + -0.1f * w, h.y + -0.12f * w};
  const auto patch_points = rotated_ellipse_points(patch.x, patch.y, 0.396f * w, 0.308f * w, facing);
  shapes::fill_polygon_fan(patch.x, patch.y, patch_points, STRIPE);

  const Point e0 = along(h, 0.3f * w, dir);
  for (const float side : {-0.3f, 0.3f}) {
    const Point eye = along(e0, side * w, nrm);
    draw_rotated_ellipse(eye.x, eye.y, 0.11f * w, 0.09f * w, facing, EYE, u);
    const auto pupil = rotated_ellipse_points(eye.x, eye.y, 0.03f * w, 0.075f * w, facing);
    shapes::fill_polygon_fan(eye.x, eye.y, pupil, creature_outline_colour);
  }
}

}  // namespace

void draw_great_serpent_link(const CreatureLinks& links, std::size_t i, float facing, const PartsMotion& motion) {
  const std::size_t n = links.positions.size();
  if (i >= n) return;
  const auto& p = links.positions;
  const float t_px = motion.tile_px;
  const float u = t_px / 48.0f;
  // A lone link is not counted as last, so a serpent of one link gets a head and no tail, and p[i
  // - 1] is never read for link 0.
  const bool last = i == n - 1 && i > 0;

  // An inner piece curves from midpoint to midpoint with the link itself as control point. It
  // therefore leaves each midpoint along the line between the two links, the same line its
  // neighbour follows there, and the join has no kink. The end links keep a or b on the link
  // itself, which makes their pieces straight.
  Point a = p[i], b = p[i];
  if (i == 0 && n > 1) {
    b = midpoint(p[0], p[1]);
  } else if (i > 0) {
    a = midpoint(p[i - 1], p[i]);
    if (!last) b = midpoint(p[i], p[i + 1]);
  }
  std::array<Point, 9> spine;
  shapes::bezier_points_into(spine, a, p[i], b);

  const float w = width_at(links, i, t_px);
  std::array<float, 9> widths;
  if (i == 0) {
    widths.fill(w);
  } else {
    // Each end takes the mean of its two links' widths, so neighbours meet.
    const float v = (width_at(links, i - 1, t_px) + w) / 2.0f;
    const float e = last ? w : (w + width_at(links, i + 1, t_px)) / 2.0f;
    // The width runs from v at point 0 to w at point 4, then to e at point 8. For sizes 1, 2, 1
    // and 48-pixel tiles the middle link has v = 44.64 and w = 59.52, so point 2 gets 52.08.
    for (std::size_t k = 0; k < 4; ++k) widths[k] = v + (w - v) * static_cast<float>(k) / 4.0f;
    for (std::size_t k = 4; k < 9; ++k) widths[k] = w + (e - w) * static_cast<float>(k - 4) / 4.0f;
  }
  std::array<Point, 9> left, right;
  const std::size_t sides = fill_spine_band_into(spine, widths, SCALES, left, right);

  std::array<Point, 9> stripe;
  std::array<float, 9> stripe_widths;
  for (std::size_t k = 0; k < 9; ++k) {
    const Point& behind = spine[k == 0 ? 0 : k - 1];
    const Point& ahead = spine[std::min<std::size_t>(k + 1, 8)];
    const Point t = unit_or_zero({ahead.x - behind.x, ahead.y - behind.y});
    // g is the offset (-0.06, -0.12) * width projected onto the band's normal, so the stripe stays
    // on one side of the picture when the body turns. For t = (1, 0) and t = (-1, 0) alike the
    // point moves by (0, -0.12 * width). A zero t leaves the stripe on the spine.
    const float g = widths[k] * (0.06f * t.y - 0.12f * t.x);
    stripe[k] = {spine[k].x + g * -t.y, spine[k].y + g * t.x};
    stripe_widths[k] = 0.26f * widths[k];
  }
  std::array<Point, 9> stripe_left, stripe_right;
  (void)fill_spine_band_into(stripe, stripe_widths, STRIPE, stripe_left, stripe_right);

  // Only the sides are outlined, so consecutive pieces read as one body.
  const float line = std::max(2.4f * u, 1.0f);
  shapes::stroke_polyline(std::span<const Point>(left).first(sides), line, creature_outline_colour);
  shapes::stroke_polyline(std::span<const Point>(right).first(sides), line, creature_outline_colour);

  // Two links at exactly the same position give no direction to point a tail along, so the tip is
  // left out, and so is the spot on an odd link.
  const bool stacked = i > 0 && p[i].x == p[i - 1].x && p[i].y == p[i - 1].y;
  if (last) {
    if (stacked) return;
    const Point t = unit_or_zero({p[i].x - p[i - 1].x, p[i].y - p[i - 1].y});
    const Point side{-t.y, t.x};
    const std::array<Point, 3> tip{along(p[i], 0.5f * w, side), along(p[i], 0.9f * w, t), along(p[i], -0.5f * w, side)};
    const Point centre = along(p[i], 0.25f * w, t);
    shapes::fill_polygon_fan(centre.x, centre.y, tip, SCALES);
    shapes::stroke_closed_polyline(tip, std::max(1.5f * u, 1.0f), creature_outline_colour);
    // Drawn last so that it covers the outline along the tip's base, which runs 0.5 * w to either
    // side of the link, and blends the tip into the band.
    shapes::fill_circle(p[i].x, p[i].y, 0.5f * w, SCALES);
  } else if (i % 2 == 1) {
    if (!stacked) shapes::fill_circle(p[i].x + 0.09f * w, p[i].y + 0.06f * w, 0.16f * w, SPOT);
  } else if (i == 0) {
    draw_serpent_head(p[0], w, facing, u, motion);
  }
}

}  // namespace dm::client
