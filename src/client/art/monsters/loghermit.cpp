/*
 * Draws a creature living in a hollow log, as flat layers painted from back to front.
 * draw_loghermit derives a bob, a forward reach and a mouth opening from the motion, then paints
 * one leg trio, the log with its growths, the log's open end, the hermit leaning out of it, and
 * the other trio. Everything but the legs is placed through the bobbing frame o. The hermit's
 * parts hang on bx and hx, so they slide with the reach while the log stays still. The order of
 * the calls is the depth order, so moving one changes what covers what.
 */
#include <array>
#include <cmath>
#include <vector>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/monsters/wallow.hpp"
#include "client/art/monsters/wallow_parts.hpp"
#include "shapes/per_thread.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client::wallow {
namespace {

using base::TWO_PI;
using shapes::Colour;
using shapes::Point;

constexpr Colour BARK{0.36078432f, 0.29411766f, 0.2f, 1};
constexpr Colour BARK_DARK{0.2f, 0.15686275f, 0.105882354f, 1};
constexpr Colour BARK_LIGHT{0.47843137f, 0.39607844f, 0.2784314f, 1};
constexpr Colour GRAIN_LIGHT{0.5921569f, 0.5019608f, 0.37254903f, 1};
constexpr Colour MOSS_LIGHT{0.42745098f, 0.57254905f, 0.27058825f, 1};
constexpr Colour KNOT_INNER{0.3392157f, 0.25490198f, 0.15490197f, 1};
constexpr Colour FUNGUS_1{0.6901961f, 0.41568628f, 0.17254902f, 1};
constexpr Colour FUNGUS_2{0.8156863f, 0.54901963f, 0.28235295f, 1};
constexpr Colour FUNGUS_RIM{0.91764706f, 0.6901961f, 0.4392157f, 1};
constexpr Colour CUT_WOOD{0.8117647f, 0.654902f, 0.45882353f, 1};
constexpr Colour LEAF{0.2901961f, 0.39215687f, 0.15294118f, 1};
constexpr Colour LEAF_VEIN{0.16470589f, 0.23137255f, 0.105882354f, 1};
constexpr Colour HANDLE{0.6117647f, 0.5019608f, 0.34509805f, 1};
constexpr Colour BLADE{0.6039216f, 0.58431375f, 0.54901963f, 1};
constexpr Colour BLADE_LIGHT{0.7294118f, 0.70980394f, 0.67058825f, 1};
constexpr Colour HANDLE_END{0.3529412f, 0.27450982f, 0.1882353f, 1};
constexpr Colour END_RING{0.7058824f, 0.54509807f, 0.34509805f, 1};
constexpr Colour HOLLOW{0.14509805f, 0.11960785f, 0.08235294f, 1};
constexpr Colour END_CRACK{0.47843137f, 0.3529412f, 0.20392157f, 1};
constexpr Colour HERMIT{0.8509804f, 0.8039216f, 0.7137255f, 1};
constexpr Colour HERMIT_LIGHT{0.92156863f, 0.8862745f, 0.8117647f, 1};
constexpr Colour HERMIT_GLINT{0.98039216f, 0.9607843f, 0.91764706f, 1};
constexpr Colour HERMIT_STRIPE{0.56078434f, 0.49803922f, 0.41568628f, 1};
constexpr Colour HAIR{0.6039216f, 0.41568628f, 0.20392157f, 1};
constexpr Colour HAIR_LIGHT{0.8627451f, 0.69803923f, 0.47843137f, 1};
constexpr Colour BROW_AND_LIP{0.36078432f, 0.22745098f, 0.101960786f, 1};

// Six floats make a quadratic segment: start, control, end. Negative y is up. Each segment has to
// start where the one before ended, because curve_shape_points_into skips the first sample of
// later segments; here the fourth ends back at (-0.52, -0.12), closing the log.
const float LOG[24] = {-0.52f, -0.12f, -0.6f, -0.33f, -0.52f, -0.54f, -0.52f, -0.54f, -0.1f, -0.565f, 0.3f, -0.54f,
                       0.3f,   -0.54f, 0.32f, -0.33f, 0.3f,   -0.12f, 0.3f,   -0.12f, -0.1f, -0.1f,   -0.52f, -0.12f};
const float UNDERSIDE[18] = {-0.48f, -0.13f, -0.1f, -0.108f, 0.28f, -0.13f, 0.28f, -0.13f, 0.28f,
                             -0.2f,  -0.1f,  -0.18f, -0.1f, -0.18f, -0.48f, -0.2f, -0.48f, -0.13f};
const float TOP_LIGHT[12] = {-0.49f, -0.49f, -0.1f, -0.555f, 0.27f, -0.5f, 0.27f, -0.5f, -0.1f, -0.48f, -0.49f, -0.46f};
const float FUNGUS_1_SHAPE[18] = {-0.43f,  -0.24f,   -0.402f, -0.275f, -0.346f, -0.2715f, -0.346f, -0.2715f, -0.29f,
                                  -0.261f, -0.29f,   -0.24f,  -0.29f,  -0.24f,  -0.36f,   -0.2316f, -0.43f, -0.24f};
const float FUNGUS_2_SHAPE[18] = {-0.385f,   -0.3f,   -0.363f, -0.3275f, -0.319f, -0.32475f, -0.319f, -0.32475f, -0.275f,
                                  -0.3165f,  -0.275f, -0.3f,   -0.275f,  -0.3f,   -0.33f,    -0.2934f, -0.385f,   -0.3f};
const float LEAF_1[12] = {0.07f, -0.672f, 0.09f, -0.71f, 0.14f, -0.688f, 0.14f, -0.688f, 0.11f, -0.65f, 0.07f, -0.672f};
const float LEAF_2[12] = {0.04f, -0.71f, 0.06f, -0.73f, 0.11f, -0.69f, 0.11f, -0.69f, 0.08f, -0.67f, 0.04f, -0.71f};

struct ShapeOutline {
  std::vector<Point> points;
};

// Does the work of fill_curve_shape with a border width chosen by the caller, in screen units. The
// segment count comes from the table's own length, so the length check in curve_shape_points_into
// holds for any table.
void closed_shape(const FacingFrame& f, std::span<const float> table, float width, const Colour& fill) {
  std::vector<Point>& points = shapes::PerThread<ShapeOutline>::get().points;
  curve_shape_points_into(f, table, table.size() / 6, points);
  shapes::stroke_closed_polyline(points, width, creature_outline_colour);
  fill_polygon_about(points, corner_mean(points), fill);
}

// w is in design units, and the border adds one line unit on either side. At scale 48 the unit is
// 1, so w = 0.04 gives a fill 1.92 wide over an outline 3.92 wide.
void capped(const FacingFrame& f, float x0, float y0, float x1, float y1, float w, const Colour& fill) {
  const float u = wallow_line_unit(f.scale);
  const Point a = frame_point(f, x0, y0), b = frame_point(f, x1, y1);
  draw_capped_line(a.x, a.y, b.x, b.y, w * f.scale + 2 * u, creature_outline_colour);
  draw_capped_line(a.x, a.y, b.x, b.y, w * f.scale, fill);
}

// The corners have to be listed in order around the shape, since they are joined in sequence and
// the last back to the first.
void quad(const FacingFrame& f, const std::array<Point, 4>& design, float width, const Colour& fill) {
  std::array<Point, 4> points;
  for (std::size_t i = 0; i < 4; ++i) points[i] = frame_point(f, design[i].x, design[i].y);
  shapes::stroke_closed_polyline(points, width, creature_outline_colour);
  fill_polygon(points, fill);
}

void moss_blob(const FacingFrame& f, std::uint32_t n, float lobes, float cx, float cy, float rx, float ry,
               const Colour& colour) {
  std::vector<Point> points(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    const float t = TWO_PI * static_cast<float>(i) / static_cast<float>(n);
    // The radius factor runs from 0.55 in the notches to 1 at the lobe tips, and the square root
    // makes round lobes with sharp notches. Both calls use six points a lobe (54 / 9 and 36 / 6),
    // so a sample lands on each notch and each tip: with 9 lobes i = 0 gives 0.55 and i = 3 gives
    // 1.
    const float k = 0.55f + 0.45f * std::sqrt(std::fabs(std::sin(t * lobes / 2)));
    points[i] = frame_point(f, cx + std::cos(t) * k * rx, cy + std::sin(t) * k * ry);
  }
  fill_polygon_about(points, frame_point(f, cx, cy), colour);
}

}  // namespace

std::vector<std::pair<float, float>> bark_grain_strokes(std::size_t row) {
  std::vector<std::pair<float, float>> out;
  // Rows start at -0.48, -0.39 or -0.3 in turn, so the gaps do not line up between neighbours.
  float x = -0.48f + 0.09f * static_cast<float>(row % 3);
  // Stopping at 0.22 while strokes are clipped at 0.26 keeps even the last one about 0.04 long,
  // enough for the caller to trim 0.01 off both ends of the light line.
  while (x < 0.22000001f) {
    // The sine varies the length between 0.14 and 0.19 but gives the same result on every call, so
    // the grain does not flicker between frames. In row 0 the first stroke runs from -0.48 to
    // about -0.296 and the next starts near -0.256.
    const float e = std::fmin(x + 0.14f + 0.05f * std::fabs(std::sin(37 * x)), 0.26000002f);
    out.emplace_back(x, e);
    x = e + 0.04f;
  }
  return out;
}

void draw_loghermit(const FacingFrame& g, const CreatureMotion& m) {
  const bool moving = m.moving != 0;
  const float a = std::fmax(m.attack_swing, 0.0f);
  const float s = g.scale, u = wallow_line_unit(s);
  // The absolute sine peaks four times per unit of walk_phase, first at 0.125, and the bob is 0 at
  // whole phases.
  const float bob = moving ? 0.012f * std::fabs(std::sin(2 * TWO_PI * m.walk_phase)) : 0.0f;
  // Subtracting lifts the body, since y grows downward. The legs are drawn with g instead, so the
  // bob does not lift them.
  const FacingFrame o{g.x, g.y - bob * s, g.facing, s};
  // A swing of 1 reaches 0.07 forward, and a swing of -0.35 draws back 0.03. The fmax calls keep
  // the two directions apart and turn a swing that is not a number into no reach.
  const float reach = 0.07f * a - (0.03f / 0.35f) * std::fmax(-m.attack_swing, 0.0f);
  // The body follows at 0.6 of the head's reach, so the hermit stretches as it strikes: at a swing
  // of 1 bx is 0.392 and hx 0.52.
  const float bx = 0.35000002f + 0.6f * reach, hx = 0.45000002f + reach;
  const float p = 0.025f * a;
  const auto gait = static_cast<std::uint8_t>(moving ? 1 : 0);

  // This trio is painted before the log and so is covered by it; the closing call paints the other
  // one over everything.
  draw_leg_trio(g, gait, m.walk_phase, 1);
  closed_shape(o, LOG, 2 * u, BARK);
  filled_points(o, UNDERSIDE, BARK_DARK);
  filled_points(o, TOP_LIGHT, BARK_LIGHT);
  static const float ROWS[6] = {-0.47f, -0.41f, -0.35f, -0.29f, -0.23f, -0.17f};
  for (std::size_t r = 0; r < 6; ++r) {
    const float y = ROWS[r];
    for (const auto& [x, e] : bark_grain_strokes(r)) {
      stroke_frame_curve(o, x, y, (x + e) / 2, y + 0.008f, e, y - 0.004f, 0.012f, BARK_DARK);
      // The light line sits just above the dark one at half its width, so the pair reads as a
      // groove lit from above.
      stroke_frame_curve(o, x + 0.01f, y - 0.014f, (x + e) / 2, y - 0.008f, e - 0.01f, y - 0.016f, 0.006f, GRAIN_LIGHT);
    }
  }
  moss_blob(o, 54, 9, -0.22f, -0.535f, 0.16f, 0.028f, MOSS);
  moss_blob(o, 36, 6, -0.25f, -0.544f, 0.08f, 0.014f, MOSS_LIGHT);
  outlined_disc(o, -0.08f, -0.3f, 0.05f, 0.035f, BARK_DARK);
  ellipse(o, -0.08f, -0.3f, 0.03f, 0.02f, KNOT_INNER);
  ellipse(o, -0.085f, -0.303f, 0.014f, 0.009f, creature_outline_colour);
  closed_shape(o, FUNGUS_1_SHAPE, u, FUNGUS_1);
  stroke_frame_curve(o, -0.409f, -0.2505f, -0.36f, -0.2624f, -0.311f, -0.2505f, 0.006f, FUNGUS_RIM);
  closed_shape(o, FUNGUS_2_SHAPE, u, FUNGUS_2);
  stroke_frame_curve(o, -0.3685f, -0.30825f, -0.33f, -0.3176f, -0.2915f, -0.30825f, 0.006f, FUNGUS_RIM);
  capped(o, 0.02f, -0.53f, 0.0f, -0.64f, 0.04f, BARK);
  ellipse(o, 0.0f, -0.64f, 0.02f, 0.012f, CUT_WOOD);
  stroke_frame_curve(o, 0.0f, -0.61f, 0.05f, -0.66f, 0.09f, -0.67f, 0.01f, BARK_DARK);
  closed_shape(o, LEAF_1, u, LEAF);
  stroke_frame_curve(o, 0.075f, -0.674f, 0.1f, -0.68f, 0.135f, -0.686f, 0.005f, LEAF_VEIN);
  closed_shape(o, LEAF_2, u, LEAF);
  stroke_frame_curve(o, 0.045f, -0.7075f, 0.07f, -0.7f, 0.105f, -0.6925f, 0.005f, LEAF_VEIN);
  capped(o, -0.2f, -0.46f, -0.33f, -0.7f, 0.011f, HANDLE);
  ellipse(o, -0.2f, -0.456f, 0.014f, 0.008f, BARK_DARK);
  quad(o, {Point{-0.2674f, -0.5844f}, Point{-0.3019f, -0.5887f}, Point{-0.3449f, -0.6919f}, Point{-0.33f, -0.7f}}, u,
       BLADE);
  // Shares the edge from (-0.2674, -0.5844) to (-0.33, -0.7) with the quad before it. That edge
  // lies along the handle, so the two tones meet on its line.
  quad(o, {Point{-0.2674f, -0.5844f}, Point{-0.2593f, -0.6119f}, Point{-0.3193f, -0.7058f}, Point{-0.33f, -0.7f}}, u,
       BLADE_LIGHT);
  capped(o, -0.3252f, -0.6911f, -0.3372f, -0.7133f, 0.016f, HANDLE_END);
  // The disc is centred on the log's right end, and its half height of 0.21 matches the log's own.
  // The rings inside shrink to 0.86, 0.72, 0.58 and 0.5 of it, and have to go largest first or
  // they would be covered.
  outlined_disc(o, 0.3f, -0.33f, 0.09f, 0.21f, END_RING);
  ellipse(o, 0.3f, -0.33f, 0.0774f, 0.1806f, CUT_WOOD);
  ellipse(o, 0.3f, -0.33f, 0.0648f, 0.1512f, END_RING);
  ellipse(o, 0.3f, -0.33f, 0.0522f, 0.1218f, CUT_WOOD);
  ellipse(o, 0.3f, -0.33f, 0.045f, 0.105f, creature_outline_colour);
  ellipse(o, 0.29f, -0.31f, 0.036f, 0.084f, HOLLOW);
  stroke_frame_curve(o, 0.318f, -0.5295f, 0.3405f, -0.4875f, 0.345f, -0.4455f, 0.007f, END_CRACK);
  outlined_disc(o, bx, -0.31f, 0.075f, 0.1f, HERMIT);
  ellipse(o, bx - 0.02f, -0.35f, 0.035f, 0.03f, HERMIT_LIGHT);
  for (const float x0 : {bx - 0.045f, bx - 0.01f, bx + 0.025f}) {
    stroke_frame_curve(o, x0, -0.4f, x0 + 0.012f, -0.31f, x0, -0.22f, 0.008f, HERMIT_STRIPE);
  }
  // These strokes end at a fixed x of 0.31 on the log while their start moves with bx, so they
  // lengthen with the reach: 0.03 across at rest, 0.072 at a swing of 1.
  capped(o, bx - 0.01f, -0.27f, 0.31f, -0.24f, 0.018f, HERMIT_STRIPE);
  capped(o, bx - 0.01f, -0.23f, 0.31f, -0.2f, 0.018f, HERMIT_STRIPE);
  outlined_disc(o, hx, -0.33f, 0.08f, 0.075f, HERMIT_LIGHT);
  ellipse(o, hx - 0.025f, -0.36f, 0.035f, 0.022f, HERMIT_GLINT);
  // Built on every call because its points depend on hx.
  const float hair[12] = {hx - 0.06f, -0.375f, hx - 0.01f, -0.42f, hx + 0.06f,  -0.38f,
                          hx + 0.06f, -0.38f,  hx + 0.04f, -0.36f, hx - 0.055f, -0.355f};
  filled_points(o, hair, HAIR);
  ellipse(o, hx - 0.015f, -0.398f, 0.02f, 0.008f, HAIR_LIGHT);
  // Both mouth curves are stroked twice, dark at 0.016 and coloured at 0.008, which leaves a thin
  // dark edge. p moves them apart: their tips are 0.008 from each other at rest and 0.058 at a
  // swing of 1.
  stroke_frame_curve(o, hx + 0.06f, -0.312f, hx + 0.095f, -0.33f - p, hx + 0.1f, -0.304f - p, 0.016f,
                     creature_outline_colour);
  stroke_frame_curve(o, hx + 0.06f, -0.312f, hx + 0.095f, -0.33f - p, hx + 0.1f, -0.304f - p, 0.008f, BROW_AND_LIP);
  stroke_frame_curve(o, hx + 0.06f, -0.288f, hx + 0.095f, -0.27f + p, hx + 0.1f, -0.296f + p, 0.016f,
                     creature_outline_colour);
  stroke_frame_curve(o, hx + 0.06f, -0.288f, hx + 0.095f, -0.27f + p, hx + 0.1f, -0.296f + p, 0.008f, HAIR);
  ellipse(o, hx + 0.012f, -0.335f, 0.02f, 0.02f, creature_outline_colour);
  ellipse(o, hx + 0.006f, -0.341f, 0.007f, 0.007f, HERMIT_GLINT);
  ellipse(o, hx + 0.05f, -0.33f, 0.016f, 0.016f, creature_outline_colour);
  ellipse(o, hx + 0.0452f, -0.3348f, 0.0056f, 0.0056f, HERMIT_GLINT);
  stroke_frame_curve(o, hx - 0.01f, -0.366f, hx + 0.012f, -0.36f, hx + 0.03f, -0.366f, 0.007f, BROW_AND_LIP);
  stroke_frame_curve(o, hx + 0.038f, -0.36f, hx + 0.052f, -0.358f, hx + 0.066f, -0.354f, 0.006f, BROW_AND_LIP);
  draw_leg_trio(g, gait, m.walk_phase, 0);
}

}  // namespace dm::client::wallow
