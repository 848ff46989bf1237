/*
 * Holds the shared parts of a family of creatures and picks which creature to draw.
 * draw_wallow_creature sizes and places a FacingFrame, lays the ground shadow and hands over to
 * one drawing function per kind. The leg, hoof, antler and frond functions work in a frame's
 * design units, where x grows forward and a more negative y is higher; leg_gait turns the walk
 * phase into foot offsets for the legs. Outlines are made by painting a wider dark shape and
 * filling over it. Three helpers share one point buffer per thread, so each must be done with it
 * before another starts.
 */
#include "client/art/monsters/wallow.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/monsters/wallow_parts.hpp"
#include "shapes/per_thread.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {

using shapes::Colour;
using shapes::Point;

namespace {

// The outline points of the shape being drawn, kept between calls.
struct OutlineBuffer {
  // filled_points, outlined_points and polygon_in all refill this, so its memory is reused from
  // shape to shape. A reference to it is good only until the next of these calls on the same
  // thread.
  std::vector<Point> points;
};

}  // namespace

namespace wallow {

// Ends and w are in design units. The dark line is wider by 2 * b, which leaves a rim of b on each
// side. Where limbs are chained, the next limb's rim falls over the end of the one before, marking
// the joint.
void limb(const FacingFrame& f, float ax, float ay, float bx, float by, float w, const Colour& colour) {
  const float b = wallow_line_unit(f.scale);
  const Point a = frame_point(f, ax, ay);
  const Point e = frame_point(f, bx, by);
  draw_capped_line(a.x, a.y, e.x, e.y, w * f.scale + 2 * b, creature_outline_colour);
  draw_capped_line(a.x, a.y, e.x, e.y, w * f.scale, colour);
}

// The radii are in design units too and are scaled here; there is no outline.
void ellipse(const FacingFrame& f, float cx, float cy, float rx, float ry, const Colour& colour) {
  const Point c = frame_point(f, cx, cy);
  shapes::fill_ellipse(c.x, c.y, rx * f.scale, ry * f.scale, colour);
}

// Adds u to both radii instead of scaling them, so the rim is equally thick at the sides and at
// the top.
void outlined_disc(const FacingFrame& f, float cx, float cy, float rx, float ry, const Colour& fill) {
  const float u = wallow_line_unit(f.scale);
  const Point c = frame_point(f, cx, cy);
  shapes::fill_ellipse(c.x, c.y, rx * f.scale + u, ry * f.scale + u, creature_outline_colour);
  shapes::fill_ellipse(c.x, c.y, rx * f.scale, ry * f.scale, fill);
}

// The table holds six floats, three x and y pairs, per curve. The division drops an incomplete
// group at the end.
void filled_points(const FacingFrame& f, std::span<const float> table, const Colour& colour) {
  std::vector<Point>& points = shapes::PerThread<OutlineBuffer>::get().points;
  curve_shape_points_into(f, table, table.size() / 6, points);
  fill_polygon_about(points, corner_mean(points), colour);
}

void outlined_points(const FacingFrame& f, std::span<const float> table, const Colour& colour) {
  std::vector<Point>& points = shapes::PerThread<OutlineBuffer>::get().points;
  curve_shape_points_into(f, table, table.size() / 6, points);
  // Stroked before the fill, which covers the inner part of the line and leaves the outer part as
  // the rim.
  shapes::stroke_closed_polyline(points, 2 * wallow_line_unit(f.scale), creature_outline_colour);
  fill_polygon_about(points, corner_mean(points), colour);
}

}  // namespace wallow

namespace {

using wallow::ellipse;
using wallow::limb;

constexpr Colour GROUND_SHADOW{0.03137255f, 0.039215688f, 0.023529412f, 0.26f};

// Tables with two entries are indexed by side(): entry 0 is the near limb and entry 1 the darker
// far one, which sets the far limbs back.
constexpr Colour STOUT_LEG[2] = {{0.6039216f, 0.47843137f, 0.44705883f, 1}, {0.3529412f, 0.25490198f, 0.2509804f, 1}};
constexpr Colour STOUT_FOOT[2] = {{0.36862746f, 0.2901961f, 0.2f, 1}, {0.2f, 0.15686275f, 0.10980392f, 1}};
constexpr Colour STOUT_NAIL[2] = {{0.3529412f, 0.2901961f, 0.24313726f, 1},
                                  {0.18431373f, 0.14901961f, 0.1254902f, 1}};
constexpr Colour JOINTED_LEG[2] = {{0.16470589f, 0.21960784f, 0.23921569f, 1},
                                   {0.07058824f, 0.08627451f, 0.101960786f, 1}};
constexpr Colour DEER_LEG[2] = {{0.42352942f, 0.32941177f, 0.24313726f, 1}, {0.23137255f, 0.17254902f, 0.1254902f, 1}};
constexpr Colour HOOF[2] = {{0.16862746f, 0.14901961f, 0.13333334f, 1}, {0.13725491f, 0.12235294f, 0.103529416f, 1}};
constexpr Colour TRIO_LEG[2] = {{0.76392156f, 0.7121569f, 0.6243137f, 1}, {0.56078434f, 0.49803922f, 0.41568628f, 1}};
constexpr Colour STOUT_HIGHLIGHT{0.7254902f, 0.6039216f, 0.5647059f, 1};
constexpr Colour STOUT_CREASE{0.3529412f, 0.25490198f, 0.2509804f, 1};
constexpr Colour STOUT_LINE{0.2f, 0.15686275f, 0.10980392f, 1};
constexpr Colour JOINT_SPINE{0.27058825f, 0.3764706f, 0.40784314f, 1};
constexpr Colour HOOF_LIGHT{0.45254904f, 0.41882354f, 0.3654902f, 1};
constexpr Colour TRIO_MARK{0.56078434f, 0.49803922f, 0.41568628f, 1};

constexpr Colour ANTLER[2] = {{0.40392157f, 0.32156864f, 0.24313726f, 1}, {0.21960784f, 0.16862746f, 0.1254902f, 1}};
constexpr Colour ANTLER_SHADE{0.21960784f, 0.16862746f, 0.1254902f, 1};
constexpr Colour ANTLER_LIGHT{0.5294118f, 0.4392157f, 0.34117648f, 1};
constexpr Colour BURR_FACET{0.7058824f, 0.54509807f, 0.34509805f, 1};
constexpr Colour LIGHT_MOSS{0.42745098f, 0.57254905f, 0.27058825f, 1};
constexpr Colour FROND_STEM{0.16470589f, 0.2509804f, 0.1254902f, 1};

std::size_t side(std::uint8_t far_side) { return far_side != 0 ? 1 : 0; }

// The points are in design units, but width is a screen length; zero or less draws no outline.
void polygon_in(const FacingFrame& f, std::span<const Point> design, float width, const Colour& fill) {
  std::vector<Point>& points = shapes::PerThread<OutlineBuffer>::get().points;
  points.clear();
  for (const Point& p : design) points.push_back(frame_point(f, p.x, p.y));
  if (width > 0) shapes::stroke_closed_polyline(points, width, creature_outline_colour);
  fill_polygon_about(points, corner_mean(points), fill);
}

}  // namespace

// The result is 1 or -1 and not 0, so a frame cannot collapse to no width. A NaN cosine fails the
// comparison and gives -1.
float wallow_facing_sign(float facing) { return std::cos(facing) >= 0.0f ? 1.0f : -1.0f; }

// a and c set the reach and height of the step. The foot lifts only while stride * s is positive,
// and |cos| brings it down again at the far end of the swing. At phase 0.125 with stride 1, a =
// 0.07 and c = 0.05, the swing is about 0.049 and the lift 0.025. A stride of -1 gives the same
// step half a cycle later, which is how callers can set legs against each other.
LegGait leg_gait(bool moving, float phase, float stride, float a, float c) {
  if (!moving) return {};
  const float s = std::sin(base::TWO_PI * phase);
  return {a * stride * s, c * std::fabs(std::cos(base::TWO_PI * phase)) * std::fmax(stride * s, 0.0f)};
}

// The top (tx, ty) stays fixed while the foot at (ox, oy) takes the gait, so the limb tilts as it
// walks. The far leg is a little thinner and lacks the highlight.
void draw_stout_leg(const FacingFrame& f, std::int32_t moving, float phase, float tx, float ty, float stride,
                    std::uint8_t far_side) {
  const std::size_t k = side(far_side);
  const LegGait g = leg_gait(moving != 0, phase, stride, 0.06f, 0.045f);
  const float ox = tx + 0.02f + g.swing, oy = -0.03f - g.lift;
  limb(f, tx, ty, ox, oy, k == 0 ? 0.16f : 0.14f, STOUT_LEG[k]);
  if (k == 0) {
    stroke_frame_curve(f, tx - 0.05f, ty + 0.04f, tx - 0.06f, ty + 0.1f, ox - 0.06f, oy - 0.1f, 0.025f,
                       STOUT_HIGHLIGHT);
  }
  const float b = k == 0 ? 0.092f : 0.082f;
  // The outline starts with the two bottom corners, right then left. The loop then runs along the
  // top from left to right, alternating between 0.1 and 0.065 above oy for a scalloped edge, and
  // ends at ox + b, so it closes down the right side.
  std::array<Point, 8> foot{Point{ox + b, oy + 0.02f}, Point{ox - b, oy + 0.02f}};
  for (int i = 0; i < 6; ++i) {
    foot[2 + static_cast<std::size_t>(i)] = {ox - b + 0.4f * b * static_cast<float>(i),
                                             i % 2 == 0 ? oy - 0.1f : oy - 0.065f};
  }
  polygon_in(f, foot, 0, STOUT_FOOT[k]);
  stroke_frame_curve(f, ox - b, oy - 0.06f, ox, oy - 0.075f, ox + b, oy - 0.06f, 0.012f, STOUT_LINE);
  const float m = tx + g.swing;
  for (const float crease : {oy - 0.12f, oy - 0.155f}) {
    // The light line lies 0.0096 above the dark crease and goes first; the crease then covers its
    // lower part and leaves a thin lit edge. Both follow the foot's swing and lift.
    stroke_frame_curve(f, m - 0.05f, crease + 0.0004f, m + 0.01f, crease - 0.0216f, m + 0.07f, crease - 0.0036f,
                       0.0096f, STOUT_HIGHLIGHT);
    stroke_frame_curve(f, m - 0.05f, crease + 0.01f, m + 0.01f, crease - 0.012f, m + 0.07f, crease + 0.006f,
                       0.016f, STOUT_CREASE);
  }
  for (const float z : {ox + 0.01f, ox + 0.055f}) {
    stroke_frame_curve(f, z, oy + 0.015f, z + 0.004f, oy - 0.01f, z, oy - 0.03f, 0.01f, STOUT_LINE);
  }
  // Two curves of six floats each. The second starts where the first ends and finishes on the
  // first point, which closes the nail.
  const float nail[12] = {ox + b - 0.035f, oy + 0.016f, ox + b + 0.01f,  oy + 0.016f, ox + b + 0.01f,  oy - 0.008f,
                          ox + b + 0.01f,  oy - 0.008f, ox + b - 0.01f,  oy - 0.03f,  ox + b - 0.035f, oy + 0.016f};
  wallow::filled_points(f, nail, STOUT_NAIL[k]);
}

// j holds the resting hip, knee and foot as x and y pairs.
void draw_jointed_leg(const FacingFrame& f, std::int32_t moving, float phase, const float (&j)[6], float stride,
                      std::uint8_t far_side) {
  const std::size_t k = side(far_side);
  const float b = wallow_line_unit(f.scale);
  const LegGait g = leg_gait(moving != 0, phase, stride, 0.07f, 0.05f);
  // Shifts the near leg back and the far leg forward, so the two stand 0.05 apart and do not hide
  // each other.
  const float e = k == 0 ? -0.02f : 0.03f;
  const Point h{j[0] + e, j[1]};
  // The knee takes half the swing but the full lift, while the hip stays where it is.
  const Point kn{j[2] + e + g.swing / 2, j[3] - g.lift};
  const Point ft{j[4] + e + g.swing, j[5] - g.lift};
  limb(f, h.x, h.y, kn.x, kn.y, 0.065f, JOINTED_LEG[k]);
  const std::array<Point, 4> plate{Point{kn.x - 0.02f, kn.y}, Point{kn.x + 0.02f, kn.y},
                                   Point{ft.x + 0.035f, ft.y - 0.06f}, Point{ft.x - 0.02f, ft.y - 0.05f}};
  polygon_in(f, plate, 2 * b, JOINTED_LEG[k]);
  // Sets two spines 45% and 80% of the way down the plate's front edge. That edge is plate[1] to
  // plate[2], so the corner order matters here.
  for (const float t : {0.45f, 0.8f}) {
    const Point q{plate[1].x + t * (plate[2].x - plate[1].x), plate[1].y + t * (plate[2].y - plate[1].y)};
    const std::array<Point, 3> spine{Point{q.x - 0.005f, q.y - 0.01f}, Point{q.x + 0.03f, q.y + 0.002f},
                                     Point{q.x - 0.005f, q.y + 0.01f}};
    polygon_in(f, spine, b, JOINT_SPINE);
  }
  limb(f, ft.x, ft.y - 0.05f, ft.x + 0.03f, ft.y - 0.01f, 0.022f, JOINTED_LEG[k]);
  stroke_frame_curve(f, ft.x + 0.03f, ft.y - 0.01f, ft.x + 0.05f, ft.y - 0.02f, ft.x + 0.055f, ft.y + 0.005f,
                     0.012f, creature_outline_colour);
  if (k == 0) {
    stroke_frame_curve(f, kn.x - 0.005f, kn.y + 0.01f, ft.x - 0.01f, (ft.y + kn.y) / 2, ft.x, ft.y - 0.06f, 0.012f,
                       JOINT_SPINE);
  }
}

// t is the x of the hip. The joints take a growing share of the swing, 0.3 at the knee, 0.6 at the
// hock and all at the foot, so the leg seems to turn about the hip. The hock rests behind the
// knee, giving the backward bend of a hind leg.
void draw_hind_leg(const FacingFrame& f, std::int32_t moving, float phase, float t, float stride,
                   std::uint8_t far_side) {
  const std::size_t k = side(far_side);
  const LegGait g = leg_gait(moving != 0, phase, stride, 0.07f, 0.05f);
  const Point hip{t, -0.52f};
  const Point knee{t + 0.07f + 0.3f * g.swing, -0.32f};
  const Point hock{t - 0.04f + 0.6f * g.swing, -0.19f - 0.6f * g.lift};
  // The foot rests at -0.035 because the hoof reaches 0.03 below it, which puts the sole just
  // above the ground line at 0.
  const Point foot{t - 0.02f + g.swing, -0.035f - g.lift};
  limb(f, hip.x, hip.y, knee.x, knee.y, 0.11f, DEER_LEG[k]);
  limb(f, knee.x, knee.y, hock.x, hock.y, 0.055f, DEER_LEG[k]);
  limb(f, hock.x, hock.y, foot.x, foot.y, 0.04f, DEER_LEG[k]);
  draw_cloven_hoof(f, foot.x, foot.y, far_side);
}

// One joint fewer than the hind leg: the knee takes half of both swing and lift, and the foot
// takes all.
void draw_fore_leg(const FacingFrame& f, std::int32_t moving, float phase, float t, float stride,
                   std::uint8_t far_side) {
  const std::size_t k = side(far_side);
  const LegGait g = leg_gait(moving != 0, phase, stride, 0.07f, 0.05f);
  const Point knee{t + 0.02f + 0.5f * g.swing, -0.24f - 0.5f * g.lift};
  const Point foot{t + 0.03f + g.swing, -0.035f - g.lift};
  limb(f, t, -0.5f, knee.x, knee.y, 0.075f, DEER_LEG[k]);
  limb(f, knee.x, knee.y, foot.x, foot.y, 0.042f, DEER_LEG[k]);
  draw_cloven_hoof(f, foot.x, foot.y, far_side);
}

// (hx, hy) is the end of the leg, with the hoof spreading around and below it. It is drawn after
// the leg so that it covers the rounded end.
void draw_cloven_hoof(const FacingFrame& f, float hx, float hy, std::uint8_t far_side) {
  const std::size_t k = side(far_side);
  const float b = wallow_line_unit(f.scale);
  const std::array<Point, 4> hoof{Point{hx - 0.03f, hy - 0.03f}, Point{hx + 0.02f, hy - 0.035f},
                                  Point{hx + 0.045f, hy + 0.03f}, Point{hx - 0.032f, hy + 0.03f}};
  polygon_in(f, hoof, 2 * b, HOOF[k]);
  stroke_frame_curve(f, hx + 0.008f, hy - 0.02f, hx + 0.012f, hy + 0.005f, hx + 0.008f, hy + 0.028f, 0.006f,
                     creature_outline_colour);
  // A far hoof stops here; the highlight and the small claw behind the leg belong to the near side
  // alone.
  if (k != 0) return;
  ellipse(f, hx + 0.026f, hy + 0.005f, 0.008f, 0.012f, HOOF_LIGHT);
  const Point dew = frame_point(f, hx - 0.036f, hy - 0.05f);
  shapes::fill_ellipse(dew.x, dew.y, 0.012f * f.scale + b, 0.01f * f.scale + b, creature_outline_colour);
  shapes::fill_ellipse(dew.x, dew.y, 0.012f * f.scale, 0.01f * f.scale, HOOF[0]);
}

// Bit 0 of gait says whether the creature walks; the other bits are ignored.
void draw_leg_trio(const FacingFrame& f, std::uint8_t gait, float phase, std::uint8_t far_side) {
  const std::size_t k = side(far_side);
  for (std::uint32_t i = 0; i < 3; ++i) {
    // Near legs stand at -0.32, -0.08 and 0.16, and far ones 0.08 further forward, so they show in
    // the gaps.
    const float x = 0.24f * static_cast<float>(i) - 0.32f + (k != 0 ? 0.08f : 0.0f);
    // Picks the middle near leg and the outer two far legs. Negating the phase flips the sine and
    // leaves |cos| alone, so these three step against the other three, as in an insect's walk.
    const bool reversed = i % 2 + k == 1;
    const LegGait g = leg_gait((gait & 1) != 0, reversed ? -phase : phase, 1.0f, 0.035f, 0.03f);
    const Point knee{x + 0.01f + g.swing / 2, -0.06f - g.lift};
    const Point foot{x + 0.045f + g.swing, -0.03f - g.lift};
    limb(f, x, -0.13f, knee.x, knee.y, 0.06f, TRIO_LEG[k]);
    limb(f, knee.x, knee.y, foot.x, foot.y, 0.042f, TRIO_LEG[k]);
    stroke_frame_curve(f, x - 0.018f, -0.085f - g.lift, x - 0.004f, -0.078f - g.lift, x + 0.014f, -0.083f - g.lift,
                       0.006f, TRIO_MARK);
    ellipse(f, foot.x + 0.016f, foot.y + 0.002f, 0.014f, 0.008f, TRIO_MARK);
  }
}

// Each row is start, end, start width and end width. Rows 0 to 3 form the main beam, joined end to
// end; the remaining rows are four tines of two rows each, rooted at ends of beam rows.
// draw_mossy_antler relies on this order and repeats the tine tips by hand, so changes here need
// matching ones there.
const AntlerSegment ANTLER_SEGMENTS[12] = {
    {0.52f, -1.02f, 0.48f, -1.16f, 0.042f, 0.035f}, {0.48f, -1.16f, 0.36f, -1.24f, 0.035f, 0.028f},
    {0.36f, -1.24f, 0.3f, -1.36f, 0.028f, 0.021f},  {0.3f, -1.36f, 0.2f, -1.42f, 0.021f, 0.014f},
    {0.48f, -1.16f, 0.6f, -1.24f, 0.026f, 0.018f},  {0.6f, -1.24f, 0.62f, -1.32f, 0.018f, 0.008f},
    {0.36f, -1.24f, 0.42f, -1.34f, 0.026f, 0.018f}, {0.42f, -1.34f, 0.46f, -1.42f, 0.018f, 0.008f},
    {0.36f, -1.24f, 0.26f, -1.22f, 0.026f, 0.018f}, {0.26f, -1.22f, 0.18f, -1.24f, 0.018f, 0.008f},
    {0.3f, -1.36f, 0.36f, -1.46f, 0.026f, 0.018f},  {0.36f, -1.46f, 0.34f, -1.52f, 0.018f, 0.008f},
};

// Moves a copy of the frame instead of the table: each unit of h carries the antler 0.02 forward
// and 0.05 up, while n shifts it down. The far antler sits 0.03 further back.
void draw_mossy_antler(const FacingFrame& frame, float n, float h, std::uint8_t far_side) {
  const std::size_t k = side(far_side);
  const float b = wallow_line_unit(frame.scale);
  const float a = k != 0 ? -0.03f : 0.0f;
  FacingFrame f = frame;
  f.x += frame.scale * ((0.02f * h + a) * frame.facing);
  f.y += frame.scale * (n - 0.05f * h);
  // Outlines of the whole antler come first and fills second. In a single pass, each piece's
  // outline would cut across the fill of the piece before it.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AntlerSegment& s : ANTLER_SEGMENTS) {
      for (int piece = 0; piece < 3; ++piece) {
        const float t0 = static_cast<float>(piece) / 3, t1 = static_cast<float>(piece + 1) / 3;
        const float tm = (static_cast<float>(piece) + 0.5f) / 3;
        // A capped line has one width, so the taper is made of three pieces, each as wide as the
        // segment at the piece's middle. Row 0, from 0.042 to 0.035, gives about 0.0408, 0.0385
        // and 0.0362.
        const float w = s.w0 + (s.w1 - s.w0) * tm;
        const Point p = frame_point(f, s.x0 + (s.x1 - s.x0) * t0, s.y0 + (s.y1 - s.y0) * t0);
        const Point q = frame_point(f, s.x0 + (s.x1 - s.x0) * t1, s.y0 + (s.y1 - s.y0) * t1);
        if (pass == 0) {
          draw_capped_line(p.x, p.y, q.x, q.y, w * f.scale + 2 * b, creature_outline_colour);
        } else {
          draw_capped_line(p.x, p.y, q.x, q.y, w * f.scale, ANTLER[k]);
        }
      }
    }
  }
  if (k != 0) return;
  // Shades the beam only; the count of 4 matches the first four rows of the table.
  for (std::size_t i = 0; i < 4; ++i) {
    const AntlerSegment& s = ANTLER_SEGMENTS[i];
    const float mx = (s.x0 + s.x1) / 2, my = (s.y0 + s.y1) / 2;
    stroke_frame_curve(f, s.x0 - 0.006f, s.y0, mx, my, s.x1 - 0.006f, s.y1, 0.006f, ANTLER_SHADE);
    stroke_frame_curve(f, s.x0 + 0.008f, s.y0, mx + 0.01f, my, s.x1 + 0.008f, s.y1, 0.005f, ANTLER_LIGHT);
  }
  ellipse(f, 0.4f, -1.22f, 0.016f, 0.012f, ANTLER_SHADE);
  ellipse(f, 0.397f, -1.225f, 0.007f, 0.005f, ANTLER_LIGHT);
  for (const Point tip : {Point{0.62f, -1.32f}, Point{0.46f, -1.42f}, Point{0.18f, -1.24f}, Point{0.34f, -1.52f}}) {
    ellipse(f, tip.x, tip.y - 0.006f, 0.009f, 0.012f, LIGHT_MOSS);
  }
  std::array<Point, 36> clump;
  for (std::size_t i = 0; i < clump.size(); ++i) {
    const float t = base::TWO_PI * static_cast<float>(i) / 36;
    // |sin(3t)| makes six lobes round the clump. The radius falls to 0.6 at every sixth point and
    // peaks at 1 halfway between, for example at i = 3, where 3t is a quarter turn.
    const float r = 0.6f + 0.4f * std::sqrt(std::fabs(std::sin(3 * t)));
    clump[i] = frame_point(f, 0.505f + 0.03f * r * std::cos(t), -1.05f + 0.022f * r * std::sin(t));
  }
  fill_polygon_about(clump, frame_point(f, 0.505f, -1.05f), wallow::MOSS);
  const std::array<Point, 3> facet{Point{0.46f, -1.13f}, Point{0.5f, -1.16f}, Point{0.47f, -1.18f}};
  polygon_in(f, facet, 0, BURR_FACET);
  // Only two sides of the facet are lined, which is why polygon_in was called with width 0.
  stroke_frame_curve(f, 0.46f, -1.13f, 0.485f, -1.15f, 0.5f, -1.16f, 0.007f, creature_outline_colour);
  stroke_frame_curve(f, 0.5f, -1.16f, 0.485f, -1.17f, 0.47f, -1.18f, 0.007f, creature_outline_colour);
}

// l scales the sideways lean but not the height of 0.12, so a negative l leans the frond the other
// way.
void draw_fern_frond(const FacingFrame& f, float x, float y, float l) {
  stroke_frame_curve(f, x, y, x + 0.02f * l, y - 0.07f, x + 0.07f * l, y - 0.12f, 0.008f, FROND_STEM);
  for (int i = 1; i <= 4; ++i) {
    const float m = static_cast<float>(i) / 5;
    const float bx = x + 0.07f * l * m, by = y - 0.12f * m;
    // Leaflets shorten toward the tip, from 0.0352 at the first pair to 0.0208 at the fourth.
    const float r = 0.04f * (1 - 0.6f * m);
    stroke_frame_curve(f, bx, by, bx - 0.6f * r, by - 0.004f, bx - r, by - 0.014f, 0.007f, LIGHT_MOSS);
    stroke_frame_curve(f, bx, by, bx + 0.6f * r, by - 0.004f, bx + r, by - 0.014f, 0.007f, LIGHT_MOSS);
  }
  // A small hook past the end of the stem forms the curled tip.
  stroke_frame_curve(f, x + 0.07f * l, y - 0.12f, x + 0.09f * l, y - 0.132f, x + 0.082f * l, y - 0.116f, 0.007f,
                     LIGHT_MOSS);
}

void draw_wallow_creature(CreatureKind kind, float x, float y, float facing, float size, CreatureMotion motion) {
  struct KindScale {
    float factor;
    float shadow;
  };
  // Kinds 13..18 in order; the thistlewisp sizes its own shadow.
  static const KindScale SCALES[6] = {{0.9f, 0.62f}, {0.86f, 0.0f},  {0.88f, 0.68f},
                                      {0.98f, 0.55f}, {0.95f, 0.5f}, {0.95f, 0.56f}};
  // Must come before the lookup, since kind - 13 indexes a table of six. A further kind needs a
  // new row there, a wider range here and a case below.
  if (kind < 13 || kind > 18) return;
  const KindScale& k = SCALES[kind - 13];
  const float s = size * k.factor;
  // The ground offset uses the plain size, not s, so kinds with different factors stand on the
  // same line. For kind 13 at size 100, s is 90, the feet are at y + 30 and the shadow's
  // half-width is 0.62 * 90 = 55.8.
  const FacingFrame g{x, y + 0.3f * size, wallow_facing_sign(facing), s};
  if (kind != 14) shapes::fill_ellipse(g.x, g.y, k.shadow * s, 0.12f * k.shadow * s, GROUND_SHADOW);
  switch (kind) {
    case 13: wallow::draw_grumbleback(g, motion); break;
    case 14: wallow::draw_thistlewisp(g, motion); break;
    case 15: wallow::draw_dungrumbler(g, motion); break;
    case 16: wallow::draw_mossbuck(g, motion); break;
    case 17: wallow::draw_inkcap(g, motion); break;
    case 18: wallow::draw_loghermit(g, motion); break;
    default: break;
  }
}

}  // namespace dm::client
