/*
 * Draws a two-legged figure of stone blocks from tables of outlines that stand on y = 0 and rise
 * towards negative y. draw_hollow_warden turns position, facing, walk and attack into a main
 * frame, two leg frames and a head frame, and the helpers place the outlines in the frame they are
 * given, so movement never alters the tables. The legs come first, then the pelvis, the chest and
 * head from the front or the back, and the arms. Ribs, back plate and arm are stored for the left
 * side and mirrored for the right.
 */
#include "client/art/monsters/trials/hollow_warden.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/monsters/kit.hpp"
#include "client/art/monsters/trials/stone.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

// Translucent, so overlapping layers of it build up; the other colours here are opaque.
constexpr Colour GLOW{0.37f, 0.9f, 0.82f, 0.22f};
constexpr Colour DEEP_TEAL{0.11372549f, 0.41568628f, 0.38431373f, 1.0f};
constexpr Colour TEAL{0.23529412f, 0.70980394f, 0.6392157f, 1.0f};
constexpr Colour LIGHT_TEAL{0.49803922f, 0.9019608f, 0.83137256f, 1.0f};
constexpr Colour GLINT{0.85490197f, 1.0f, 0.972549f, 1.0f};
constexpr Colour CARVING{0.43529412f, 0.40392157f, 0.3529412f, 1.0f};
constexpr Colour NOSE_RIDGE{0.8235294f, 0.7882353f, 0.70980394f, 1.0f};

using Corners = std::array<Point, 7>;

// An outline with room for seven corners. Only the first count of them belong to the stone and the
// rest are zero, so loops must stop at count.
struct Block {
  Corners corners;
  std::size_t count;
};

// Flips the used corners across x = 0, the figure's middle line. They keep their order in the
// array and so run round the stone in the other direction.
Block mirrored(const Block& block) {
  Block out = block;
  for (std::size_t i = 0; i < out.count; ++i) out.corners[i].x = -out.corners[i].x;
  return out;
}

void draw_block(const StoneFrame& frame, const Block& block, float shade) {
  (void)draw_bevelled_stone(frame, block.corners, block.count, shade);
}

void ellipse(const StoneFrame& frame, Point c, float rx, float ry, const Colour& colour) {
  const Point p = frame_point(frame, c.x, c.y);
  shapes::fill_ellipse(p.x, p.y, rx * frame.scale, ry * frame.scale, colour);
}

// dx and dy are screen pixels, not frame units, so a shift meant in frame units has to be
// multiplied by the scale first.
StoneFrame moved(const StoneFrame& frame, float dx, float dy) { return {frame.x + dx, frame.y + dy, frame.scale}; }

// Transcribed once from the figure's design.
static const Block THIGH_LEFT{{{{-0.34f, -0.48f}, {-0.43f, -0.8f}, {-0.1f, -0.83f}, {-0.15f, -0.48f}}}, 4};
static const Block SHIN_LEFT{{{{-0.31f, -0.1f}, {-0.36f, -0.44f}, {-0.15f, -0.46f}, {-0.17f, -0.1f}}}, 4};
static const Block FOOT_LEFT{{{{-0.4f, 0.0f}, {-0.38f, -0.12f}, {-0.1f, -0.13f}, {-0.06f, 0.0f}}}, 4};
static const Block KNEE_LEFT{{{{-0.32999998f, -0.46f}, {-0.25f, -0.52f}, {-0.17f, -0.46f}, {-0.25f, -0.41f}}}, 4};
static const Block THIGH_RIGHT{{{{0.15f, -0.46f}, {0.1f, -0.8f}, {0.42f, -0.78f}, {0.34f, -0.46f}}}, 4};
static const Block SHIN_RIGHT{{{{0.15f, -0.09f}, {0.15f, -0.41f}, {0.36f, -0.42f}, {0.31f, -0.09f}}}, 4};
static const Block FOOT_RIGHT{{{{0.08f, 0.0f}, {0.1f, -0.11f}, {0.36f, -0.11f}, {0.4f, 0.0f}}}, 4};
static const Block KNEE_RIGHT{{{{0.17f, -0.44f}, {0.25f, -0.5f}, {0.32999998f, -0.44f}, {0.25f, -0.39f}}}, 4};
static const Block PELVIS{{{{-0.36f, -0.8f}, {-0.32f, -0.95f}, {0.32f, -0.95f}, {0.36f, -0.8f}, {0.12f, -0.7f}, {-0.12f, -0.7f}}},
                          6};
// The corner order matters to draw_front, whose facets pick corners by number: 0 is the top, 1 and
// 2 the right side, 3 the bottom, 4 and 5 the left side going up.
static const Block GEM{{{{0.0f, -1.29f}, {0.06f, -1.224f}, {0.06f, -1.136f}, {0.0f, -1.07f}, {-0.06f, -1.136f},
                         {-0.06f, -1.224f}}},
                       6};
// The inner ends stop at x = -0.1, clear of the gem's edge at -0.06, and neighbouring ribs stand
// 0.06 apart, so the glowing core shows through the slits.
static const std::array<Block, 3> RIBS_LEFT{
    Block{{{{-0.1f, -1.06f}, {-0.42f, -1.01f}, {-0.42f, -1.0899999f}, {-0.1f, -1.14f}}}, 4},
    Block{{{{-0.1f, -1.2f}, {-0.39f, -1.1500001f}, {-0.39f, -1.23f}, {-0.1f, -1.2800001f}}}, 4},
    Block{{{{-0.1f, -1.34f}, {-0.35999998f, -1.2900001f}, {-0.35999998f, -1.37f}, {-0.1f, -1.4200001f}}}, 4}};
static const Block CHEST_PLATE{{{{-0.46f, -1.42f}, {-0.4f, -1.58f}, {0.4f, -1.58f}, {0.46f, -1.42f}, {0.0f, -1.38f}}}, 5};
static const Block KEYSTONE{{{{-0.06f, -1.4f}, {-0.06f, -1.28f}, {0.0f, -1.24f}, {0.06f, -1.28f}, {0.06f, -1.4f}}}, 5};
static const Block WARDEN_HEAD{{{{0.0f, -1.5f},
                                 {-0.18f, -1.56f},
                                 {-0.21f, -1.76f},
                                 {-0.12f, -1.87f},
                                 {0.12f, -1.87f},
                                 {0.21f, -1.76f},
                                 {0.18f, -1.56f}}},
                               7};
static const Block WARDEN_BROW{{{{-0.2f, -1.74f}, {-0.18f, -1.8f}, {0.18f, -1.8f}, {0.2f, -1.74f}, {0.0f, -1.72f}}}, 5};
static const std::array<Point, 4> FACE_CRACK{{{0.1f, -1.86f}, {0.07f, -1.8f}, {0.12f, -1.74f}, {0.09f, -1.66f}}};
static const Block BACK_PLATE_LEFT{{{{-0.07f, -0.98f}, {-0.4f, -1.0f}, {-0.44f, -1.38f}, {-0.07f, -1.42f}}}, 4};
static const Block UPPER_ARM_LEFT{{{{-0.5f, -1.36f}, {-0.58f, -1.04f}, {-0.76f, -1.03f}, {-0.76f, -1.36f}}}, 4};
static const Block FOREARM_LEFT{{{{-0.56f, -1.0f}, {-0.6f, -0.66f}, {-0.76f, -0.65f}, {-0.78f, -0.99f}}}, 4};
static const Block FIST_LEFT{{{{-0.52f, -0.66f}, {-0.53f, -0.42f}, {-0.66f, -0.36f}, {-0.84f, -0.42f}, {-0.85f, -0.66f}}},
                             5};
static const Block SHOULDER_LEFT{{{{-0.22f, -1.56f}, {-0.3f, -1.74f}, {-0.56f, -1.76f}, {-0.8f, -1.6f}, {-0.82f, -1.38f},
                                   {-0.6f, -1.3f}, {-0.36f, -1.38f}}},
                                 7};

// Builds the chest from the inside out: core, veins, rays and gem first, then the stones that
// frame them. Chest parts use f and head parts use h, so the whole face follows the head when it
// shifts.
void draw_front(const StoneFrame& f, const StoneFrame& h, float U, float u) {
  ellipse(f, {0, -1.18f}, 0.42f, 0.34f, GLOW);
  ellipse(f, {0, -1.18f}, 0.3f, 0.24f, DEEP_TEAL);
  ellipse(f, {0, -1.2f}, 0.2f, 0.15f, TEAL);
  draw_glow_vein(f, -0.07f, -1.32f, -0.3f, -1.38f, 0.03f, 0.016f);
  draw_glow_vein(f, 0.07f, -1.32f, 0.3f, -1.38f, -0.03f, 0.016f);
  draw_glow_vein(f, -0.06f, -1.06f, -0.28f, -0.98f, -0.03f, 0.016f);
  draw_glow_vein(f, 0.06f, -1.06f, 0.28f, -0.98f, 0.03f, 0.016f);
  for (int k = 0; k < 8; ++k) {
    // Eight rays, 45 degrees apart. Their height is scaled by 0.75, the same flattening as the 0.2
    // by 0.15 core; the ray for k = 2 points straight down from y = -1.1125 to -1.0525.
    const float a = static_cast<float>(k) * base::PI / 4.0f;
    const float c = std::cos(a), s = std::sin(a);
    stroke_frame_capped(f, {0.09f * c, -1.18f + 0.75f * 0.09f * s}, {0.17f * c, -1.18f + 0.75f * 0.17f * s}, 0.012f * U,
                  LIGHT_TEAL);
  }
  std::array<Point, 6> gem;
  for (std::size_t i = 0; i < gem.size(); ++i) gem[i] = frame_point(f, GEM.corners[i].x, GEM.corners[i].y);
  shapes::stroke_closed_polyline(gem, u, creature_outline_colour);
  fill_polygon(gem, TEAL);
  // Both facets meet at the gem's middle, y = -1.18, half way between its top at -1.29 and its
  // bottom at -1.07. The rest of the gem keeps the plain fill.
  const std::array<Point, 4> left_facet{gem[0], gem[5], gem[4], frame_point(f, 0, -1.18f)};
  fill_polygon(left_facet, LIGHT_TEAL);
  const std::array<Point, 3> right_facet{gem[0], frame_point(f, 0, -1.18f), gem[1]};
  fill_polygon(right_facet, GLINT);
  for (const Block& rib : RIBS_LEFT) draw_block(f, rib, 0);
  for (const Block& rib : RIBS_LEFT) draw_block(f, mirrored(rib), 0.45f);
  draw_block(f, CHEST_PLATE, 0.1f);
  hatch_ellipse(f, -0.2f, -1.5f, 0.14f, 0.05f, 0.5f);
  // Must follow the gem and the chest plate, since it spans -1.4 to -1.24 and laps over both,
  // hiding the gem's top point.
  draw_block(f, KEYSTONE, 0.2f);
  const std::array<Point, 3> chevron{frame_point(f, -0.1f, -1.47f), frame_point(f, 0, -1.55f),
                                     frame_point(f, 0.1f, -1.47f)};
  shapes::stroke_polyline(chevron, 0.7f * u, CARVING);
  const Point dot = frame_point(f, 0, -1.5f);
  shapes::fill_circle(dot.x, dot.y, 0.012f * U, CARVING);
  draw_block(h, WARDEN_HEAD, 0);
  draw_block(h, WARDEN_BROW, 0.1f);
  // The circles shrink from glow to socket to iris, each painted over the middle of the last.
  // Their radii are multiples of the socket's 0.032, the glow being 1.8 times as large, so an eye
  // is resized by scaling them together.
  for (const float ex : {-0.08f, 0.08f}) {
    const Point e = frame_point(h, ex, -1.69f);
    shapes::fill_circle(e.x, e.y, 0.057600003f * U, GLOW);
    shapes::fill_circle(e.x, e.y, 0.032f * U, creature_outline_colour);
    shapes::fill_circle(e.x, e.y, 0.01984f * U, TEAL);
    shapes::fill_circle(e.x - 0.0048f * U, e.y - 0.0048f * U, 0.0096f * U, GLINT);
  }
  stroke_frame_capped(h, {0, -1.73f}, {0, -1.63f}, 0.025f * U, NOSE_RIDGE);
  stroke_frame_capped(h, {0.005f, -1.72f}, {0.012f, -1.63f}, 0.3f * u, CARVING);
  stroke_frame_capped(h, {-0.06f, -1.58f}, {0.06f, -1.58f}, 0.6f * u, creature_outline_colour);
  stroke_seam(h, FACE_CRACK, 4);
}

void draw_back(const StoneFrame& f, const StoneFrame& h, float U) {
  stroke_frame_capped(f, {0, -1.0f}, {0, -1.4f}, 0.08f * U, GLOW);
  draw_block(f, BACK_PLATE_LEFT, 0.3f);
  draw_block(f, mirrored(BACK_PLATE_LEFT), 0.65f);
  hatch_ellipse(f, -0.3f, -1.25f, 0.12f, 0.1f, 0.6f);
  // Paints the glowing strip again over the plates and the hatching. The plates end at x = -0.07
  // and 0.07, so a stroke 0.09 wide fits in the gap between them.
  stroke_frame_capped(f, {0, -1.02f}, {0, -1.38f}, 0.09f * U, GLOW);
  stroke_frame_capped(f, {0, -1.02f}, {0, -1.38f}, 0.035f * U, LIGHT_TEAL);
  draw_stone_peg(f, 0, -1.12f, 0);
  draw_stone_peg(f, 0, -1.3f, 0);
  draw_block(f, CHEST_PLATE, 0.35f);
  draw_stone_peg(f, 0.22f, -1.48f, 0.3f);
  // The fourth point only fills up the array; the count of 3 keeps it out of the seam.
  stroke_seam(f, {{{-0.3f, -1.02f}, {-0.24f, -1.12f}, {-0.28f, -1.22f}, {}}}, 3);
  draw_block(h, WARDEN_HEAD, 0.4f);
  hatch_ellipse(h, -0.1f, -1.72f, 0.1f, 0.06f, 0.5f);
  stroke_seam(h, FACE_CRACK, 4);
}

// mirror is -1 for the left arm, which is drawn as stored, and 1 for the right, where m and flip
// negate x: -0.6 becomes 0.6. The shade follows the side of the screen, so it is the same in front
// and back view.
void draw_arm(const StoneFrame& f, float mirror, float u) {
  const float shade = mirror < 0 ? 0.0f : 0.45f;
  const auto m = [&](Point p) { return Point{-mirror * p.x, p.y}; };
  const auto flip = [&](const Block& block) { return mirror < 0 ? block : mirrored(block); };
  // The veins bridge the joints and have to come before the stones, which cover their ends. The
  // second runs from -0.98 to -1.05, across the gap between the upper arm, ending near -1.04, and
  // the forearm, starting near -1.0.
  draw_glow_vein(f, m({-0.6f, 0}).x, -1.32f, m({-0.62f, 0}).x, -1.4f, 0, 0.03f);
  draw_glow_vein(f, m({-0.66f, 0}).x, -0.98f, m({-0.67f, 0}).x, -1.05f, 0, 0.026f);
  draw_glow_vein(f, m({-0.68f, 0}).x, -0.62f, m({-0.69f, 0}).x, -0.68f, 0, 0.024f);
  draw_block(f, flip(UPPER_ARM_LEFT), shade);
  draw_block(f, flip(FOREARM_LEFT), shade);
  draw_block(f, flip(FIST_LEFT), shade);
  stroke_frame_capped(f, m({-0.61f, -0.58f}), m({-0.62f, -0.42f}), 0.5f * u, creature_outline_colour);
  stroke_frame_capped(f, m({-0.685f, -0.58f}), m({-0.695f, -0.42f}), 0.5f * u, creature_outline_colour);
  stroke_frame_capped(f, m({-0.76f, -0.58f}), m({-0.77f, -0.42f}), 0.5f * u, creature_outline_colour);
  // Comes last because it reaches down to -1.3 and has to cover the top of the upper arm at -1.36.
  draw_block(f, flip(SHOULDER_LEFT), shade);
}

}  // namespace

void draw_hollow_warden(const CreatureBodyInput& input) {
  const CreatureMotion& motion = input.motion;
  const float size = input.size;
  // The lunge starts only once the swing passes 0.55 and is complete at 1: a swing of 0.775 gives
  // t = 0.5, which moves the body 0.07 of its size along the facing.
  const float t = std::clamp((motion.attack_swing - 0.55f) / 0.45f, 0.0f, 1.0f);
  const float cf = std::cos(input.facing), sf = std::sin(input.facing);
  const float wave = std::sin(base::TWO_PI * motion.walk_phase);
  const bool moving = motion.moving == 1;
  // The absolute value makes the body rise twice per walk cycle, once for each step; negative y is
  // up.
  const float bob = moving ? -0.05f * size * std::abs(wave) : 0.0f;
  // The ground line lies 0.42 of the size below the input position. The shadow is centred on this
  // point too, so it moves with both lunge and bob.
  const Point o{input.x + cf * 0.14f * size * t, input.y + 0.42f * size + sf * 0.14f * size * t + bob};
  // The head reaches y = -1.87, so the figure stands about 1.12 times size tall.
  const float U = 0.6f * size;
  const float u = stone_line_unit(U);
  const StoneFrame f{o.x, o.y, U};
  // The legs lift in turn, by up to 0.1 * U: the right one in the first half of the cycle, while
  // wave is positive, the left one in the second. The max keeps the resting foot from sinking.
  const StoneFrame left_leg =
      moved(f, 0, moving ? -0.1f * U * std::max(std::sin(-base::TWO_PI * motion.walk_phase), 0.0f) : 0.0f);
  const StoneFrame right_leg = moved(f, 0, moving ? -0.1f * U * std::max(wave, 0.0f) : 0.0f);
  // Facing turns nothing but shifts the head sideways, by at most 0.06 * U.
  const StoneFrame h = moved(f, 0.06f * U * cf, 0);
  // Looking sideways or only slightly up still shows the front: a sine of -0.2 does, -0.4 gives
  // the back.
  const bool back_view = sf < -0.3f;

  shapes::fill_ellipse(o.x, o.y, 0.75f * U, 0.13f * U, creature_shadow);

  draw_glow_vein(left_leg, -0.24f, -0.44f, -0.25f, -0.5f, 0.02f, 0.025f);
  draw_block(left_leg, THIGH_LEFT, 0);
  hatch_ellipse(left_leg, -0.28f, -0.68f, 0.08f, 0.09f, 0.4f);
  const Point tip{-0.2f, -0.60999995f};
  stroke_frame_capped(left_leg, {-0.2f, -0.53999996f}, tip, 0.5f * u, CARVING);
  stroke_frame_capped(left_leg, {-0.22500001f, -0.58f}, tip, 0.5f * u, CARVING);
  stroke_frame_capped(left_leg, {-0.175f, -0.58f}, tip, 0.5f * u, CARVING);
  stroke_frame_capped(left_leg, {-0.23f, -0.53999996f}, {-0.17f, -0.53999996f}, 0.5f * u, CARVING);
  draw_block(left_leg, SHIN_LEFT, 0);
  draw_block(left_leg, FOOT_LEFT, 0);
  // The knee goes on last, to hide the joint between thigh and shin.
  draw_block(left_leg, KNEE_LEFT, 0.2f);

  draw_glow_vein(right_leg, 0.24f, -0.42f, 0.25f, -0.48f, -0.02f, 0.025f);
  draw_block(right_leg, THIGH_RIGHT, 0.5f);
  draw_block(right_leg, SHIN_RIGHT, 0.5f);
  draw_block(right_leg, FOOT_RIGHT, 0.5f);
  draw_block(right_leg, KNEE_RIGHT, 0.2f);

  // Stays in the main frame and covers the inner tops of the thighs. At full lift the left thigh's
  // top moves from -0.83 to -0.93, still below the pelvis's upper edge at -0.95.
  draw_block(f, PELVIS, 0.1f);
  draw_stone_peg(f, 0, -0.84f, 0);

  if (back_view) {
    draw_back(f, h, U);
  } else {
    draw_front(f, h, U, u);
  }

  draw_arm(f, -1.0f, u);
  draw_arm(f, 1.0f, u);

  // These marks sit on the left upper arm and shoulder, so they have to wait until the arms are
  // drawn.
  hatch_ellipse(f, -0.66f, -1.2f, 0.06f, 0.1f, 0.3f);
  hatch_ellipse(f, -0.5f, -1.6f, 0.12f, 0.06f, 0.6f);
  draw_stone_peg(f, -0.3f, -1.5f, 0.9f);
}

}  // namespace dm::client
