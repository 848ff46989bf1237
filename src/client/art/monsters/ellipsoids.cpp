/*
 * Turns a posed ellipsoid into a shaded blob by sampling its surface and filling convex hulls of
 * chosen samples. Each sample carries a screen position and a view-space normal; the normals
 * decide which samples form the shadow and light patches, and the positions give the shapes. The
 * hull of the full set is both the base fill and the outline. Patches use subsets of the same
 * samples, so they cannot reach outside that hull.
 */
#include "client/art/monsters/ellipsoids.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "base/angles.hpp"
#include "client/art/monsters/kit.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

struct Vec3 {
  float x, y, z;
};

// Both directions are unit vectors in the samples' right, depth, up space, so a dot product with a
// unit normal is the cosine of the angle between them.
constexpr Vec3 VIEW_DIRECTION{0.0f, 0.5524f, 0.8336f};
constexpr Vec3 LIGHT_DIRECTION{-0.4969f, -0.3478f, 0.7951f};

float dot(const EllipsoidSample& n, const Vec3& d) { return n.right * d.x + n.depth * d.y + n.up * d.z; }

// Pitch about x, then roll about y, of a vector relative to the pivot.
Vec3 turn(Vec3 v, float cp, float sp, float cr, float sr) {
  // The roll works on the pitched z1, so the two steps cannot be swapped. With no pitch and a
  // quarter turn of roll, (0, 0, 1) becomes (1, 0, 0).
  const float y1 = v.y * cp - v.z * sp;
  const float z1 = v.z * cp + v.y * sp;
  const float x2 = v.x * cr + z1 * sr;
  const float z2 = z1 * cr - v.x * sr;
  return {x2, y1, z2};
}

EllipsoidSample sample_at(const Ellipsoid& e, const EllipsoidView& view, Vec3 unit, float cp, float sp, float cr,
                          float sr) {
  const Vec3 relative{e.centre_x + e.radius_x * unit.x - e.pivot_x, e.centre_y + e.radius_y * unit.y - e.pivot_y,
                      e.centre_z + e.radius_z * unit.z - e.pivot_z};
  const Vec3 t = turn(relative, cp, sp, cr, sr);
  const float X = t.x + e.pivot_x;
  const float Y = t.y + e.pivot_y;
  const float Z = t.z + e.pivot_z;
  EllipsoidSample out;
  out.x = view.anchor_x + view.scale * (view.c * X - view.s * Y);
  out.y = view.anchor_y + view.scale * (0.55f * (view.s * X + view.c * Y) - Z);
  // The normal divides by the radii where the position multiplies by them, because a stretched
  // axis flattens the surface. With radii 2 in x and 1 in z, the sphere point (0.71, 0, 0.71) has
  // a normal along (0.35, 0, 0.71). It is a direction, so the pivot plays no part.
  const Vec3 n = turn({unit.x / e.radius_x, unit.y / e.radius_y, unit.z / e.radius_z}, cp, sp, cr, sr);
  const float right = view.c * n.x - view.s * n.y;
  const float depth = view.s * n.x + view.c * n.y;
  const float up = n.z;
  const float length = std::sqrt(right * right + depth * depth + up * up);
  // A zero radius gives infinite or undefined components on its axis.
  if (length > 0.0f && std::isfinite(length)) {
    out.right = right / length;
    out.depth = depth / length;
    out.up = up / length;
  }
  return out;
}

// Fills the hull of the points as a fan from its average point; returns the hull.
std::vector<Point> fill_hull(std::vector<Point> points, const Colour& colour) {
  std::vector<Point> hull = convex_hull(std::move(points));
  if (hull.size() >= 3) {
    float sx = 0, sy = 0;
    for (const Point& p : hull) {
      sx += p.x;
      sy += p.y;
    }
    const auto n = static_cast<float>(hull.size());
    // The average of a convex hull's corners lies inside it, so the fan from there covers the hull
    // without spilling over.
    shapes::fill_polygon_fan(sx / n, sy / n, hull, colour);
  }
  return hull;
}

// Orders by x, then y, through integer keys. Comparing integers keeps the strict weak order that
// std::sort requires, which a plain float comparison loses on a NaN.
bool point_less(const Point& a, const Point& b) {
  const std::int32_t ax = float_order_key(a.x), bx = float_order_key(b.x);
  if (ax != bx) return ax < bx;
  return float_order_key(a.y) < float_order_key(b.y);
}

// Positive when p lies on the side of a to b that (0, 1) lies on for (0, 0) to (1, 0); zero when
// the three are in line or a and b coincide.
float cross(const Point& a, const Point& b, const Point& p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

std::vector<EllipsoidSample> ellipsoid_samples(const Ellipsoid& e, const EllipsoidView& view, std::uint8_t half,
                                               std::uint32_t rings, std::uint32_t segments) {
  const float span = half != 0 ? base::HALF_PI : base::PI;
  const float cp = std::cos(e.pitch), sp = std::sin(e.pitch);
  const float cr = std::cos(e.roll), sr = std::sin(e.roll);
  std::vector<EllipsoidSample> out;
  out.reserve(1 + std::size_t{rings} * segments);
  out.push_back(sample_at(e, view, {0.0f, 0.0f, 1.0f}, cp, sp, cr, sr));
  // Ring 0 would be the pole again, so counting starts at 1. On a full ellipsoid the last ring
  // shrinks to the bottom pole, giving near-identical samples. With no rings the loop is skipped
  // and nothing is divided by zero.
  for (std::uint32_t i = 1; i <= rings; ++i) {
    const float t = static_cast<float>(i) * span / static_cast<float>(rings);
    const float st = std::sin(t), ct = std::cos(t);
    for (std::uint32_t j = 0; j < segments; ++j) {
      const float p = static_cast<float>(j) * base::TWO_PI / static_cast<float>(segments);
      out.push_back(sample_at(e, view, {std::cos(p) * st, std::sin(p) * st, ct}, cp, sp, cr, sr));
    }
  }
  return out;
}

std::vector<Point> convex_hull(std::vector<Point> points) {
  if (points.size() < 3) return points;
  std::sort(points.begin(), points.end(), point_less);
  std::vector<Point> lower, upper;
  lower.reserve(points.size());
  upper.reserve(points.size());
  for (const Point& p : points) {
    while (lower.size() >= 2 && !(cross(lower[lower.size() - 2], lower.back(), p) > 0.0f)) lower.pop_back();
    lower.push_back(p);
  }
  // The same walk backwards gives the other side. A corner that does not turn strictly the
  // positive way is dropped, which removes points along a straight edge.
  for (auto it = points.rbegin(); it != points.rend(); ++it) {
    while (upper.size() >= 2 && !(cross(upper[upper.size() - 2], upper.back(), *it) > 0.0f)) upper.pop_back();
    upper.push_back(*it);
  }
  // Each chain ends on the point where the other begins, so one copy of each is dropped before
  // joining.
  lower.pop_back();
  upper.pop_back();
  lower.insert(lower.end(), upper.begin(), upper.end());
  return lower;
}

void draw_shaded_ellipsoid(const EllipsoidView& view, const Ellipsoid& e, const EllipsoidColours& colours,
                           std::uint8_t half) {
  const Colour& shadow_tone = colours[0];
  const Colour& base = colours[1];
  const Colour& light = colours[2];
  const Colour& specular = colours[3];
  // Half shapes take 6 rings of 15 degrees, 109 samples; full ones take 10 rings of 18 degrees,
  // 181 samples.
  const std::vector<EllipsoidSample> samples = ellipsoid_samples(e, view, half, half == 1 ? 6 : 10, 18);

  std::vector<Point> all, shadow, lit;
  all.reserve(samples.size());
  for (const EllipsoidSample& s : samples) all.push_back({s.x, s.y});
  const std::vector<Point> outline = fill_hull(std::move(all), base);

  const EllipsoidSample* brightest = nullptr;
  float brightest_light = 0.0f;
  for (const EllipsoidSample& s : samples) {
    // Skips surface turned away from the viewer or nearly edge-on. A zero normal gives 0 and is
    // skipped too.
    if (!(dot(s, VIEW_DIRECTION) > 0.05f)) continue;
    const float l = dot(s, LIGHT_DIRECTION);
    if (l < -0.2f) shadow.push_back({s.x, s.y});
    if (l > 0.6f) lit.push_back({s.x, s.y});
    // Points into samples, which must stay unchanged until the specular spot is drawn. On a tie
    // the later sample wins.
    if (brightest == nullptr || l >= brightest_light) {
      brightest = &s;
      brightest_light = l;
    }
  }
  // Goes 40% of the way from base to shadow tone: 0.5 and 0.1 give 0.34.
  const Colour shade{base.r + 0.4f * (shadow_tone.r - base.r), base.g + 0.4f * (shadow_tone.g - base.g),
                     base.b + 0.4f * (shadow_tone.b - base.b), base.a + 0.4f * (shadow_tone.a - base.a)};
  fill_hull(std::move(shadow), shade);
  fill_hull(std::move(lit), light);
  if (brightest != nullptr) {
    // The spot follows the smallest radius, with height counted 1.4 times. Radii 0.3, 0.2, 0.2 at
    // scale 48 give k = 9.6 and a spot of 1.92 by 1.34; the floors keep it visible on tiny shapes.
    const float k = view.scale * std::min({e.radius_x, e.radius_y, 1.4f * e.radius_z});
    shapes::fill_ellipse(brightest->x + 0.12f * k, brightest->y + 0.12f * k, std::max(0.2f * k, 0.8f),
                         std::max(0.14f * k, 0.6f), specular);
  }
  // Drawn last so that the patches do not cover it. The width is 1.5 at scale 48 and stops
  // shrinking below scale 32.
  shapes::stroke_closed_polyline(outline, std::max(1.5f * view.scale / 48.0f, 1.0f), creature_outline_colour);
}

}  // namespace dm::client
