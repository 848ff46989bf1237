/*
 * Paints the gardien back to front: tables and literals in design units go through a Pen, which
 * places and scales them to pixels, and a later piece paints over an earlier one. draw_gardien
 * builds the one Pen and sets that order: shadow, pebbles, body stones, the details on them,
 * crystals, arms, then plants. The helpers keep no state between calls. Stones, veins and crystals
 * go to the shared gardien functions with the Pen's own frame, so they scale together with what is
 * drawn here.
 */
#include "client/art/peoples/gardien/gardien.hpp"

#include <algorithm>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/peoples/gardien/palette.hpp"
#include "client/art/peoples/people_parts.hpp"
#include "client/art/picture_parts.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

const Colour MOSS_DARK = rgb(34, 61, 29);
const Colour MOSS = rgb(61, 103, 44);
const Colour MOSS_LIGHT = rgb(86, 132, 57);
const Colour LICHEN_OCHRE = rgb(200, 180, 74);
const Colour PETAL = rgb(247, 244, 236);
const Colour BARK = rgb(107, 69, 39);

struct Stone {
  float cx, cy, rx, ry;
  std::uint64_t seed;
  float side;
};
const std::array<Stone, 7> BODY_STONES{{{-0.95f, -0.55f, 0.62f, 0.5f, 1, -1},
                                        {0.95f, -0.55f, 0.62f, 0.5f, 2, 1},
                                        {0, -0.75f, 0.75f, 0.45f, 3, -1},
                                        {0, -1.62f, 0.92f, 0.72f, 4, -1},
                                        {-1.28f, -1.7f, 0.36f, 0.5f, 5, -1},
                                        {1.28f, -1.7f, 0.36f, 0.5f, 5, 1},
                                        {0, -2.62f, 0.4f, 0.36f, 6, -1}}};
// The left arm; the right one has cx negated and the same seeds.
const std::array<Stone, 3> ARM_STONES{
    {{-1.0f, -2.2f, 0.48f, 0.38f, 7, -1}, {-1.36f, -0.95f, 0.3f, 0.42f, 8, -1}, {-1.26f, -0.28f, 0.34f, 0.27f, 9, -1}}};

struct Circle {
  float x, y, r;
};
const std::array<Circle, 6> PEBBLES{{{-1.75f, -0.05f, 0.09f},
                                     {-1.55f, 0.06f, 0.06f},
                                     {1.7f, 0.02f, 0.1f},
                                     {1.9f, -0.06f, 0.06f},
                                     {0.4f, 0.12f, 0.05f},
                                     {-0.3f, 0.1f, 0.07f}}};
const std::array<Circle, 3> MOSS_TUFTS{{{-1.02f, -2.47f, 0.26f}, {-0.76f, -2.53f, 0.16f}, {1.05f, -2.45f, 0.21f}}};

const std::array<Point, 5> SIGIL_ZIGZAG{
    {{-0.252f, -1.491f}, {-0.063f, -1.89f}, {0, -1.827f}, {0.084f, -1.932f}, {0.2604f, -1.491f}}};

const std::array<Point, 5> VEIN_TRUNK{
    {{0.48f, -2.1f}, {0.36f, -1.85f}, {0.46f, -1.62f}, {0.30f, -1.35f}, {0.38f, -1.10f}}};
// Starts on the trunk's second point, (0.36, -1.85), as VEIN_LEFT starts on its fourth, (0.30,
// -1.35). If a trunk point moves, its branch must move too or it comes loose.
const std::array<Point, 3> VEIN_RIGHT{{{0.36f, -1.85f}, {0.62f, -1.75f}, {0.70f, -1.58f}}};
const std::array<Point, 2> VEIN_LEFT{{{0.30f, -1.35f}, {0.12f, -1.22f}}};
const std::array<Point, 2> VEIN_BROW{{{0.08f, -2.88f}, {0.14f, -2.74f}}};

// By the right shoulder, then by the left forearm.
struct Cluster {
  Point base;
  std::array<CrystalShard, 3> shards;
};
const std::array<Cluster, 2> CRYSTALS{{{{0.6f, -2.12f}, {{{-0.85f, 0.42f}, {-0.5f, 0.62f}, {-0.18f, 0.46f}}}},
                                       {{-1.02f, -1.02f}, {{{0.1f, 0.44f}, {0.45f, 0.6f}, {0.85f, 0.36f}}}}}};

struct Lichen {
  float x, y, r;
  // An address, not a copy: the colour is read only when a patch is drawn, so building the table
  // does not depend on the colour having been initialised first.
  const Colour* colour;
};
const std::array<Lichen, 5> LICHEN{{{-0.14f, -2.9f, 0.07f, &LICHEN_OCHRE},
                                    {0.2f, -2.84f, 0.05f, &peoples::LICHEN_ORANGE},
                                    {-1.45f, -1.0f, 0.06f, &LICHEN_OCHRE},
                                    {0.66f, -1.15f, 0.05f, &peoples::LICHEN_ORANGE},
                                    {-0.7f, -0.4f, 0.06f, &LICHEN_OCHRE}}};
// Six circles of a patch: offset and radius in multiples of its r.
const std::array<Circle, 6> LICHEN_SPOTS{{{0, 0, 0.5f},
                                          {0.55f, 0.15f, 0.4f},
                                          {-0.5f, 0.2f, 0.35f},
                                          {0.2f, -0.45f, 0.35f},
                                          {-0.25f, -0.35f, 0.3f},
                                          {0.85f, -0.2f, 0.25f}}};

// w is the line unit in pixels, 0.03·unit but at least 1, so a unit of 20 gives 1 and not 0.6.
// Most strokes are multiples of it.
struct Pen {
  GardienFrame frame;
  float w;

  Point map(Point p) const { return {frame.x + p.x * frame.unit, frame.y + p.y * frame.unit}; }
  float len(float units) const { return units * frame.unit; }
  // The ends are design points, but width is already in pixels: pass a multiple of w, or a design
  // width put through len().
  void capped(Point a, Point b, float width, const Colour& colour) const {
    const Point p = map(a), q = map(b);
    draw_capped_line(p.x, p.y, q.x, q.y, width, colour);
  }
  // Unlike the width in capped, r is in design units and is scaled here; putting it through len()
  // first would scale it twice.
  void circle(Point c, float r, const Colour& colour) const {
    const Point p = map(c);
    shapes::fill_circle(p.x, p.y, len(r), colour);
  }
  void ellipse(Point c, float rx, float ry, const Colour& colour) const {
    const Point p = map(c);
    shapes::fill_ellipse(p.x, p.y, len(rx), len(ry), colour);
  }
  void stone(const Stone& s) const { draw_gardien_stone(frame, s.cx, s.cy, s.rx, s.ry, s.seed, s.side); }
};

void draw_pebbles(const Pen& pen) {
  for (std::size_t i = 0; i < PEBBLES.size(); ++i) {
    const Circle& p = PEBBLES[i];
    // The index is the seed, so reordering PEBBLES changes the outlines as well as the shades,
    // which alternate by index.
    const auto points = gardien_stone_points(pen.frame, p.x, p.y, p.r, 0.7f * p.r, i);
    // The stroke goes down first and the fill hides its inner half, leaving about half of w as a
    // border.
    shapes::stroke_closed_polyline(points, pen.w, INK);
    fill_polygon(points, i % 2 == 0 ? gardien::STONE_MID : gardien::STONE_DARK);
    pen.circle({p.x - 0.3f * p.r, p.y - 0.3f * p.r}, 0.3f * p.r, gardien::STONE_LIGHT);
  }
}

// Needs the head stone painted beneath it. Each eye is built from the outside in: grey socket, ink
// hollow, a translucent glow that spills above and below the ink, and a bright bar across the
// middle.
void draw_face(const Pen& pen) {
  for (float ex : {-0.15f, 0.15f}) {
    const float ey = -2.58f;
    pen.ellipse({ex, ey}, 0.11f, 0.065f, gardien::STONE_DARK);
    pen.ellipse({ex, ey}, 0.075f, 0.035f, INK);
    pen.circle({ex, ey}, 0.05f, gardien::GLOW);
    pen.capped({ex - 0.035f, ey}, {ex + 0.035f, ey}, pen.len(0.025f), gardien::TEAL_BRIGHT);
  }
  // The brow comes after the eyes so that its lower edge, at about y -2.61, cuts across the tops
  // of the sockets, which reach up to -2.645.
  pen.stone({0, -2.7f, 0.36f, 0.09f, 10, -1});
  pen.capped({-0.24f, -2.47f}, {-0.29f, -2.51f}, 0.5f * pen.w, gardien::STONE_DARK);
  pen.capped({0.24f, -2.47f}, {0.29f, -2.51f}, 0.5f * pen.w, gardien::STONE_DARK);
  shapes::stroke_polyline(parts::mapped(pen, std::array<Point, 3>{{{-0.11f, -2.39f}, {0, -2.38f}, {0.12f, -2.40f}}}),
                          0.7f * pen.w, INK);
}

// The chest's sigil, a light lip to the lower right under the dark groove.
void draw_chest_sigil(const Pen& pen) {
  // Held at one pixel, so the groove still shows at units below about 22, where 0.0462·unit drops
  // under 1.
  const float width = std::max(pen.len(0.0462f), 1.0f);
  // The shifted pass must run first, because the dark pass at shift 0 paints over it. Swapped, the
  // light copy would hide most of the groove.
  for (const float shift : {0.021f, 0.0f}) {
    const Colour& colour = shift > 0 ? gardien::STONE_LIGHT : gardien::STONE_DARK;
    auto moved = [&](Point p) { return Point{p.x + shift, p.y + shift}; };
    for (std::size_t i = 0; i + 1 < SIGIL_ZIGZAG.size(); ++i) {
      pen.capped(moved(SIGIL_ZIGZAG[i]), moved(SIGIL_ZIGZAG[i + 1]), width, colour);
    }
    // The base line repeats the first and last points of SIGIL_ZIGZAG as literals; the shape stays
    // closed only while they agree.
    pen.capped(moved({-0.252f, -1.491f}), moved({0.2604f, -1.491f}), width, colour);
    pen.capped(moved({-0.0882f, -1.638f}), moved({-0.0294f, -1.638f}), 1.3f * width, colour);
    pen.capped(moved({0.0294f, -1.638f}), moved({0.0882f, -1.638f}), 1.3f * width, colour);
  }
}

void draw_arms(const Pen& pen) {
  for (const Stone& s : ARM_STONES) pen.stone(s);
  // Three grooves centred on the lowest arm stone's x of -1.26. They must follow the stones or be
  // painted over.
  for (float g : {-1.37f, -1.26f, -1.15f}) pen.capped({g, -0.33f}, {g - 0.02f, -0.12f}, 0.55f * pen.w, INK);
  // These stones keep the left arm's outlines, moved across and not mirrored; the grooves below
  // are a true mirror image.
  for (const Stone& s : ARM_STONES) pen.stone({-s.cx, s.cy, s.rx, s.ry, s.seed, 1});
  for (float g : {1.15f, 1.26f, 1.37f}) pen.capped({g, -0.33f}, {g + 0.02f, -0.12f}, 0.55f * pen.w, INK);
}

void draw_growth(const Pen& pen) {
  for (const Circle& t : MOSS_TUFTS) {
    pen.ellipse({t.x, t.y}, t.r + 0.02f, 0.5f * t.r + 0.02f, INK);
    pen.ellipse({t.x, t.y}, t.r, 0.5f * t.r, MOSS_DARK);
    for (float dx : {-0.5f, 0.1f, 0.55f}) {
      pen.circle({t.x + dx * t.r, t.y - 0.12f * t.r}, 0.28f * t.r, MOSS);
      pen.circle({t.x + (dx - 0.06f) * t.r, t.y - 0.2f * t.r}, 0.14f * t.r, MOSS_LIGHT);
    }
    // Here x is a multiple of the tuft's radius, but y is a length in design units. On the tuft of
    // radius 0.26 the first strand starts 0.156 left of the centre and hangs 0.084; on a smaller
    // tuft it moves inward but hangs just as far.
    const Point strands[4] = {{-0.6f, 0.084f}, {-0.2f, 0.068f}, {0.3f, 0.072f}, {0.7f, 0.088f}};
    for (const Point& st : strands) {
      const Point top{t.x + st.x * t.r, t.y + 0.42f * t.r};
      pen.capped(top, {top.x + 0.01f, top.y + st.y}, pen.len(0.025f), MOSS_DARK);
    }
  }
  for (const Point c : {Point{-0.9f, -2.56f}, Point{1.12f, -2.52f}}) {
    for (unsigned k = 0; k < 5; ++k) {
      // Five petals 72 degrees apart. They reach in to 0.01 from the centre, so the disc of radius
      // 0.02 painted afterwards closes the hole between them.
      const float a = -0.3f + base::TWO_PI * static_cast<float>(k) / 5;
      pen.circle({c.x + 0.035f * std::cos(a), c.y + 0.035f * std::sin(a)}, 0.025f, PETAL);
    }
    pen.circle(c, 0.02f, LICHEN_OCHRE);
  }
  for (float bx : {-0.72f, 0.9f, 1.2f}) {
    for (float dx : {-0.06f, 0.0f, 0.06f}) pen.capped({bx, -2.58f}, {bx + dx, -2.72f}, pen.len(0.02f), MOSS_LIGHT);
  }
  for (const Lichen& l : LICHEN) {
    for (const Circle& c : LICHEN_SPOTS) pen.circle({l.x + c.x * l.r, l.y + c.y * l.r}, c.r * l.r, *l.colour);
  }
}

void draw_conifer_sapling(const Pen& pen) {
  const Point top{-1.12f, -3.17f};
  pen.capped({-1.10f, -2.55f}, top, pen.len(0.055f), BARK);
  // Here x is the drop below the trunk's top and y the half width. The lowest and widest tier
  // comes first, so each tier covers the tip of the one below: the first runs from y -2.70 up to
  // -2.88, and the second has its base at -2.82.
  const Point tiers[5] = {{0.47f, 0.28f}, {0.35f, 0.235f}, {0.23f, 0.19f}, {0.11f, 0.145f}, {-0.01f, 0.10f}};
  for (const Point& tier : tiers) {
    const float off = tier.x, hw = tier.y;
    const Point a = pen.map({top.x - hw, top.y + off});
    const Point b = pen.map({top.x + hw, top.y + off + 0.03f});
    const Point c = pen.map({top.x, top.y + off - 0.18f});
    const std::array<Point, 3> tri{a, b, c};
    shapes::stroke_closed_polyline(tri, pen.w, INK);
    fill_polygon(tri, MOSS);
    // From the left corner to the tip and back to a point just left of the middle, which lights
    // the left side, as on the stones.
    const std::array<Point, 3> lit{a, c, pen.map({top.x - 0.05f, top.y + off - 0.02f})};
    fill_polygon(lit, MOSS_LIGHT);
  }
}

}  // namespace

void draw_gardien(float x, float y, float unit) {
  const Pen pen{{x, y, unit}, gardien::line_unit(unit)};
  pen.ellipse({0.1f, 0}, 1.9f, 0.35f, peoples::GROUND_SHADOW);
  draw_pebbles(pen);
  std::array<Point, 7> sprig;
  // Seven points along the curve, one for each element of the array. The sprig is stroked before
  // the stones, which hide whatever part they overlap.
  shapes::bezier_points_into(sprig, {-1.6f, -0.6f}, {-1.7f, -0.4f}, {-1.62f, -0.2f});
  shapes::stroke_polyline(parts::mapped(pen, sprig), 0.4f * pen.w, MOSS_DARK);
  for (const Stone& s : BODY_STONES) pen.stone(s);
  draw_face(pen);
  draw_chest_sigil(pen);
  draw_glow_vein(pen.frame, VEIN_TRUNK, 1.0f);
  draw_glow_vein(pen.frame, VEIN_RIGHT, 0.6f);
  draw_glow_vein(pen.frame, VEIN_LEFT, 0.5f);
  draw_glow_vein(pen.frame, VEIN_BROW, 0.45f);
  // Painted before the arms, so the right shoulder stone, which reaches in to about x 0.52,
  // overlaps the foot of the cluster based at 0.6.
  for (const Cluster& c : CRYSTALS) draw_crystal_cluster(pen.frame, c.base.x, c.base.y, c.shards);
  draw_arms(pen);
  draw_growth(pen);
  draw_conifer_sapling(pen);
}

}  // namespace dm::client
