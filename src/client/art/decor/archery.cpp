/*
 * Draws one archery-range decoration a call, straight to the screen with nothing kept between
 * frames. draw_archery_decor derives the unit u, a forty-eighth of a tile, and hands the tile
 * corner, the tile centre or both to one helper per kind. Large parts are given in tiles (t) and
 * rims, strokes and small details mostly in u, so a picture scales as a whole. The helpers paint
 * back to front: a slightly larger INK shape usually goes down first, and the coloured shape over
 * it leaves a rim. Reordering calls inside a helper therefore changes what is hidden.
 */
#include "client/art/decor/archery.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/decor/decor_parts.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/hash.hpp"
#include "client/art/items/arrow.hpp"
#include "client/art/items/bones_feather.hpp"
#include "client/art/items/knife_shafts.hpp"
#include "client/art/pictures.hpp"
#include "client/art/weapons.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

using base::PI;

// The alphas here are all 1, so a later shape fully hides what lies under it; the layering in the
// helpers relies on that.
constexpr Colour STAND_WOOD{0.431f, 0.298f, 0.165f, 1};
constexpr Colour PLANK{0.659f, 0.502f, 0.306f, 1};
constexpr Colour LIGHT_PLANK{0.769f, 0.604f, 0.392f, 1};
constexpr Colour STRAW{0.831f, 0.690f, 0.290f, 1};
constexpr Colour STRAW_LIGHT{0.925f, 0.824f, 0.478f, 1};
constexpr Colour STRAW_DARK{0.541f, 0.416f, 0.118f, 1};
constexpr Colour TWINE{0.478f, 0.290f, 0.133f, 1};
constexpr Colour TARGET_RED{0.784f, 0.204f, 0.227f, 1};
constexpr Colour LEATHER{0.541f, 0.353f, 0.180f, 1};

using decor_parts::BRONZE;
// The two ramps differ only in depth of wood; bow_stand alternates them so that neighbouring bows
// can be told apart.
constexpr ColourRamp LIGHT_BOW{Colour{0.369f, 0.227f, 0.102f, 1}, {0.659f, 0.455f, 0.235f, 1},
                               {0.831f, 0.627f, 0.400f, 1}, {0.941f, 0.800f, 0.580f, 1}};
constexpr ColourRamp DARK_BOW{Colour{0.247f, 0.145f, 0.063f, 1}, {0.478f, 0.298f, 0.149f, 1},
                              {0.651f, 0.443f, 0.243f, 1}, {0.812f, 0.616f, 0.384f, 1}};

// Measured in the arrow's own units: multiply by the scale s to get pixels. At s = 0.49u on a
// 48-pixel tile that is 8.82 pixels.
constexpr float ARROW_LENGTH = 18;

// An arrow whose nock lies at n, pointing along (dc, ds), in units of s.
void arrow_from_nock(Point n, float dc, float ds, float s) {
  // draw_arrow gets the point one full arrow length ahead of the nock, so (dc, ds) must be a unit
  // vector or the arrow shifts along its line.
  draw_arrow({n.x + ARROW_LENGTH * s * dc, n.y + ARROW_LENGTH * s * ds, dc, ds, s}, s, BRONZE, ARROW_LENGTH);
}

// Both wrappers take widths in pixels, so callers scale them by t, u or k first.
void line(Point p, Point q, float width, const Colour& colour) { shapes::draw_line(p.x, p.y, q.x, q.y, width, colour); }
void capped(Point p, Point q, float width, const Colour& colour) { draw_capped_line(p.x, p.y, q.x, q.y, width, colour); }

// The face centre f lies 0.2 tiles above the tile centre, which leaves room for the legs below.
// The face is a little taller than wide, and each ring keeps its y radius 0.02t larger than its x
// radius.
void target(const game::Tile& at, Point c, float t, float u) {
  const Point f{c.x, c.y - 0.2f * t};
  // The three legs come before the face, which then hides their upper ends.
  capped({c.x - 0.16f * t, c.y - 0.1f * t}, {c.x - 0.224f * t, c.y + 0.26f * t}, 3 * u, STAND_WOOD);
  capped({c.x + 0.16f * t, c.y - 0.1f * t}, {c.x + 0.224f * t, c.y + 0.26f * t}, 3 * u, STAND_WOOD);
  capped({c.x, c.y - 0.1f * t}, {c.x + 0.05f * t, c.y + 0.2f * t}, 3 * u, STAND_WOOD);
  // Each ellipse covers the middle of the one before it, so the rings must run from largest to
  // smallest. The ink one is 1.6u larger on both radii and shows only as a rim.
  shapes::fill_ellipse(f.x, f.y, 0.3f * t + 1.6f * u, 0.32f * t + 1.6f * u, INK);
  shapes::fill_ellipse(f.x, f.y, 0.3f * t, 0.32f * t, STRAW);
  shapes::fill_ellipse(f.x, f.y, 0.24f * t, 0.26f * t, {0.949f, 0.925f, 0.878f, 1});
  shapes::fill_ellipse(f.x, f.y, 0.17f * t, 0.19f * t, {0.239f, 0.475f, 0.851f, 1});
  shapes::fill_ellipse(f.x, f.y, 0.1f * t, 0.12f * t, TARGET_RED);
  shapes::fill_ellipse(f.x, f.y, 0.045f * t, 0.065f * t, {1, 0.941f, 0.690f, 1});
  // Twelve short ticks, 30 degrees apart, cross the straw ring. They start at 0.25t by 0.27t, just
  // outside the pale ring's 0.24t by 0.26t, and end on the rim.
  for (int i = 0; i < 12; ++i) {
    const float a = 2 * PI * static_cast<float>(i) / 12, ca = std::cos(a), sa = std::sin(a);
    line({f.x + 0.25f * t * ca, f.y + 0.27f * t * sa}, {f.x + 0.3f * t * ca, f.y + 0.32f * t * sa}, u, STRAW_DARK);
  }
  // Widened to 32 unsigned bits so that the multiplications below wrap instead of overflowing a
  // signed int.
  const std::uint32_t tx = at.x, ty = at.y;
  // The cast drops the fraction, so a hash of 0.5 gives 1.5, then 1, plus 1: two arrows. The count
  // depends on the tile alone and so does not flicker from frame to frame.
  const auto count =
      static_cast<std::uint32_t>(3 * unit_hash((tx * 0x165667B1u) ^ (ty * 0x27D4EB2Fu) ^ 0x9BF1B26Du)) + 1;
  const float s = 0.49f * u;
  for (std::uint32_t j = 0; j < count; ++j) {
    // Only j enters this key, not the tile: arrow j has the same place on every target, and
    // targets differ only in how many arrows they show.
    const std::uint32_t h = j * 0x165667B1u;
    const float a = 2 * PI * unit_hash(h ^ 0x709B9B81u), r = unit_hash(h ^ 0x98B6F6B0u);
    // The factor 0.12 bounds the scatter around the face centre, provided r stays within 0 to 1.
    const Point p{f.x + 0.12f * r * t * std::cos(a), f.y + 0.12f * r * t * std::sin(a)};
    // The direction is a turn of -0.2 radians, slightly upward because y grows down the screen.
    // With 18 * 0.49u, about 0.184t, the point handed to draw_arrow ends up about 0.12t left of p.
    arrow_from_nock({p.x - 0.3f * t, p.y + 0.05f * t}, 0.980067f, -0.198669f, s);
  }
}

// In each bale dx is the offset of its middle, but dy that of its top edge, both from the tile
// centre in tiles.
void hay_bales(Point c, float t, float u) {
  struct Bale {
    float dx, dy, w;
  };
  // The lower pair meets at the centre line with tops at 0.06t. The third bale starts at -0.16t
  // and is 0.22t high, so it rests exactly on them; it comes last so that its rim lies over
  // theirs.
  for (const Bale b : {Bale{-0.2f, 0.06f, 0.4f}, Bale{0.2f, 0.06f, 0.4f}, Bale{0, -0.16f, 0.42f}}) {
    const Point l{c.x + (b.dx - b.w / 2) * t, c.y + b.dy * t};
    const float w = b.w * t, h = 0.22f * t;
    shapes::fill_rounded_rect({l.x - 1.5f * u, l.y - 1.5f * u, w + 3 * u, h + 3 * u}, 4 * u, INK);
    shapes::fill_rounded_rect({l.x, l.y, w, h}, 3 * u, STRAW);
    shapes::fill_rect(l.x + 2 * u, l.y + 2 * u, w - 4 * u, 0.06f * t, STRAW_LIGHT);
    // Five stalks divide the width into sixths, each leaning u to the left at its foot.
    for (int k = 1; k <= 5; ++k) {
      const float sx = l.x + static_cast<float>(k) * w / 6;
      line({sx, l.y + 3 * u}, {sx - u, l.y + h - 2 * u}, 0.8f * u, STRAW_DARK);
    }
    for (const float f : {0.3f, 0.7f}) line({l.x + f * w, l.y}, {l.x + f * w, l.y + h}, 1.6f * u, TWINE);
  }
}

// Posts, bows and rails are painted in that order, so the rails run across the front of the bows.
// The posts lean inward, from 0.24t off centre at the foot to 0.216t at the top.
void bow_stand(Point c, float t, float u) {
  for (const float m : {-1.0f, 1.0f}) {
    const Point foot{c.x + 0.24f * m * t, c.y + 0.28f * t}, top{c.x + 0.216f * m * t, c.y - 0.38f * t};
    // The ink line is 2u wider than the wood over it, which leaves a rim of u on either side.
    capped(foot, top, 0.06f * t + 2 * u, INK);
    capped(foot, top, 0.06f * t, STAND_WOOD);
  }
  const std::array<const ColourRamp*, 3> ramps{&LIGHT_BOW, &DARK_BOW, &LIGHT_BOW};
  // The bows stand at -0.12t, 0 and 0.12t from the centre.
  for (std::size_t k = 0; k < 3; ++k)
    draw_bow({c.x - 0.12f * t + 0.12f * static_cast<float>(k) * t, c.y - 0.04f * t, 1, 0, 0.9f * u}, 0.9f * u,
             *ramps[k], 0);
  for (const float ry : {c.y - 0.3f * t, c.y + 0.16f * t}) {
    line({c.x - 0.25f * t, ry}, {c.x + 0.25f * t, ry}, 0.05f * t + 2 * u, INK);
    line({c.x - 0.25f * t, ry}, {c.x + 0.25f * t, ry}, 0.05f * t, PLANK);
  }
}

// The arrows are painted first, so the barrel covers whatever part of them falls within its body.
// The two hoops lie over the staves, and the dark ellipse comes last to form the opening over the
// top edge.
void arrow_barrel(float x, float y, Point c, float t, float u) {
  struct Standing {
    float ox, oy, dc, ds;
  };
  // Each entry is a point in tiles from the tile's corner and a unit direction. The negative ds
  // points up the screen, while dc runs from about -0.24 to 0.24, which fans the arrows out from
  // left to right.
  constexpr std::array<Standing, 5> ARROWS{Standing{0.457956f, 0.364448f, -0.236929f, -0.971527f},
                                           {0.511739f, 0.351270f, -0.118922f, -0.992904f},
                                           {0.563015f, 0.343385f, 0.000796f, -1},
                                           {0.609394f, 0.341313f, 0.120503f, -0.992713f},
                                           {0.648866f, 0.345313f, 0.238476f, -0.971148f}};
  const float s = 0.5625f * u;
  for (const Standing& a : ARROWS) draw_arrow({x + a.ox * t, y + a.oy * t, a.dc, a.ds, s}, s, BRONZE, ARROW_LENGTH);
  shapes::fill_rounded_rect({x + 0.31f * t - 1.5f * u, y + 0.26f * t - 1.5f * u, 0.38f * t + 3 * u, 0.42f * t + 3 * u},
                            0.125f * t + u, INK);
  shapes::fill_rounded_rect({x + 0.31f * t, y + 0.26f * t, 0.38f * t, 0.42f * t}, 0.125f * t, PLANK);
  shapes::fill_rect(x + 0.35f * t, y + 0.29f * t, 0.08f * t, 0.36f * t, LIGHT_PLANK);
  shapes::fill_rect(x + 0.31f * t, y + 0.36f * t, 0.38f * t, 0.035f * t, {0.227f, 0.251f, 0.282f, 1});
  shapes::fill_rect(x + 0.31f * t, y + 0.58f * t, 0.38f * t, 0.035f * t, {0.227f, 0.251f, 0.282f, 1});
  shapes::fill_ellipse(c.x, y + 0.26f * t, 0.17f * t, 0.05f * t, STAND_WOOD);
}

// The feathers go down before the crate, which hides whatever reaches below its top edge at 0.45t.
void feather_crate(float x, float y, float t, float u) {
  constexpr std::array<float, 6> SCALES{0.5f, 0.6f, 0.7f, 0.5f, 0.6f, 0.7f};
  // Spreads the feathers over the crate's width of 0.52t: the first at 0.24 + 0.52 * 0.12, about
  // 0.30t, the last at about 0.69t. Even ones sit 0.04t lower than odd ones, so the row looks
  // uneven.
  for (std::size_t k = 0; k < SCALES.size(); ++k)
    draw_item_feather(x + (0.24f + 0.52f * (0.12f + 0.15f * static_cast<float>(k))) * t,
                      y + (k % 2 == 0 ? 0.43f : 0.39f) * t, SCALES[k] * u);
  const shapes::Rect box{x + 0.24f * t, y + 0.45f * t, 0.52f * t, 0.3f * t};
  shapes::fill_rounded_rect({box.x - 1.5f * u, box.y - 1.5f * u, box.w + 3 * u, box.h + 3 * u}, 3 * u, INK);
  shapes::fill_rounded_rect(box, 2.5f * u, PLANK);
  for (const float by : {0.549f, 0.648f})
    line({x + 0.24f * t + 2 * u, y + by * t}, {x + 0.76f * t - 2 * u, y + by * t}, u, STAND_WOOD);
  // Painted after the seams, so the lighter end board interrupts them on the left.
  shapes::fill_rect(x + 0.24f * t + 2 * u, y + 0.45f * t + 2 * u, 0.13f * t, 0.3f * t - 4 * u, LIGHT_PLANK);
}

// Frame, lacing, hide and spots are stacked in that order; the hide covers the inner ends of the
// lacing.
void hide_frame(float x, float y, Point c, float t, float u) {
  const auto at = [&](float a, float b) { return Point{x + a * t, y + b * t}; };
  for (const float px : {0.24f, 0.76f}) {
    capped(at(px, 0.08f), at(px, 0.77f), 0.05f * t + 2 * u, INK);
    capped(at(px, 0.08f), at(px, 0.77f), 0.05f * t, STAND_WOOD);
  }
  for (const float py : {0.08f, 0.64f}) {
    capped(at(0.2f, py), at(0.8f, py), 0.05f * t + 2 * u, INK);
    capped(at(0.2f, py), at(0.8f, py), 0.05f * t, PLANK);
  }
  // The outline in tiles from the corner, listed in order around the edge. Its first point and
  // each third one after it are where the lacing is tied, so inserting or removing a point moves
  // the ties.
  constexpr std::array<Point, 18> HIDE{
      Point{0.332f, 0.252f}, {0.392f, 0.228f}, {0.368f, 0.168f}, {0.44f, 0.216f},  {0.56f, 0.216f},  {0.632f, 0.168f},
      {0.608f, 0.228f},      {0.668f, 0.252f}, {0.644f, 0.36f},  {0.68f, 0.468f},  {0.608f, 0.48f},  {0.632f, 0.552f},
      {0.548f, 0.504f},      {0.452f, 0.504f}, {0.368f, 0.552f}, {0.392f, 0.48f},  {0.32f, 0.468f},  {0.356f, 0.36f}};
  std::array<Point, 18> hide;
  for (std::size_t i = 0; i < HIDE.size(); ++i) hide[i] = at(HIDE[i].x, HIDE[i].y);
  for (std::size_t i = 0; i < hide.size(); i += 3) {
    const Point p = hide[i];
    // Laces run straight outward, away from the centre line: left of c.x to the left, otherwise to
    // the right.
    const float dx = p.x < c.x ? -0.05f * t : 0.05f * t;
    line(p, {p.x + dx, p.y}, 0.8f * u, {0.937f, 0.902f, 0.812f, 1});
  }
  // The outline has notches, so it is filled as a fan around an inner point. Each edge must stay
  // visible from (0.5, 0.36), or triangles would spill over the outline; check this when moving a
  // point.
  shapes::fill_polygon_fan(c.x, y + 0.36f * t, hide, {0.914f, 0.898f, 0.863f, 1});
  shapes::stroke_closed_polyline(hide, 0.025f * t, INK);
  constexpr Colour SPOT{0.149f, 0.137f, 0.122f, 1};
  // The three spots are one shape at sizes 1, 0.8 and 0.6.
  shapes::fill_ellipse(x + 0.44f * t, y + 0.324f * t, 2.75f * u, 2.25f * u, SPOT);
  shapes::fill_ellipse(x + 0.572f * t, y + 0.408f * t, 2.2f * u, 1.8f * u, SPOT);
  shapes::fill_ellipse(x + 0.584f * t, y + 0.288f * t, 1.65f * u, 1.35f * u, SPOT);
}

// The block's side is painted first, then the ellipse of its top over the side's upper edge, and
// last the shafts and the knife lying on it.
void chopping_block(Point c, float t, float u) {
  shapes::fill_rounded_rect({c.x - 0.2f * t - 1.5f * u, c.y - 0.01f * t, 0.4f * t + 3 * u, 0.25f * t + 1.5f * u}, 4 * u,
                            INK);
  shapes::fill_rect(c.x - 0.2f * t, c.y + 0.01f * t, 0.4f * t, 0.22f * t, {0.420f, 0.271f, 0.153f, 1});
  for (const float bx : {-0.12f, 0.02f, 0.13f})
    line({c.x + bx * t, c.y + 0.05f * t}, {c.x + bx * t, c.y + 0.22f * t}, 1.2f * u, {0.278f, 0.188f, 0.106f, 1});
  shapes::fill_ellipse(c.x, c.y, 0.2f * t + 1.5f * u, 0.08f * t + 1.5f * u, INK);
  shapes::fill_ellipse(c.x, c.y, 0.2f * t, 0.08f * t, {0.788f, 0.612f, 0.392f, 1});
  shapes::draw_ellipse_outline(c.x, c.y, 0.1f * t, 0.04f * t, u, {0.580f, 0.416f, 0.243f, 1});
  draw_item_arrow_shafts(c.x - 0.02f * t, c.y - 0.03f * t, 0.38f * u);
  draw_item_knife(c.x + 0.1f * t, c.y - 0.02f * t, 0.4f * u, 0.3f);
}

// Only the parity of rot counts: even puts the posts 0.35t left and right of the centre, odd the
// same distance above and below it.
void rope_post(std::uint8_t rot, Point c, float t, float u) {
  const Point d = rot % 2 == 0 ? Point{0.35f * t, 0} : Point{0, 0.35f * t};
  const Point a{c.x - d.x, c.y - d.y}, b{c.x + d.x, c.y + d.y};
  // The middle control point hangs 0.1t lower than the ends. A quadratic curve goes half way
  // towards it, so the rope sags 0.05t: from -0.24t at the posts to -0.19t between them.
  const auto rope = shapes::bezier_points({a.x, a.y - 0.24f * t}, {(a.x + b.x) / 2, (a.y + b.y) / 2 - 0.14f * t},
                                          {b.x, b.y - 0.24f * t}, 14);
  shapes::stroke_polyline(rope, 1.6f * u, {0.788f, 0.643f, 0.416f, 1});
  // The posts come after the rope and cover its ends, which lie inside them.
  for (const Point f : {a, b}) {
    shapes::fill_rounded_rect({f.x - 0.04f * t - u, f.y - 0.3f * t - u, 0.08f * t + 2 * u, 0.46f * t + 2 * u}, 3 * u,
                              INK);
    shapes::fill_rounded_rect({f.x - 0.04f * t, f.y - 0.3f * t, 0.08f * t, 0.46f * t}, 2.5f * u, STAND_WOOD);
    shapes::fill_rect(f.x - 0.03f * t, f.y - 0.28f * t, 0.025f * t, 0.42f * t, PLANK);
  }
}

void arrow_sign(float x, float y, float t, float u) {
  const auto at = [&](float a, float b) { return Point{x + a * t, y + b * t}; };
  line(at(0.5f, 0.1f), at(0.5f, 0.76f), 0.06f * t + 2 * u, INK);
  line(at(0.5f, 0.1f), at(0.5f, 0.76f), 0.06f * t, STAND_WOOD);
  // The fifth edge runs into a notch at (0.28, 0.18), and the tip at (0.82, 0.18) lies level with
  // it; the lighter upper half is cut along that line and must share these points.
  const std::array<Point, 6> board{at(0.2f, 0.08f), at(0.68f, 0.08f), at(0.82f, 0.18f),
                                   at(0.68f, 0.28f), at(0.2f, 0.28f),  at(0.28f, 0.18f)};
  fill_polygon(board, PLANK);
  const std::array<Point, 4> upper{at(0.2f, 0.08f), at(0.68f, 0.08f), at(0.82f, 0.18f), at(0.28f, 0.18f)};
  fill_polygon(upper, LIGHT_PLANK);
  shapes::stroke_closed_polyline(board, 1.4f * u, INK);
  arrow_from_nock(at(0.26f, 0.18f), 1, 0, 0.3025f * u);
}

// hang lifts the rail in tenths of a tile: a value of 5 puts it half a tile above y.
void quivers(float x, float y, float t, float u, float hang) {
  const float rail = y - hang * t / 10;
  shapes::fill_rect(x + 0.05f * t - u, rail - u, 0.9f * t + 2 * u, 0.05f * t + 2 * u, INK);
  shapes::fill_rect(x + 0.05f * t, rail, 0.9f * t, 0.05f * t, STAND_WOOD);
  // The rail and pitch both scale with the tile, so the count is fixed.
  const int n = std::max(static_cast<int>(std::lround(0.9f / 0.32f)), 1);
  // n comes out as 3, since 0.9 / 0.32 is about 2.81, so the pitch is 0.3t. k is the quiver's own
  // unit, 0.45u, and all local coordinates below are in it.
  const float pitch = 0.9f * t / static_cast<float>(n), k = 0.009375f * t;
  const float cs = std::cos(0.5f), sn = std::sin(0.5f);
  for (int i = 0; i < n; ++i) {
    const Point origin{x + 0.05f * t + (static_cast<float>(i) + 0.5f) * pitch + 2 * k, rail + 0.28f * t + 3 * k};
    // Turns a local offset by 0.5 radians about the quiver's origin. As y grows downward, the
    // mouth, at negative dy, swings to the right.
    const auto at = [&](float dx, float dy) {
      return Point{origin.x + k * (dx * cs - dy * sn), origin.y + k * (dx * sn + dy * cs)};
    };
    struct Shaft {
      float a, lean;
    };
    // Each shaft runs from the mouth at -12 to -26, and its lean moves the far end by 14 *
    // sin(0.15), about 2 units. The shafts precede the body, so the leather covers their lower
    // ends.
    for (const Shaft s : {Shaft{-4, -0.15f}, Shaft{0, 0}, Shaft{4, 0.15f}}) {
      const float l = std::sin(s.lean);
      capped(at(s.a, -12), at(s.a + 14 * l, -26), 2.4f * k, INK);
      capped(at(s.a, -12), at(s.a + 14 * l, -26), 1.5f * k, {0.831f, 0.627f, 0.400f, 1});
      // side mirrors the vane about the shaft: the pale one on the left, the red one on the right.
      for (const float side : {-1.0f, 1.0f}) {
        const std::array<Point, 4> vane{at(s.a + 9 * l, -20), at(s.a + 9 * l + 3.6f * side, -23),
                                        at(s.a + 14 * l + 3 * side, -27), at(s.a + 14 * l, -25)};
        fill_polygon(vane, side < 0 ? Colour{0.969f, 0.957f, 0.925f, 1} : TARGET_RED);
        shapes::stroke_closed_polyline(vane, 0.9f * k, INK);
      }
    }
    const std::array<Point, 4> body{at(-8, -12), at(8, -12), at(6.5f, 18), at(-6.5f, 18)};
    fill_polygon(body, LEATHER);
    // Shares the body's left edge, so the two must change together.
    const std::array<Point, 4> lit{at(-8, -12), at(-2, -12), at(-1.5f, 18), at(-6.5f, 18)};
    fill_polygon(lit, {0.690f, 0.478f, 0.259f, 1});
    shapes::stroke_closed_polyline(body, 1.4f * k, INK);
    for (const float sy : {-6.0f, 10.0f})
      shapes::stroke_polyline(std::array{at(-7.6f, sy), at(7.6f, sy)}, 2 * k, {0.290f, 0.173f, 0.078f, 1});
  }
}

}  // namespace

// Kind 0 reads the tile, 7 the rotation and 9 the hang; the other kinds look the same however they
// are placed. placed.decor is followed only for kind 9 and must not be null there. The unnamed
// parameter is the time, which nothing here uses.
void draw_archery_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float,
                        float cx, float cy) {
  const float t = tile, u = t / 48;
  const Point c{cx, cy};
  switch (kind) {
    case 0:
      return target(placed.tile, c, t, u);
    case 1:
      return hay_bales(c, t, u);
    case 2:
      return bow_stand(c, t, u);
    case 3:
      return arrow_barrel(x, y, c, t, u);
    case 4:
      return feather_crate(x, y, t, u);
    case 5:
      return hide_frame(x, y, c, t, u);
    case 6:
      return chopping_block(c, t, u);
    case 7:
      return rope_post(placed.rotation % 4, c, t, u);
    case 8:
      return arrow_sign(x, y, t, u);
    case 9:
      return quivers(x, y, t, u, static_cast<float>(placed.decor->hang));
    default:
      return;
  }
}

}  // namespace dm::client
