/*
 * The creature is painted from back to front in a side view, with fixed curve tables and a few
 * moving offsets placed through two frames. The walk bob moves the body frame, and the head frame
 * follows it with an extra lift from the attack. Far legs, tail, mouth, jaw and head come first,
 * then the body, which covers the tail's root and the open back of the head, and last the creases,
 * mud and near legs. Changing that order would expose edges that are meant to be hidden. In frame
 * units y is negative upwards, with the ground near 0.
 */
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/geometry.hpp"
#include "client/art/monsters/wallow.hpp"
#include "client/art/monsters/wallow_parts.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client::wallow {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr Colour HIDE{0.6039216f, 0.47843137f, 0.44705883f, 1};
constexpr Colour HIDE_LIGHT{0.7254902f, 0.6039216f, 0.5647059f, 1};
constexpr Colour HIDE_PALE{0.8392157f, 0.7254902f, 0.6784314f, 1};
constexpr Colour CREASE_DARK{0.3529412f, 0.25490198f, 0.2509804f, 1};
constexpr Colour JAW{0.52862746f, 0.41137254f, 0.3882353f, 1};
constexpr Colour EAR{0.4784314f, 0.36666667f, 0.34901962f, 1};
constexpr Colour BELLY{0.49098042f, 0.37784314f, 0.35882354f, 1};
constexpr Colour MOUTH{0.47843137f, 0.2f, 0.21960784f, 1};
constexpr Colour THROAT{0.22745098f, 0.078431375f, 0.09411765f, 1};
constexpr Colour MUD{0.47843137f, 0.38039216f, 0.27450982f, 1};
constexpr Colour MUD_CRACK{0.2f, 0.15686275f, 0.10980392f, 1};

// Fixed shapes, six values a segment (start, control, end).
const float HEAD[30] = {0.2f,  -0.54f, 0.4f,  -0.58f, 0.52f, -0.52f, 0.52f, -0.52f, 0.62f, -0.47f,
                        0.68f, -0.4f,  0.68f, -0.4f,  0.72f, -0.33f, 0.68f, -0.27f, 0.68f, -0.27f,
                        0.52f, -0.25f, 0.36f, -0.28f, 0.36f, -0.28f, 0.24f, -0.3f,  0.2f,  -0.4f};
const float FOREHEAD[12] = {0.3f, -0.52f, 0.44f, -0.56f, 0.56f, -0.49f, 0.56f, -0.49f, 0.44f, -0.5f, 0.3f, -0.5f};
const float EAR_SHAPE[18] = {0.3f,  -0.54f, 0.36f, -0.6f, 0.44f, -0.56f, 0.44f, -0.56f, 0.44f, -0.5f,
                             0.38f, -0.48f, 0.38f, -0.48f, 0.32f, -0.5f, 0.3f,  -0.54f};
const float BODY[30] = {-0.56f, -0.22f, -0.68f, -0.44f, -0.48f, -0.58f, -0.48f, -0.58f, -0.2f,  -0.66f,
                        0.08f,  -0.63f, 0.08f,  -0.63f, 0.28f,  -0.6f,  0.36f,  -0.5f,  0.36f,  -0.5f,
                        0.42f,  -0.38f, 0.34f,  -0.22f, 0.34f,  -0.22f, 0.0f,   -0.13f, -0.56f, -0.22f};
const float BELLY_SHAPE[18] = {-0.5f, -0.24f, -0.1f, -0.16f, 0.32f, -0.24f, 0.32f, -0.24f, 0.36f,
                               -0.3f, 0.3f,   -0.33f, 0.3f, -0.33f, -0.1f, -0.24f, -0.52f, -0.31f};
const float BACK_LIGHT[18] = {-0.56f, -0.48f, -0.3f, -0.63f, 0.12f, -0.6f,  0.12f, -0.6f,  0.26f,
                              -0.56f, 0.22f,  -0.53f, 0.22f, -0.53f, -0.2f, -0.55f, -0.56f, -0.48f};

// One curved fold: start, control point, end and stroke width, in frame units.
struct Crease {
  float x0, y0, cx, cy, x1, y1, w;
};
const Crease FLANK_CREASES[7] = {
    {-0.22f, -0.44f, -0.17f, -0.47f, -0.12f, -0.43f, 0.016f}, {-0.5f, -0.36f, -0.2f, -0.32f, 0.12f, -0.36f, 0.018f},
    {-0.36f, -0.52f, -0.46f, -0.38f, -0.38f, -0.25f, 0.024f}, {0.16f, -0.55f, 0.1f, -0.42f, 0.16f, -0.28f, 0.024f},
    {0.25f, -0.56f, 0.29f, -0.42f, 0.255f, -0.26f, 0.026f},   {0.295f, -0.54f, 0.335f, -0.42f, 0.3f, -0.26f, 0.026f},
    {0.34f, -0.52f, 0.38f, -0.42f, 0.345f, -0.26f, 0.026f},
};
// A fold hanging from the top of the back. dx is its place along the body, dy its drop and lean
// the sideways shift of its lower end; its starting height is worked out in draw_grumbleback.
struct BackCrease {
  float dx, dy, lean;
};
const BackCrease BACK_CREASES[6] = {{-0.44f, 0.17f, 0.04f}, {-0.33f, 0.1f, -0.02f}, {-0.24f, 0.21f, 0.05f},
                                    {-0.11f, 0.12f, 0.0f},  {-0.02f, 0.19f, 0.06f}, {0.09f, 0.09f, -0.03f}};
// A blob of dried mud. n is six times lobes in each row of the table, so the outline's notches
// fall exactly on sample points. The crack is given in body coordinates, not relative to cx and
// cy, so a patch that is moved needs its crack moved too.
struct MudPatch {
  std::uint32_t n, lobes;
  float cx, cy, r;
  float crack[6];
};
const MudPatch MUD_PATCHES[3] = {
    {30, 5, -0.22f, -0.27f, 0.06f, {-0.256f, -0.27f, -0.22f, -0.252f, -0.19f, -0.282f}},
    {36, 6, 0.06f, -0.25f, 0.045f, {0.033f, -0.25f, 0.06f, -0.2365f, 0.0825f, -0.259f}},
    {42, 7, -0.44f, -0.3f, 0.04f, {-0.464f, -0.3f, -0.44f, -0.288f, -0.42f, -0.308f}},
};

// The light stroke goes down first, shifted up by 0.6 of the width, and the dark one then covers
// its lower part, leaving a lit lip above the fold. For w = 0.02 the light line sits 0.012 higher.
void crease(const FacingFrame& f, const Crease& c) {
  const float up = 0.6f * c.w;
  stroke_frame_curve(f, c.x0, c.y0 - up, c.cx, c.cy - up, c.x1, c.y1 - up, 0.6f * c.w, HIDE_LIGHT);
  stroke_frame_curve(f, c.x0, c.y0, c.cx, c.cy, c.x1, c.y1, c.w, CREASE_DARK);
}

}  // namespace

void draw_grumbleback(const FacingFrame& g, const CreatureMotion& m) {
  const bool moving = m.moving != 0;
  const float a = std::fmax(m.attack_swing, 0.0f);
  // The absolute sine at double rate gives four bounces for each whole unit of walk_phase,
  // touching zero at every quarter, and the body never dips below its standing height.
  const float bob = moving ? 0.018f * std::fabs(std::sin(2 * base::TWO_PI * m.walk_phase)) : 0.0f;
  // A positive swing raises the head by up to 0.06 at 1. A negative swing lowers it instead, by
  // 0.02 at -0.35.
  const float lift = 0.06f * a - (0.02f / 0.35f) * std::fmax(-m.attack_swing, 0.0f);
  // The jaw's drop is measured in the head frame. At a full swing the head rises 0.06 while the
  // jaw drops 0.1 from it, so the jaw ends only 0.04 lower against the body.
  const float j = 0.1f * a;
  // The tail's sway is added to its free points but not to the two at x = -0.56, which keeps the
  // root fixed where the body will cover it.
  const float w = 0.02f * std::sin(2.3f * m.clock) + (moving ? 0.02f * std::sin(base::TWO_PI * m.walk_phase) : 0.0f);
  const FacingFrame o{g.x, g.y - bob * g.scale, g.facing, g.scale};
  const FacingFrame h{o.x, o.y - lift * g.scale, g.facing, g.scale};
  const float u = wallow_line_unit(g.scale);
  const auto gait = static_cast<std::int32_t>(m.moving != 0);

  // Diagonal legs share a sign: front far with rear near (-1), rear far with front near (1). The
  // last argument is 1 for this pair, drawn before the body, and 0 for the pair drawn after it.
  draw_stout_leg(o, gait, m.walk_phase, 0.3f, -0.24f, -1, 1);
  draw_stout_leg(o, gait, m.walk_phase, -0.3f, -0.24f, 1, 1);
  {
    const std::array<Point, 8> tuft{
        frame_point(o, -0.56f, -0.5f),      frame_point(o, -0.66f, -0.5f + w),  frame_point(o, -0.72f, -0.47f + w),
        frame_point(o, -0.73f, -0.43f + w), frame_point(o, -0.7f, -0.42f + w),  frame_point(o, -0.69f, -0.45f + w),
        frame_point(o, -0.64f, -0.455f + w), frame_point(o, -0.56f, -0.43f)};
    shapes::stroke_closed_polyline(tuft, 2 * u, creature_outline_colour);
    fill_polygon(tuft, HIDE);
  }
  stroke_frame_curve(o, -0.6f, -0.49f, -0.66f, -0.49f + w, -0.7f, -0.47f + w, 0.008f, HIDE_LIGHT);
  // The mouth is drawn only once the jaw has begun to open. Its upper edge stays at -0.3 while the
  // lower edge follows j. The jaw and head come afterwards and trim its borders.
  if (a > 0.05f) {
    const float mouth[18] = {0.36f, -0.3f,      0.5f,  -0.3f,      0.64f, -0.3f,      0.64f, -0.3f, 0.62f,
                             -0.22f + j, 0.52f, -0.2f + j, 0.52f, -0.2f + j, 0.4f,  -0.2f, 0.36f, -0.3f};
    fill_curve_shape(h, mouth, 3, MOUTH);
    ellipse(h, 0.5f, -0.24f + 0.6f * j, 0.06f, 0.02f + 0.2f * j, THROAT);
  }
  // Points carrying j swing down, while the last one at (0.32, -0.32) stays put and acts as the
  // hinge. The count of 3 passed with the array must equal its length divided by six.
  const float jaw[18] = {0.3f,  -0.24f + j, 0.44f, -0.17f + j, 0.58f, -0.2f + j, 0.58f, -0.2f + j, 0.62f,
                         -0.23f + j, 0.6f, -0.27f + j, 0.6f, -0.27f + j, 0.46f, -0.27f + j, 0.32f, -0.32f};
  fill_curve_shape(h, jaw, 3, JAW);
  // The outline closes with a straight edge at x = 0.2, which lies within BODY and disappears when
  // the body is filled.
  outlined_points(h, HEAD, HIDE);
  filled_points(h, FOREHEAD, HIDE_LIGHT);
  crease(h, {0.4f, -0.36f, 0.5f, -0.31f, 0.62f, -0.31f, 0.018f});
  stroke_frame_curve(h, 0.4f, -0.29f, 0.38f, -0.31f, 0.36f, -0.3f, 0.014f, creature_outline_colour);
  outlined_disc(h, 0.705f, -0.335f, 0.04f, 0.068f, HIDE_LIGHT);
  ellipse(h, 0.695f, -0.355f, 0.02f, 0.03f, HIDE_PALE);
  stroke_frame_curve(h, 0.716f, -0.375f, 0.722f, -0.365f, 0.718f, -0.352f, 0.011f, THROAT);
  stroke_frame_curve(h, 0.716f, -0.33f, 0.722f, -0.32f, 0.718f, -0.307f, 0.011f, THROAT);
  crease(h, {0.6f, -0.45f, 0.63f, -0.38f, 0.6f, -0.3f, 0.014f});
  ellipse(h, 0.52f, -0.42f, 0.022f, 0.022f, creature_outline_colour);
  // The glint is set off up and back by 0.3 of the eye's radius and is 0.35 of its size, so these
  // numbers need to change along with 0.022.
  ellipse(h, 0.52f - 0.0066f, -0.42f - 0.0066f, 0.0077f, 0.0077f, HIDE_PALE);
  crease(h, {0.45f, -0.47f, 0.52f, -0.495f, 0.6f, -0.46f, 0.022f});
  stroke_frame_curve(h, 0.48f, -0.4f, 0.53f, -0.385f, 0.57f, -0.405f, 0.01f, CREASE_DARK);
  fill_curve_shape(h, EAR_SHAPE, 3, EAR);
  stroke_frame_curve(h, 0.33f, -0.535f, 0.37f, -0.555f, 0.41f, -0.52f, 0.01f, HIDE_LIGHT);

  outlined_points(o, BODY, HIDE);
  filled_points(o, BELLY_SHAPE, BELLY);
  filled_points(o, BACK_LIGHT, HIDE_LIGHT);
  stroke_frame_curve(o, -0.4f, -0.6f, -0.1f, -0.645f, 0.12f, -0.615f, 0.014f, HIDE_PALE);
  ellipse(o, -0.3f, -0.42f, 0.045f, 0.0315f, JAW);
  ellipse(o, -0.1f, -0.36f, 0.03f, 0.021f, JAW);
  ellipse(o, 0.1f, -0.44f, 0.035f, 0.0245f, JAW);
  ellipse(o, -0.46f, -0.36f, 0.028f, 0.0196f, JAW);
  for (const BackCrease& c : BACK_CREASES) {
    const float t = 2 * (c.dx + 0.15f);
    // The top of the back is approximated by a parabola that peaks at -0.64 for dx = -0.15 and
    // flattens to -0.6 half a unit either side. For dx = 0.09, t is 0.48 and r about -0.631, so
    // the fold starts near -0.601.
    const float r = -0.6f - 0.04f * std::fmax(1 - t * t, 0.0f);
    crease(o, {c.dx - 0.02f, r + 0.03f, c.dx + 0.03f, r + 0.03f + 0.5f * c.dy, c.dx - 0.01f + c.lean, r + 0.02f + c.dy,
               0.022f});
  }
  for (const Crease& c : FLANK_CREASES) crease(o, c);
  for (const MudPatch& p : MUD_PATCHES) {
    std::vector<Point> blob(p.n);
    for (std::uint32_t i = 0; i < p.n; ++i) {
      const float t = base::TWO_PI * static_cast<float>(i) / static_cast<float>(p.n);
      // The sine's absolute value reaches zero lobes times per turn, which makes that many rounded
      // bumps, with the radius running from 0.65 to 1.0 of p.r. The square root broadens the bumps
      // and sharpens the notches between them.
      const float r = p.r * (0.65f + 0.35f * std::sqrt(std::fabs(std::sin(t * static_cast<float>(p.lobes) / 2))));
      blob[i] = frame_point(o, p.cx + std::cos(t) * r, p.cy + std::sin(t) * r);
    }
    // The notches make the outline concave, so it is filled outwards from the patch centre, from
    // which every edge point can be reached in a straight line.
    fill_polygon_about(blob, frame_point(o, p.cx, p.cy), MUD);
    stroke_frame_curve(o, p.crack[0], p.crack[1], p.crack[2], p.crack[3], p.crack[4], p.crack[5], 0.008f, MUD_CRACK);
  }
  draw_stout_leg(o, gait, m.walk_phase, 0.2f, -0.26f, 1, 0);
  draw_stout_leg(o, gait, m.walk_phase, -0.4f, -0.26f, -1, 0);
}

}  // namespace dm::client::wallow
