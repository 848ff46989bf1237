/*
 * Draws two multi-part creatures, a tortoise and a winged drake, one link per call and straight
 * from the links' screen positions. Each entry function checks the link number, builds a small
 * frame from the facing and the pixels per tile, and hands over to the part that belongs to that
 * link. No state is kept between calls: necks, tails and wings look up the positions of
 * neighbouring links to know where to start. Most lengths are in tiles and become pixels when a
 * shape is placed, with ground depth squashed by 0.55 and heights left whole.
 */
#include "client/art/monsters/drake.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/monsters/ellipsoids.hpp"
#include "client/art/monsters/kit.hpp"
#include "client/art/monsters/spines.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

// One link's frame: forward along the facing, the side a quarter turn
// clockwise, ground depth squashed, heights up; T pixels a tile.
struct LinkFrame {
  // Pixels per tile. u is t / 48, so a width given in u is its pixel width on a 48-pixel tile.
  float t = 48;
  float u = 1;
  float c = 1, s = 0;

  EllipsoidView at(Point anchor) const { return {anchor.x, anchor.y, c, s, t}; }
  // f runs forward, g to the creature's right and h up, all in tiles. ground_point counts left as
  // positive instead, so side offsets change sign between the two.
  Point local(Point anchor, float f, float g, float h) const { return view_point(at(anchor), f, g, h); }
  float depth(float f, float g) const { return f * s + g * c; }
};

LinkFrame link_frame(float facing, const PartsMotion& motion) {
  return {motion.tile_px, motion.tile_px / 48.0f, std::cos(facing), std::sin(facing)};
}

Point plus(Point p, float dx, float dy) { return {p.x + dx, p.y + dy}; }

// From `from` towards `to`, but no farther than `limit` (the limit when the
// distance is not a number).
Point reach_towards(Point from, Point to, float limit) {
  // With the points 2 tiles apart and a limit of 1.35 tiles, the result stands 1.35 tiles out;
  // with them 1 tile apart it stops at the target, so a neck or tail does not start beyond its own
  // link.
  const Point d{to.x - from.x, to.y - from.y};
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  return point_along(from, std::isnan(length) ? limit : std::min(limit, length), unit_or_zero(d));
}

// An eye on each side is hidden while it turns away, except end-on.
bool eye_shows(float sin_facing, float depth) { return std::fabs(sin_facing) >= 0.9f || depth >= -0.05f; }

struct Leg {
  float f, g, step_sign;
};

// The far legs first.
template <class DrawLeg>
void draw_legs_by_depth(const LinkFrame& k, const std::array<Leg, 4>& legs, DrawLeg&& draw) {
  std::array<DepthEntry, 4> order;
  for (std::size_t i = 0; i < legs.size(); ++i) {
    order[i] = {static_cast<std::uint8_t>(i), 0.0f, k.depth(legs[i].f, legs[i].g)};
  }
  sort_by_depth(order);
  for (const DepthEntry& entry : order) draw(legs[entry.part]);
}

// The point on an upright ellipsoid at the unit direction, and whether its
// surface faces the viewer.
struct DomePoint {
  Point at;
  bool shows = false;
};

// sin_polar and cos_polar must belong to one angle, counted from straight up, so that the
// direction has length 1. The 0.05 margin also drops points right at the silhouette.
DomePoint dome_point(const EllipsoidView& view, const Ellipsoid& dome, float sin_polar, float cos_polar,
                     float azimuth) {
  const EllipsoidSample s =
      surface_sample(dome, view, sin_polar * std::cos(azimuth), sin_polar * std::sin(azimuth), cos_polar);
  return {{s.x, s.y}, viewer_facing(s) > 0.05f};
}

// A seam with either end turned away is dropped whole, so no line cuts across the shell to a point
// on its far side.
void seam(const DomePoint& a, const DomePoint& b, float width, const Colour& colour) {
  if (a.shows && b.shows) draw_capped_line(a.at.x, a.at.y, b.at.x, b.at.y, width, colour);
}

// A filled, outlined triangle (horns, spikes, the tail tip).
void draw_barb(const std::array<Point, 3>& corners, Point from, const Colour& fill, float u) {
  shapes::fill_polygon_fan(from.x, from.y, corners, fill);
  // Below 40 pixels a tile the scaled outline would be thinner than one pixel (1.2 × 40 / 48 = 1),
  // so it stays at 1 there.
  shapes::stroke_closed_polyline(corners, std::max(1.2f * u, 1.0f), creature_outline_colour);
}

namespace tortoise {

// These repeat the second and third tones of HEAD; change them together, or the neck and legs no
// longer match the head.
constexpr Colour SKIN{0.47843137f, 0.5411765f, 0.36078432f, 1.0f};
constexpr Colour SKIN_LIGHT{0.62352943f, 0.68235296f, 0.5019608f, 1.0f};
constexpr EllipsoidColours HEAD{{{0.21960784f, 0.2509804f, 0.16470589f, 1.0f},
                                 {0.47843137f, 0.5411765f, 0.36078432f, 1.0f},
                                 {0.62352943f, 0.68235296f, 0.5019608f, 1.0f},
                                 {0.8039216f, 0.84705883f, 0.6901961f, 1.0f}}};
constexpr EllipsoidColours DRAKE_SHELL{{{0.23921569f, 0.17254902f, 0.078431375f, 1.0f},
                                        {0.5411765f, 0.41568628f, 0.22745098f, 1.0f},
                                        {0.6901961f, 0.5411765f, 0.32156864f, 1.0f},
                                        {0.8627451f, 0.7529412f, 0.5411765f, 1.0f}}};
constexpr Colour SEAM = DRAKE_SHELL[0];

void draw_head(const LinkFrame& k, Point p0, Point p1, const PartsMotion& motion) {
  const float t = k.t;
  // Forward on a blow, drawn back while it dies.
  const float r = std::max(motion.attack_swing, 0.0f) * 0.25f - motion.fall * 0.4f;
  // g is a screen point, so the 0.55 squash is worked in by hand. At a full blow towards the
  // viewer with 48 pixels a tile, the head moves 0.55 × 0.25 × 48 = 6.6 pixels down.
  const Point g{p0.x + k.c * r * t, p0.y + 0.55f * k.s * r * t};
  const Point neck = plus(reach_towards(p1, p0, 1.35f * t), 0.0f, -0.25f * t);
  draw_limb_stroke(neck, plus(g, 0.0f, -0.4f * t), 0.6f * t, k.u, SKIN, SKIN_LIGHT);
  draw_shaded_ellipsoid(k.at(g), {0.12f, 0.0f, 0.45f, 0.6f, 0.46f, 0.38f, 0, 0, 0, 0, 0}, HEAD, 0);
  for (const float side : {-0.25f, 0.25f}) {
    // Looking right, the two depths are −0.25 and 0.25, so only the near eye is drawn.
    if (!eye_shows(k.s, k.depth(0.45f, side))) continue;
    const Point eye = k.local(g, 0.45f, side, 0.62f);
    shapes::fill_circle(eye.x, eye.y, 0.08f * t, creature_outline_colour);
    shapes::fill_circle(eye.x + -0.015f * t, eye.y + -0.02f * t, 0.028f * t, creature_white);
  }
}

void draw_body(const LinkFrame& k, Point p1, const PartsMotion& motion) {
  const float t = k.t;
  const float fall = motion.fall;
  shapes::fill_ellipse(p1.x + 0.1f * t, p1.y + 0.06f * t, 1.7f * t, 0.935f * t, SHADOW_COLOUR);
  const float step = motion.moving == 1 ? 0.18f * std::sin(base::PI * motion.walk_phase) : 0.0f;
  // Diagonal pairs step together; the legs splay as the shell settles.
  const float hip = 0.45f * (1.0f - fall);
  draw_legs_by_depth(k, {Leg{0.9f, 1, 1}, Leg{0.9f, -1, -1}, Leg{-0.9f, 1, -1}, Leg{-0.9f, -1, 1}},
                     [&](const Leg& leg) {
                       // Hips sit 0.95 tiles out and feet 1.25, and only the foot takes the step.
                       // As fall reaches 1 the hip sinks from 0.45 to 0 while the foot keeps its
                       // 0.02, which leaves the legs lying flat.
                       draw_limb_stroke(k.local(p1, leg.f, 0.95f * leg.g, hip),
                                        k.local(p1, leg.f + leg.step_sign * step, 1.25f * leg.g, 0.02f), 0.42f * t, k.u,
                                        SKIN, SKIN_LIGHT);
                     });

  // Over the fall the centre sinks from 0.3 to 0.15 tiles and the half-height from 0.95 to 0.665.
  // The seams are sampled from this same shell, so they settle with it.
  const float zc = 0.3f * (1.0f - 0.5f * fall);
  const float hz = 0.95f * (1.0f - 0.3f * fall);
  const Ellipsoid shell{0, 0, zc, 1.6f, 1.45f, hz, 0, 0, 0, 0, 0};
  const EllipsoidView view = k.at(p1);
  draw_shaded_ellipsoid(view, shell, DRAKE_SHELL, 1);

  const float sin_inner = std::sin(0.5f), cos_inner = std::cos(0.5f);
  // Sine and cosine of about 1.15 radians, 66 degrees down from the top; the inner ring lies at
  // 0.5 radians. The two change as a pair, since their squares have to add up to 1.
  constexpr float SIN_RIM = 0.91276395f, COS_RIM = 0.40848747f;
  std::array<DomePoint, 6> inner, below;
  for (std::size_t i = 0; i < inner.size(); ++i) {
    const float azimuth = base::TWO_PI * static_cast<float>(i) / 6.0f + 0.5f;
    inner[i] = dome_point(view, shell, sin_inner, cos_inner, azimuth);
    below[i] = dome_point(view, shell, SIN_RIM, COS_RIM, azimuth);
  }
  std::array<DomePoint, 12> rim;
  for (std::size_t j = 0; j < rim.size(); ++j) {
    // The twelve rim points are 30 degrees apart from 0.25 radians on. The six seams coming down
    // start at 0.5, about halfway between the first two rim points (0.25 and 0.77), so each meets
    // the rim near the middle of a piece and not at a corner.
    rim[j] = dome_point(view, shell, SIN_RIM, COS_RIM, base::TWO_PI * static_cast<float>(j) / 12.0f + 0.25f);
  }
  for (std::size_t i = 0; i < inner.size(); ++i) {
    seam(inner[i], inner[(i + 1) % inner.size()], std::max(2.4f * k.u, 1.0f), SEAM);
  }
  for (std::size_t j = 0; j < rim.size(); ++j)
    seam(rim[j], rim[(j + 1) % rim.size()], std::max(1.8f * k.u, 1.0f), SEAM);
  for (std::size_t i = 0; i < inner.size(); ++i) seam(inner[i], below[i], std::max(1.8f * k.u, 1.0f), SEAM);
}

}  // namespace tortoise

namespace drake {

constexpr EllipsoidColours PALETTE{{{0.23137255f, 0.08235294f, 0.08235294f, 1.0f},
                                    {0.64705884f, 0.2784314f, 0.24705882f, 1.0f},
                                    {0.78431374f, 0.40392157f, 0.36078432f, 1.0f},
                                    {0.9490196f, 0.6431373f, 0.57254905f, 1.0f}}};
// Taken from the palette, so the limbs change colour together with the ellipsoids they join.
constexpr Colour SKIN = PALETTE[1];
constexpr Colour SKIN_LIGHT = PALETTE[2];
constexpr Colour MEMBRANE{0.54901963f, 0.22745098f, 0.22745098f, 1.0f};
constexpr Colour INNER_PATCH{0.65882355f, 0.3137255f, 0.2901961f, 1.0f};
constexpr Colour BONE = PALETTE[0];
constexpr Colour EYE{0.9490196f, 0.81960785f, 0.29803923f, 1.0f};

void draw_head(const LinkFrame& k, Point p0, Point p1, const PartsMotion& motion) {
  const float t = k.t;
  const float r = std::max(motion.attack_swing, 0.0f) * 0.3f - motion.fall * 0.3f;
  const Point g{p0.x + t * r * k.c, p0.y + t * r * 0.55f * k.s};
  // The neck starts from a fixed spot on the body's front, so it stays attached while the head is
  // thrust forward or drawn back. It goes before the horns and the head, which covers its end and
  // the horns' roots.
  draw_limb_stroke(k.local(p1, 0.7f, 0.0f, 0.75f), plus(g, 0.0f, -0.7f * t), 0.5f * t, k.u, SKIN, SKIN_LIGHT);
  for (const float side : {-1.0f, 1.0f}) {
    const Point base = k.local(g, -0.2f, 0.2f * side, 0.95f);
    const Point tip = k.local(g, -0.8f, 0.44f * side, 1.2f);
    // The root corners are offset on the screen, not in the body's frame, so the horn keeps a root
    // 0.12 tiles wide at every facing and only its tip swings round.
    draw_barb({plus(base, -0.06f * t, 0.0f), tip, plus(base, 0.06f * t, 0.04f * t)}, base, creature_horn, k.u);
  }
  draw_shaded_ellipsoid(k.at(g), {0.12f, 0.0f, 0.75f, 0.6f, 0.4f, 0.3f, 0, 0, 0, 0, 0}, PALETTE, 0);
  for (const float side : {-0.2f, 0.2f}) {
    if (!eye_shows(k.s, k.depth(0.42f, side))) continue;
    const Point eye = k.local(g, 0.42f, side, 0.92f);
    shapes::fill_circle(eye.x, eye.y, 0.08f * t, EYE);
    shapes::fill_circle(eye.x, eye.y, 0.035f * t, creature_outline_colour);
  }
}

void draw_body(const LinkFrame& k, Point p1, const PartsMotion& motion) {
  const float t = k.t;
  const float fall = motion.fall;
  shapes::fill_ellipse(p1.x + 0.08f * t, p1.y + 0.05f * t, 0.95f * t, 0.5225f * t, SHADOW_COLOUR);
  const float step = motion.moving == 1 ? 0.15f * std::sin(base::PI * motion.walk_phase) : 0.0f;
  const float hip = 0.4f * (1.0f - fall);
  draw_legs_by_depth(k, {Leg{0.5f, 0.6f, 1}, Leg{0.5f, -0.6f, -1}, Leg{-0.55f, 0.6f, -1}, Leg{-0.55f, -0.6f, 1}},
                     [&](const Leg& leg) {
                       draw_limb_stroke(k.local(p1, leg.f, 0.8f * leg.g, hip),
                                        k.local(p1, leg.f + leg.step_sign * step, 1.05f * leg.g, 0.02f), 0.3f * t, k.u,
                                        SKIN, SKIN_LIGHT);
                     });
  draw_shaded_ellipsoid(k.at(p1), {0, 0, 0.55f * (1.0f - 0.4f * fall), 1.1f, 0.8f, 0.5f, 0, 0, 0, 0, 0}, PALETTE, 0);
  for (const float f : {0.6f, 0.2f, -0.2f, -0.6f}) {
    const Point at = k.local(p1, f, 0.0f, 1.02f);
    draw_barb({plus(at, -0.09f * t, 0.0f), plus(at, 0.0f, -0.2f * t), plus(at, 0.09f * t, 0.0f)}, at, creature_horn,
              k.u);
  }
}

// i is 2 for the inner stretch and 3 for the end piece. Both read p[2], so p must hold more than i
// points.
void draw_tail(const LinkFrame& k, std::span<const Point> p, std::size_t i) {
  const float t = k.t;
  const Point end = plus(p[i], 0.0f, -0.15f * t);
  if (i == 2) {
    draw_limb_stroke(plus(reach_towards(p[1], p[2], 0.9f * t), 0.0f, -0.35f * t), end, 0.42f * t, k.u, SKIN,
                     SKIN_LIGHT);
    return;
  }
  // The inner stretch ends at this same raised point, so the two strokes join although separate
  // calls draw them.
  const Point start = plus(p[2], 0.0f, -0.15f * t);
  draw_limb_stroke(start, end, 0.3f * t, k.u, SKIN, SKIN_LIGHT);
  // n runs along the tail and side is n turned a quarter, so the barb follows the bend. If links 2
  // and 3 share a spot, n is zero and the barb shrinks to a point.
  const Point n = unit_or_zero({end.x - start.x, end.y - start.y});
  const Point side{-n.y, n.x};
  draw_barb({point_along(end, 0.3f * t, side), point_along(end, 0.5f * t, n), point_along(end, -0.3f * t, side)},
            point_along(end, 0.1f * t, n), MEMBRANE, k.u);
}

void draw_wing(const LinkFrame& k, Point p1, Point pi, float side) {
  const float t = k.t;
  // One tile ahead as a screen vector, already squashed, so its multipliers count tiles. d has
  // length 1 instead and needs distances in pixels, such as 0.8 t.
  const Point forward{t * k.c, t * 0.55f * k.s};
  const Point d = unit_or_zero({pi.x - p1.x, pi.y - p1.y});
  const Point shoulder = k.local(p1, 0.45f, 0.45f * side, 0.95f);
  const Point tip = plus(point_along(pi, 0.8f * t, d), 0.0f, -0.6f * t);
  const Point lead = point_along(plus(point_along(pi, 0.7f * t, d), 0.0f, -0.7f * t), 0.65f, forward);
  const Point trail = point_along(plus(pi, 0.0f, -0.45f * t), -0.85f, forward);
  const Point trail_control =
      plus(point_along({(tip.x + trail.x) / 2.0f, (tip.y + trail.y) / 2.0f}, -0.25f * t, d), 0.0f, 0.1f * t);
  const Point root = k.local(p1, -0.7f, 0.45f * side, 0.85f);
  const Point root_control = point_along({(trail.x + root.x) / 2.0f, (trail.y + root.y) / 2.0f}, 0.1f, forward);

  // 9 points run along the arm from shoulder to tip, 4 from tip to trail and 4 from trail to root.
  // Each later piece of 5 drops its first point, which repeats the last one stored, so the pieces
  // fill 0–8, 9–12 and 13–16.
  std::array<Point, 17> outline;
  // A view into the outline, not a copy: the bones drawn at the end read the same points.
  const std::span<Point> arm(outline.data(), 9);
  shapes::bezier_points_into(arm, shoulder, lead, tip);
  std::array<Point, 5> piece;
  shapes::bezier_points_into(piece, tip, trail_control, trail);
  std::copy(piece.begin() + 1, piece.end(), outline.begin() + 9);
  shapes::bezier_points_into(piece, trail, root_control, root);
  std::copy(piece.begin() + 1, piece.end(), outline.begin() + 13);

  Point centre{0, 0};
  for (const Point& q : outline) centre = {centre.x + q.x, centre.y + q.y};
  // 17 is the number of outline points and has to change with the array.
  centre = {centre.x / 17.0f, centre.y / 17.0f};
  shapes::fill_polygon_fan(centre.x, centre.y, outline, MEMBRANE);
  // The inner patch: the outline drawn in towards the middle, nudged up and left.
  const Point nudge{-0.06f * t, -0.08f * t};
  std::array<Point, 17> inner;
  for (std::size_t q = 0; q < outline.size(); ++q) {
    inner[q] = {centre.x + 0.55f * (outline[q].x - centre.x) + nudge.x,
                centre.y + 0.55f * (outline[q].y - centre.y) + nudge.y};
  }
  shapes::fill_polygon_fan(centre.x + nudge.x, centre.y + nudge.y, inner, INNER_PATCH);
  // Closing the line also draws the edge from root back to shoulder, which none of the curves
  // covers.
  shapes::stroke_closed_polyline(outline, std::max(1.6f * k.u, 1.0f), creature_outline_colour);

  shapes::stroke_polyline(arm, std::max(3.0f * k.u, 1.0f), BONE);
  const float finger = std::max(1.6f * k.u, 1.0f);
  const std::array<Point, 2> first{arm[3], {0.45f * trail.x + 0.55f * root.x, 0.45f * trail.y + 0.55f * root.y}};
  const std::array<Point, 2> second{arm[6], {0.75f * trail.x + 0.25f * root.x, 0.75f * trail.y + 0.25f * root.y}};
  shapes::stroke_polyline(first, finger, BONE);
  shapes::stroke_polyline(second, finger, BONE);
}

}  // namespace drake

}  // namespace

void draw_giant_tortoise_link(const CreatureLinks& links, std::size_t link, float facing, const PartsMotion& motion) {
  const auto& p = links.positions;
  // The head needs both link 0 and link 1, so a single position draws nothing. With 2 positions a
  // call for link 2 ends here, and links from 3 on never draw.
  if (p.size() < 2 || link >= std::min<std::size_t>(p.size(), 3)) return;
  const LinkFrame k = link_frame(facing, motion);
  switch (link) {
    case 0:
      tortoise::draw_head(k, p[0], p[1], motion);
      return;
    case 1:
      tortoise::draw_body(k, p[1], motion);
      return;
    default: {
      const Point start = plus(reach_towards(p[1], p[2], 1.35f * k.t), 0.0f, -0.25f * k.t);
      draw_limb_stroke(start, p[2], 0.36f * k.t, k.u, tortoise::SKIN, tortoise::SKIN_LIGHT);
    }
  }
}

void draw_drake_link(const CreatureLinks& links, std::size_t link, float facing, const PartsMotion& motion) {
  const auto& p = links.positions;
  // Since link is below the size, the tail can read p[2] and a wing its own position: link 3 gets
  // past this only with 4 or more positions.
  if (p.size() < 2 || link >= std::min<std::size_t>(p.size(), 6)) return;
  const LinkFrame k = link_frame(facing, motion);
  switch (link) {
    case 0:
      drake::draw_head(k, p[0], p[1], motion);
      return;
    case 1:
      drake::draw_body(k, p[1], motion);
      return;
    case 2:
    case 3:
      drake::draw_tail(k, p, link);
      return;
    default:
      // Only links 4 and 5 get here: 4 is joined on the creature's right and 5 on its left. The
      // side moves just the shoulder and the root; the tip and trailing corner follow the link's
      // own position.
      drake::draw_wing(k, p[1], p[link], link == 4 ? 1.0f : -1.0f);
  }
}

}  // namespace dm::client
