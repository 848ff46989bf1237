/*
 * Draws the parts of a stone creature in the units of a StoneFrame, with x = 0 on the middle line
 * and more negative y higher up. The arms start at cairn_arm_joints, which turns the fall and walk
 * of a CreatureMotion into eight positions; draw_cairn_arms then strings either glow veins or oval
 * stones along them. The pebbles are a separate layer, picked by one bit. Nothing is kept between
 * calls, and the order of strokes and fills decides what covers what.
 */
#include "client/art/monsters/trials/cairn_pieces.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/monsters/trials/stone.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

struct Pebble {
  float x;
  float y;
  std::uint8_t kind;
};

// Each kind holds one even and one odd slot, so draw_glowing_pebbles, which sizes by slot number,
// gives it one pebble of radius 0.035 and one of 0.047. Reordering the rows changes the sizes.
static const std::array<Pebble, 4> PEBBLES{{{-0.58f, -1.32f, 1}, {0.62f, -1.55f, 1}, {0.74f, -1.05f, 0}, {-0.46f, -1.62f, 0}}};
static const std::array<float, 7> STONE_PHASE{1.0f, 0.93f, 0.98f, 0.9f, 1.0f, 0.95f, 0.88f};

struct ArmJoint {
  float rx;
  float ry;
  std::uint32_t index;
  std::uint8_t mark;
};
// Runs from the top of the arm to the hand, in step with the joints, and serves both arms through
// k % 4. The hand is about twice as wide as the others and alone gets the cut face.
static const std::array<ArmJoint, 4> ARM_JOINTS{{{0.085f, 0.07225f, 3, 0},
                                                 {0.08f, 0.068f, 4, 0},
                                                 {0.075f, 0.06375f, 5, 0},
                                                 {0.16f, 0.08f, 7, 1}}};

constexpr Colour PEBBLE_GLOW{0.37f, 0.9f, 0.82f, 0.22f};
constexpr std::array<Colour, 2> PEBBLE_BODY{Colour{0.7137255f, 0.6745098f, 0.5921569f, 1.0f},
                                            Colour{0.42352942f, 0.4f, 0.37254903f, 1.0f}};
constexpr std::array<Colour, 2> PEBBLE_FACET{Colour{0.8235294f, 0.7882353f, 0.70980394f, 1.0f},
                                             Colour{0.5803922f, 0.5529412f, 0.5176471f, 1.0f}};

struct StoneColours {
  Colour shade;
  Colour body;
  Colour light;
};
// Picked by index % 2, so the arm indices 3, 4, 5 and 7 come out light, dark, light and light.
constexpr std::array<StoneColours, 2> STONE_COLOURS{
    StoneColours{{0.21960784f, 0.20392157f, 0.18431373f, 1.0f},
                 {0.42352942f, 0.4f, 0.37254903f, 1.0f},
                 {0.5803922f, 0.5529412f, 0.5176471f, 1.0f}},
    StoneColours{{0.43529412f, 0.40392157f, 0.3529412f, 1.0f},
                 {0.7137255f, 0.6745098f, 0.5921569f, 1.0f},
                 {0.8235294f, 0.7882353f, 0.70980394f, 1.0f}}};
constexpr Colour CUT_FACE{0.8235294f, 0.7882353f, 0.70980394f, 1.0f};
constexpr Colour CUT_EDGE{0.92156863f, 0.89411765f, 0.827451f, 1.0f};
constexpr Colour CUT_NOTCH{0.26274508f, 0.24313726f, 0.20588236f, 1.0f};
constexpr Colour BAND_OUTER{0.96862745f, 0.95686275f, 0.9254902f, 1.0f};
constexpr Colour BAND_INNER{0.8235294f, 0.7882353f, 0.70980394f, 1.0f};

}  // namespace

void draw_glowing_pebbles(const StoneFrame& frame, std::uint8_t side) {
  const std::uint8_t kind = side & 1u;
  const float u = stone_line_unit(frame.scale);
  for (std::size_t j = 0; j < PEBBLES.size(); ++j) {
    const Pebble& p = PEBBLES[j];
    if (p.kind != kind) continue;
    const float r = 0.035f + 0.012f * static_cast<float>(j % 2);
    const Point c = frame_point(frame, p.x, p.y);
    shapes::fill_circle(c.x, c.y, 1.5f * r * frame.scale, PEBBLE_GLOW);
    const std::vector<Point> corners{frame_point(frame, p.x - r, p.y), frame_point(frame, p.x - 0.3f * r, p.y - r),
                                     frame_point(frame, p.x + r, p.y - 0.4f * r),
                                     frame_point(frame, p.x + 0.6f * r, p.y + 0.8f * r)};
    // The outline goes under the fill, which covers whatever part of the line lies inside the
    // pebble.
    shapes::stroke_closed_polyline(corners, u, creature_outline_colour);
    fill_polygon(corners, PEBBLE_BODY[kind]);
    // The first three corners alone form a triangle, which lights the upper part of the pebble.
    fill_polygon(std::span<const Point>(corners.data(), 3), PEBBLE_FACET[kind]);
  }
}

std::array<Point, 8> cairn_arm_joints(const CreatureMotion& motion, std::uint8_t vein) {
  // Limits the fall, so a value outside 0..1 can neither raise the arms nor sink them past their
  // resting height.
  const float r = std::clamp(motion.fall, 0.0f, 1.0f);
  const float g = motion.moving == 1 ? 0.04f * std::sin(base::TWO_PI * motion.walk_phase) : 0.0f;
  const float f = 1.0f + 0.5f * r;
  const float hand_y = vein != 0 ? 0.22f * r - 0.33f : 0.22f * r - 0.28f;
  // The four slopes meet at the end of the slump: with r = 1 the stones all reach y = -0.06 and
  // lie in a row, while f = 1.5 spreads the hand from x = 0.6 to 0.9. With veins the hand stops at
  // -0.11.
  const std::array<float, 4> ys{0.89f * r - 0.95f, 0.66f * r - 0.72f, 0.43f * r - 0.49f, hand_y};
  const std::array<float, 4> xs{0.5f, 0.6f, 0.64f, 0.6f};
  std::array<Point, 8> out;
  for (std::size_t i = 0; i < 4; ++i) {
    // The swing grows down the arm. A quarter into the walk cycle g is 0.04, so the hand moves out
    // by 4 * 0.04, from 0.6 to 0.76, on both sides at once; the second half of the cycle draws
    // both arms in.
    const float swing = static_cast<float>(i + 1) * g;
    out[i] = {(-xs[i] - swing) * f, ys[i]};
    out[4 + i] = {(xs[i] + swing) * f, ys[i]};
  }
  return out;
}

void draw_cairn_arms(const StoneFrame& frame, std::uint8_t vein, const CreatureMotion& motion) {
  const std::array<Point, 8> joints = cairn_arm_joints(motion, vein);
  if (vein != 0) {
    for (int side = 0; side < 2; ++side) {
      const float mirror = side == 0 ? -1.0f : 1.0f;
      // Starts at the shoulder, then each vein begins where the last one ended, so the chain has
      // no gaps.
      Point from{0.3f * mirror, -1.02f};
      for (std::size_t i = 0; i < 4; ++i) {
        const Point to = joints[4 * static_cast<std::size_t>(side) + i];
        draw_glow_vein(frame, from.x, from.y, to.x, to.y, i < 3 ? 0.02f * mirror : 0.0f, 0.013f);
        from = to;
      }
    }
    return;
  }
  // Goes from shoulder to hand on each side, so a lower stone lies over the one above it where
  // they touch.
  for (std::size_t k = 0; k < 8; ++k) {
    const ArmJoint& joint = ARM_JOINTS[k % 4];
    draw_cairn_stone(frame, joints[k].x, joints[k].y, joint.rx, joint.ry, joint.index, joint.mark);
  }
}

void draw_cairn_stone(const StoneFrame& frame, float x, float y, float rx, float ry, std::uint32_t index,
                      std::uint8_t mark) {
  const float s = frame.scale;
  const float u = stone_line_unit(s);
  // Shifts the wobble by index: the same index gives the same outline on every call, so stones
  // don't flicker. Index 3, for example, gives 3 + 7 * 0.9 = 9.3.
  const float q = static_cast<float>(index) + 7.0f * STONE_PHASE[index % 7];
  const StoneColours& colours = STONE_COLOURS[index % 2];
  const Point c = frame_point(frame, x, y);
  std::vector<Point> outline(28);
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const float a = base::TWO_PI * static_cast<float>(i) / 28.0f;
    // The two waves add up to at most 0.075, so the radius stays between 0.925 and 1.075 times rx
    // and ry.
    const float w = 1.0f + 0.045f * std::sin(3.0f * a + q) + 0.03f * std::sin(5.0f * a + 2.0f * q);
    float px = x + std::cos(a) * rx * w;
    // Flattens the right side at the x where the cut face is drawn further down; the two 0.62
    // factors must stay equal or the face leaves the edge.
    if (mark == 1) px = std::min(px, x + 0.62f * rx);
    outline[i] = frame_point(frame, px, y + std::sin(a) * ry * w);
  }
  shapes::stroke_closed_polyline(outline, 2.0f * u, creature_outline_colour);
  fill_polygon(outline, colours.body);

  const auto side_fill = [&](bool shade_side, const Point& extra, const Colour& colour) {
    std::vector<Point> side;
    for (const Point& p : outline) {
      // e is the distance in pixels from the centre towards the upper left, hence the thresholds
      // times s. For ry = 0.08 the shade takes points below -0.016 * s and the light those above
      // 0.028 * s, which leaves body colour between them.
      const float e = -0.70710677f * (p.x - c.x) - 0.70710677f * (p.y - c.y);
      if (shade_side ? e < -0.2f * ry * s : e > 0.35f * ry * s) side.push_back(p);
    }
    // Two rim points and the extra inner corner make a triangle, the smallest shape that can be
    // filled.
    if (side.size() < 2) return;
    side.push_back(extra);
    fill_polygon(side, colour);
  };
  side_fill(true, {c.x, c.y + 0.2f * ry * s}, colours.shade);
  side_fill(false, {c.x - 0.15f * rx * s, c.y - 0.25f * ry * s}, colours.light);

  if (mark == 0) {
    for (const Point pit : {Point{x - 0.3f * rx, y + 0.2f * ry}, Point{x + 0.25f * rx, y + 0.35f * ry},
                            Point{x + 0.45f * rx, y - 0.1f * ry}}) {
      const Point p = frame_point(frame, pit.x, pit.y);
      shapes::fill_circle(p.x, p.y, 0.012f * s, colours.shade);
    }
  } else if (mark == 1) {
    const float x1 = x + 0.62f * rx, x2 = x1 - 0.16f * rx, h = 0.8f * ry;
    const std::vector<Point> face{frame_point(frame, x1, y - h), frame_point(frame, x1, y + h),
                                  frame_point(frame, x2, y + 0.9f * h), frame_point(frame, x2, y - 0.9f * h)};
    fill_polygon(face, CUT_FACE);
    draw_capped_line(face[0].x, face[0].y, face[1].x, face[1].y, 0.012f * s, CUT_EDGE);
    for (const float k : {-0.6f, 0.0f, 0.6f}) {
      const Point n = frame_point(frame, x1 - 0.02f, y + k * h);
      shapes::fill_ellipse(n.x, n.y, 0.012f * s, 0.022f * s, CUT_NOTCH);
    }
  } else {
    std::vector<Point> band(11);
    shapes::bezier_points_into(band, frame_point(frame, x - 0.8f * rx, y + 0.3f * ry),
                               frame_point(frame, x, y - 0.25f * ry), frame_point(frame, x + 0.8f * rx, y + 0.1f * ry));
    shapes::stroke_polyline(band, 0.035f * s, BAND_OUTER);
    shapes::stroke_polyline(band, 0.012f * s, BAND_INNER);
  }
}

}  // namespace dm::client
