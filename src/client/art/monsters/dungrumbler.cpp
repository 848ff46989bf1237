/*
 * Draws a horned beetle pushing a ball of dung, with two flies above the ball, as flat shapes
 * painted back to front. One function turns swing, walk phase and clock into a pose, then paints
 * it. The body goes through a frame moved by the lunge and the bob, while the ball and flies use
 * the caller's frame, so they do not bob with the walk. The tables hold the parts that keep their
 * shape; those that bend in an attack are built in the function. Paint order is the only depth, so
 * moving a call changes what covers what.
 */
#include <array>
#include <cmath>
#include <vector>

#include "base/angles.hpp"
#include "client/art/geometry.hpp"
#include "client/art/monsters/wallow.hpp"
#include "client/art/monsters/wallow_parts.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client::wallow {
namespace {

using base::TWO_PI;
using shapes::Colour;
using shapes::Point;

constexpr Colour SHELL{0.16470589f, 0.21960784f, 0.23921569f, 1};
constexpr Colour SHELL_DEEP{0.07058824f, 0.08627451f, 0.101960786f, 1};
constexpr Colour SHELL_SHEEN{0.27058825f, 0.3764706f, 0.40784314f, 1};
constexpr Colour SHELL_GLINT{0.48235294f, 0.6392157f, 0.64705884f, 1};
constexpr Colour SHELL_RIM{0.21764708f, 0.29803923f, 0.32352942f, 1};
constexpr Colour ANTENNA_CLUB{0.41882354f, 0.38588235f, 0.33019608f, 1};
constexpr Colour BALL{0.40784314f, 0.29803923f, 0.19215687f, 1};
constexpr Colour BALL_DARK{0.31176472f, 0.227451f, 0.14901961f, 1};
constexpr Colour BALL_LIGHT{0.5176471f, 0.39215687f, 0.2784314f, 1};
constexpr Colour BALL_HIGHLIGHT{0.62352943f, 0.5058824f, 0.3647059f, 1};
constexpr Colour STRAW{0.59176475f, 0.47176474f, 0.33882353f, 1};
constexpr Colour FLY_WING{0.5529412f, 0.57254905f, 0.5058824f, 1};

// Three x, y points a leg, from the body down to y -0.02. Negative y is up, and 0 is the level the
// ball rests on.
const float FRONT_LEG[6] = {0.24f, -0.26f, 0.36f, -0.3f, 0.44f, -0.02f};
const float MIDDLE_LEG[6] = {0.02f, -0.24f, 0.02f, -0.32f, 0.08f, -0.02f};
const float HIND_LEG[6] = {-0.24f, -0.24f, -0.36f, -0.34f, -0.48f, -0.02f};

// Four groups of three points. A group begins on the point where the previous one ended, and the
// last returns to the first, (-0.5, -0.24), so a shared point must be moved in both places.
const float WING_CASE[24] = {-0.5f,  -0.24f, -0.6f,  -0.5f,  -0.36f, -0.62f, -0.36f, -0.62f,
                             -0.14f, -0.7f,  0.08f,  -0.6f,  0.08f,  -0.6f,  0.12f,  -0.42f,
                             0.08f,  -0.24f, 0.08f,  -0.24f, -0.2f,  -0.17f, -0.5f,  -0.24f};
const float UNDERSIDE[12] = {-0.48f, -0.26f, -0.2f, -0.2f, 0.07f, -0.27f, 0.07f, -0.27f, -0.2f, -0.27f, -0.48f, -0.32f};
const float GROOVES[4][6] = {{-0.464f, -0.348f, -0.2f, -0.6f, 0.06f, -0.524f},
                             {-0.422f, -0.334f, -0.2f, -0.53f, 0.06f, -0.482f},
                             {-0.38f, -0.32f, -0.2f, -0.46f, 0.06f, -0.44f},
                             {-0.338f, -0.306f, -0.2f, -0.39f, 0.06f, -0.398f}};
const float SHEEN[12] = {-0.42f, -0.5f, -0.24f, -0.66f, 0.0f, -0.6f, 0.0f, -0.6f, -0.22f, -0.6f, -0.4f, -0.44f};
const float NECK_SHIELD[18] = {0.02f, -0.58f, 0.22f, -0.68f, 0.36f, -0.5f,  0.36f, -0.5f, 0.4f,
                               -0.36f, 0.34f, -0.25f, 0.34f, -0.25f, 0.16f, -0.21f, 0.03f, -0.25f};
const float SHIELD_SHEEN[12] = {0.06f, -0.56f, 0.2f, -0.65f, 0.32f, -0.5f, 0.32f, -0.5f, 0.2f, -0.56f, 0.06f, -0.54f};

struct Ring {
  std::uint32_t n, lobes;
  float rx, ry, depth, dx, dy;
};
// Largest first, since later rings are painted on top. n is six times lobes (66 = 6 * 11), which
// gives a lump six sample points. The first ry, 0.25, equals the height of the ball's centre, so
// the ball touches y 0; change the two together.
const Ring BALL_RINGS[3] = {{66, 11, 0.25f, 0.25f, 0.05f, 0, 0},
                            {54, 9, 0.1875f, 0.175f, 0.08f, 0.05f, 0.06f},
                            {42, 7, 0.1125f, 0.1f, 0.1f, -0.07f, -0.08f}};
const Colour BALL_COLOURS[3] = {BALL, BALL_DARK, BALL_LIGHT};

void curve(const FacingFrame& f, const float (&c)[6], float w, const Colour& colour) {
  stroke_frame_curve(f, c[0], c[1], c[2], c[3], c[4], c[5], w, colour);
}

}  // namespace

void draw_dungrumbler(const FacingFrame& g, const CreatureMotion& m) {
  const bool moving = m.moving != 0;
  const float a = std::fmax(m.attack_swing, 0.0f);
  const float s = g.scale, u = wallow_line_unit(s);
  // The absolute sine peaks four times in one unit of phase, first at 0.125.
  const float bob = moving ? 0.012f * std::fabs(std::sin(2 * TWO_PI * m.walk_phase)) : 0.0f;
  // A positive swing pushes the body forward, by 0.08 at 1; a negative one draws it back, by 0.03
  // at -0.35.
  const float l = 0.08f * a - (0.03f / 0.35f) * std::fmax(-m.attack_swing, 0.0f);
  const FacingFrame o{g.x + l * g.facing * s, g.y - bob * s, g.facing, s};
  const float j = 0.08f * a;
  // The horn's tip goes from (0.6, -0.66) at rest to (0.7, -0.36) at a swing of 1.
  const float tx = 0.6f + 0.1f * a, ty = -0.66f + 0.3f * a;
  const Point c{0.9f + 0.04f * a, -0.25f};
  // The ball's turn follows the walk, not the clock: one unit of phase gives about 2.88 radians.
  const float rho = moving ? TWO_PI * m.walk_phase / 2.1816616f : 0.0f;
  const float k = 0.015f * std::sin(3.1f * m.clock);
  const auto gait = static_cast<std::int32_t>(moving);

  // Front and hind legs here share sign 1 with the middle leg of the last group, and the other
  // three get -1, so the legs work as two sets of three. These are painted first so that the shell
  // covers their tops.
  draw_jointed_leg(o, gait, m.walk_phase, FRONT_LEG, 1, 1);
  draw_jointed_leg(o, gait, m.walk_phase, MIDDLE_LEG, -1, 1);
  draw_jointed_leg(o, gait, m.walk_phase, HIND_LEG, 1, 1);
  outlined_points(o, WING_CASE, SHELL);
  filled_points(o, UNDERSIDE, SHELL_DEEP);
  for (const auto& groove : GROOVES) curve(o, groove, 0.008f, SHELL_DEEP);
  filled_points(o, SHEEN, SHELL_SHEEN);
  stroke_frame_curve(o, -0.32f, -0.59f, -0.18f, -0.66f, -0.04f, -0.62f, 0.016f, SHELL_GLINT);
  ellipse(o, -0.38f, -0.47f, 0.018f, 0.012f, SHELL_GLINT);
  stroke_frame_curve(o, -0.46f, -0.44f, -0.2f, -0.56f, 0.08f, -0.44f, 0.01f, creature_outline_colour);
  stroke_frame_curve(o, -0.5f, -0.26f, -0.2f, -0.2f, 0.08f, -0.26f, 0.012f, SHELL_RIM);
  fill_curve_shape(o, NECK_SHIELD, 3, SHELL);
  filled_points(o, SHIELD_SHEEN, SHELL_SHEEN);
  ellipse(o, 0.16f, -0.6f, 0.035f, 0.014f, SHELL_GLINT);
  stroke_frame_curve(o, 0.06f, -0.3f, 0.2f, -0.27f, 0.33f, -0.3f, 0.01f, SHELL_DEEP);
  // The rear points leave out j, so the head stays joined to the neck shield while its front dips.
  const float head[18] = {0.32f, -0.42f,     0.44f, -0.44f + j, 0.5f,  -0.34f + j, 0.5f,  -0.34f + j, 0.5f,
                          -0.24f + j, 0.42f, -0.22f + j, 0.42f, -0.22f + j, 0.34f, -0.24f, 0.32f, -0.42f};
  fill_curve_shape(o, head, 3, SHELL);
  const float head_sheen[12] = {0.36f, -0.4f, 0.43f, -0.42f + j, 0.47f, -0.36f + j,
                                0.47f, -0.36f + j, 0.42f, -0.37f + j, 0.36f, -0.4f};
  filled_points(o, head_sheen, SHELL_SHEEN);
  for (const float x0 : {0.428f, 0.453f, 0.478f}) {
    const std::array<Point, 3> tooth{frame_point(o, x0, -0.24f + j), frame_point(o, x0 + 0.024f, -0.24f + j),
                                     frame_point(o, x0 + 0.016f, -0.2f + j)};
    // The stroke comes first so that the fill hides its inner half.
    shapes::stroke_closed_polyline(tooth, u, creature_outline_colour);
    fill_polygon(tooth, SHELL_DEEP);
  }
  // The root moves with the head and the tip with tx, ty. At a swing of 1 the lunge brings the tip
  // to x 0.78, past the ball's edge near 0.72, and the ball, painted later, covers it.
  const float horn[18] = {0.42f,       -0.4f + j,   0.54f, -0.42f + j, tx - 0.02f,         ty + 0.04f,
                          tx - 0.02f,  ty + 0.04f,  tx,    ty - 0.01f, tx + 0.025f,        ty + 0.02f,
                          tx + 0.025f, ty + 0.02f,  0.62f + 0.05f * a, -0.44f + 0.12f * a, 0.5f, -0.3f + j};
  outlined_points(o, horn, SHELL);
  stroke_frame_curve(o, 0.48f, -0.38f + j, 0.58f + 0.05f * a, -0.48f + 0.12f * a, tx - 0.01f, ty + 0.05f, 0.012f,
                     SHELL_GLINT);
  stroke_frame_curve(o, 0.46f, -0.28f + j, 0.52f, -0.25f + j, 0.56f, -0.24f + j + k, 0.008f,
                     creature_outline_colour);
  // Takes the same j + k as the end of the feeler, so the club stays on it as it sways.
  outlined_disc(o, 0.575f, -0.24f + j + k, 0.022f, 0.014f, ANTENNA_CLUB);
  ellipse(o, 0.41f, -0.33f + j, 0.024f, 0.024f, creature_outline_colour);
  ellipse(o, 0.41f - 0.0072f, -0.33f + j - 0.0072f, 0.0084f, 0.0084f, SHELL_GLINT);

  for (std::size_t r = 0; r < 3; ++r) {
    const Ring& ring = BALL_RINGS[r];
    std::vector<Point> points(ring.n);
    for (std::uint32_t i = 0; i < ring.n; ++i) {
      const float t = TWO_PI * static_cast<float>(i) / static_cast<float>(ring.n);
      // f runs from 1 - depth in a notch to 1 on a lump, so the outer ring lies between 0.2375 and
      // 0.25. The absolute value keeps the root real and lets an odd number of lobes join up after
      // a full turn.
      const float f =
          (1 - ring.depth) + ring.depth * std::sqrt(std::fabs(std::sin((t + rho) * static_cast<float>(ring.lobes) / 2)));
      points[i] = frame_point(g, c.x + ring.dx + std::cos(t) * f * ring.rx, c.y + ring.dy + std::sin(t) * f * ring.ry);
    }
    if (r == 0) shapes::stroke_closed_polyline(points, 2 * u, creature_outline_colour);
    // The notches make the outline concave, so it is filled about the ring's own centre, which
    // sees the whole edge.
    fill_polygon_about(points, frame_point(g, c.x + ring.dx, c.y + ring.dy), BALL_COLOURS[r]);
  }
  ellipse(g, c.x - 0.1f, c.y - 0.12f, 0.04f, 0.025f, BALL_HIGHLIGHT);
  for (int i = 0; i < 7; ++i) {
    // Subtracting rho turns the straws the same way as the notches, which lie where t + rho is a
    // multiple of TWO_PI / lobes.
    const float t = TWO_PI * static_cast<float>(i) / 7 - rho + 0.3f;
    const Point p0{c.x + 0.155f * std::cos(t), c.y + 0.155f * std::sin(t)};
    // Lengths cycle through 0.06, 0.09 and 0.12; the longest straw ends about 0.248 from the
    // centre, within the ball's 0.25.
    const float len = 0.06f + 0.03f * static_cast<float>(i % 3);
    const Point p2{p0.x + len * std::cos(t + 0.9f), p0.y + len * std::sin(t + 0.9f)};
    stroke_frame_curve(g, p0.x, p0.y, (p0.x + p2.x) / 2, (p0.y + p2.y) / 2 - 0.005f, p2.x, p2.y, 0.009f, STRAW);
  }
  const float t2 = 3 * m.clock + 2.1f;
  // Height runs at twice the rate of the sideways motion, which traces a figure of eight. The
  // centres stay above the ball's top at -0.5.
  const Point flies[2] = {{c.x + 0.05f + 0.08f * std::cos(2 * m.clock), -0.5625f + 0.06f * std::sin(4 * m.clock)},
                          {c.x + 0.2f + 0.08f * std::cos(t2), -0.5625f + 0.06f * std::sin(2 * t2)}};
  for (const Point& f : flies) {
    ellipse(g, f.x - 0.012f, f.y - 0.012f, 0.016f, 0.009f, FLY_WING);
    ellipse(g, f.x + 0.012f, f.y - 0.012f, 0.016f, 0.009f, FLY_WING);
    ellipse(g, f.x, f.y, 0.012f, 0.009f, creature_outline_colour);
  }
  // The near legs, painted over the shell, with the signs of the first group reversed.
  draw_jointed_leg(o, gait, m.walk_phase, FRONT_LEG, -1, 0);
  draw_jointed_leg(o, gait, m.walk_phase, MIDDLE_LEG, 1, 0);
  draw_jointed_leg(o, gait, m.walk_phase, HIND_LEG, -1, 0);
}

}  // namespace dm::client::wallow
