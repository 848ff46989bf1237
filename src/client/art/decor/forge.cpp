/*
 * Paints the forge's furnishings in pixels from the top-left corner of the piece, each picture
 * built from back to front out of filled shapes with ink outlines. draw_forge_decor is the way in
 * for placed pieces: it reduces the rotation to a mirror sign and an odd flag, and passes each
 * picture only what it uses. Tile coordinates seed the irregular shapes, so a piece looks the same
 * on each draw, and time moves the bellows, the water glints and the crank. Nothing is kept
 * between calls. draw_ore_heap can also be called directly with a seed and colours of the caller's
 * choosing.
 */
#include "client/art/decor/forge.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "base/angles.hpp"
#include "client/art/decor/decor_parts.hpp"
#include "client/art/decor/outline.hpp"
#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/hash.hpp"
#include "client/art/picture_parts.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

using base::PI;

// Ramps run from dark to light. The pictures here take entry 1 as the body colour and entry 2 as
// the lit one, so the order matters.
constexpr ColourRamp COPPER{Colour{0.486f, 0.212f, 0.071f, 1}, {0.788f, 0.408f, 0.173f, 1},
                            {0.949f, 0.659f, 0.384f, 1}, {0.969f, 0.788f, 0.604f, 1}};
constexpr ColourRamp IRON_ORE{Colour{0.231f, 0.141f, 0.125f, 1}, {0.490f, 0.290f, 0.235f, 1},
                              {0.722f, 0.514f, 0.435f, 1}, {0.824f, 0.647f, 0.588f, 1}};
constexpr ColourRamp BRIGHT_IRON{Colour{0.231f, 0.251f, 0.278f, 1}, {0.522f, 0.553f, 0.592f, 1},
                                 {0.761f, 0.784f, 0.812f, 1}, {0.910f, 0.922f, 0.933f, 1}};
using decor_parts::BRONZE;

using decor_parts::STONE;
constexpr Colour LIT_STONE{0.580f, 0.553f, 0.518f, 1};
using decor_parts::POST_WOOD;
constexpr Colour WOOD{0.612f, 0.416f, 0.220f, 1};
using decor_parts::LIGHT_WOOD;
constexpr Colour HANDLE_WOOD{0.541f, 0.353f, 0.188f, 1};
using decor_parts::IRON;

// Callers stroke after filling, so the whole width of the line shows, half of it lying over the
// fill.
template <std::size_t N>
void outline(const std::array<Point, N>& points, float width) {
  shapes::stroke_closed_polyline(points, width, INK);
}

// A rectangle from two opposite corners, so a mirrored one stays valid.
std::array<Point, 4> box(float xa, float ya, float xb, float yb) {
  const float l = std::min(xa, xb), r = std::max(xa, xb), t = std::min(ya, yb), b = std::max(ya, yb);
  return {Point{l, t}, {r, t}, {r, b}, {l, b}};
}

// Relies on the corner order that box gives: top left, top right, bottom right. Other orders could
// give a negative width or height.
void fill_box(const std::array<Point, 4>& c, const Colour& colour) {
  shapes::fill_rect(c[0].x, c[0].y, c[1].x - c[0].x, c[2].y - c[0].y, colour);
}

// The corners may come in swapped, as they do when a mirrored picture multiplies its offsets by m
// = -1.
void outlined_box(float xa, float ya, float xb, float yb, const Colour& colour, float width) {
  const auto c = box(xa, ya, xb, yb);
  fill_box(c, colour);
  outline(c, width);
}

using decor_parts::fraction;

// b swings between 0.07 and 0.14 and lifts the right end of the bag, the board and the handle
// together. tx shifts the phase, so bellows in different columns do not pump in step.
void bellows(float x, float y, float t, float m, float tx, float time) {
  // Line widths are designed for a 48 pixel tile. The floors keep them visible on small ones: at t
  // = 24, u is 0.5 and the thin lines stay at 0.6.
  const float u = t / 48;
  const Point a{x + 0.5f * t, y + 0.78f * t};
  const float b = 0.105f + 0.035f * std::sin(2.6f * time + tx);
  // Offsets are in tiles from the bottom middle of the piece; m flips only the horizontal part.
  const auto at = [&](float dx, float dy) { return Point{a.x + dx * m * t, a.y + dy * t}; };
  outlined_box(a.x - 0.19f * m * t, a.y - 0.22f * t, a.x - 0.13f * m * t, a.y, POST_WOOD, std::max(u, 0.6f));
  outlined_box(a.x + 0.17f * m * t, a.y - 0.22f * t, a.x + 0.23f * m * t, a.y, POST_WOOD, std::max(u, 0.6f));
  const std::array<Point, 4> bag{at(-0.24f, -0.32f), at(0.30f, -(0.30f + b)), at(0.30f, -0.25f), at(-0.24f, -0.27f)};
  fill_polygon(bag, {0.541f, 0.353f, 0.180f, 1});
  for (const float px : {-0.105f, 0.03f, 0.165f}) {
    // Down from the bag's top edge at that point along it.
    const float along = (px + 0.24f) / 0.54f;
    // Interpolates along the bag's sloping top edge, so the creases follow it as it moves. The
    // middle one is halfway: with b = 0.105 it starts at -0.3625.
    const Point top = at(px, -0.32f + along * (-(0.30f + b) + 0.32f));
    shapes::draw_line(top.x, top.y, top.x, a.y - 0.26f * t, std::max(u, 0.6f), {0.290f, 0.173f, 0.078f, 0.8f});
  }
  outline(bag, std::max(1.1f * u, 0.6f));
  // Its lower edge is the bag's upper edge, so both must use the same b or a gap opens between
  // them.
  const std::array<Point, 4> board{at(-0.24f, -0.32f), at(0.30f, -(0.30f + b)), at(0.30f, -(0.35f + b)),
                                   at(-0.24f, -0.36f)};
  fill_polygon(board, LIGHT_WOOD);
  outline(board, std::max(1.1f * u, 0.6f));
  outlined_box(a.x - 0.39f * m * t, a.y - 0.315f * t, a.x - 0.23f * m * t, a.y - 0.275f * t, IRON, std::max(u, 0.6f));
  const Point h0 = at(0.28f, -(0.34f + b)), h1 = at(0.40f, -(0.62f + b));
  draw_capped_line(h0.x, h0.y, h1.x, h1.y, std::max(0.045f * t, 1.0f), HANDLE_WOOD);
}

// Lies across two tiles when even and down two tiles when odd. The outline, the scatter of the
// lumps and the shovel's size all depend on odd and must be changed together.
void coal_heap(const game::Tile& tile, float x, float y, float t, bool odd) {
  const float u = t / 48;
  const std::uint32_t tx = tile.x, ty = tile.y;
  // Steps 18 degrees a point, so eleven points make a half turn. With y pointing down, starting at
  // 0 runs from right to left through the bottom, and starting at 180 from left to right over the
  // top.
  const auto ellipse_arc = [](Point c, float rx, float ry, float from_degrees, std::span<Point> out) {
    for (std::size_t k = 0; k < out.size(); ++k) {
      const float a = (from_degrees + 18 * static_cast<float>(k)) * (PI / 180);
      out[k] = {c.x + rx * std::cos(a), c.y + ry * std::sin(a)};
    }
  };
  Point c;
  std::vector<Point> heap;
  if (!odd) {
    c = {x + t, y + 0.8f * t};
    std::array<Point, 11> base;
    ellipse_arc(c, 0.85f * t, 0.12f * t, 0, base);
    const Point peak{x + 1.1f * t, y + 0.3f * t};
    std::array<Point, 7> rise, fall;
    shapes::bezier_points_into(rise, {x + 0.15f * t, y + 0.8f * t}, {x + 0.7f * t, y + 0.15f * t}, peak);
    shapes::bezier_points_into(fall, peak, {x + 1.55f * t, y + 0.38f * t}, {x + 1.85f * t, y + 0.8f * t});
    // The runs form one loop: the base ends at the left where rise begins, rise ends at the peak,
    // and fall returns to the base's right end.
    heap = join_outline_runs({base, rise, fall});
  } else {
    c = {x + 0.5f * t, y + 1.8f * t};
    std::array<Point, 11> top, base;
    ellipse_arc({x + 0.5f * t, y + 0.5f * t}, 0.36f * t, 0.38f * t, 180, top);
    ellipse_arc(c, 0.42f * t, 0.12f * t, 0, base);
    // Here the runs do not meet, and the straight links between them become the heap's long sides.
    heap = join_outline_runs({top, base});
  }
  fill_polygon(heap, {0.149f, 0.141f, 0.149f, 1});

  // tx and ty are 32 bit unsigned, so these products wrap in a defined way and give the same heap
  // each time.
  const std::uint32_t kx = tx * 0x27D4EB2Fu, ky = ty * 0x27D4EB2Fu;
  struct Salts {
    std::uint32_t a, r;
  };
  const std::size_t hashed = odd ? 24 : 16;
  // The last two lumps hash from the tile alone, without their index.
  const std::array<Salts, 2> extra = odd ? std::array<Salts, 2>{Salts{0x880013C3u, 0xFE0ECA44u}, {0xBE698B12u, 0xC8675295u}}
                                         : std::array<Salts, 2>{Salts{0x81786749u, 0x5F7D98CAu}, {0x9FA2FE98u, 0x41A7011Bu}};
  const Salts indexed = odd ? Salts{0x9019AB5Bu, 0xE61772DCu} : Salts{0xE41E1C59u, 0x3A1BE3DAu};
  // Room for the larger case, 24 + 2 for odd; the even heap fills only 18. Raising hashed means
  // raising this size too.
  std::array<Point, 26> lumps;
  const std::size_t count = hashed + 2;
  for (std::size_t i = 0; i < count; ++i) {
    float a = 0, r = 0;
    if (i < hashed) {
      const std::uint32_t k = static_cast<std::uint32_t>(i) * 0x165667B1u;
      // a takes the column and r the row, so heaps of the same orientation in one column share all
      // their a values and differ only in r.
      a = unit_hash(k ^ kx ^ indexed.a);
      r = unit_hash(k ^ ky ^ indexed.r);
    } else {
      a = unit_hash(kx ^ extra[i - hashed].a);
      r = unit_hash(ky ^ extra[i - hashed].r);
    }
    if (!odd) {
      // Scatters over a mound: r pushes a lump sideways and lowers the arch. For a = 0.5, r = 0
      // gives a height of 0.5 above c, level with the peak, and r = 1 gives 0.365.
      const float angle = PI * a;
      lumps[i] = {c.x + 0.825f * r * std::cos(angle) * t, c.y + (-0.45f * std::sin(angle) * (1 - 0.3f * r) - 0.05f) * t};
    } else {
      // The upright heap is nearly a column, so a is spread evenly over 0.3 to each side and r
      // over the height.
      lumps[i] = {c.x + 0.3f * (2 * a - 1) * t, c.y + (-1.36f * r - 0.06f) * t};
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    const Point l = lumps[i];
    std::array<Point, 5> lump;
    blob_points_into(lump, l.x, l.y, 0.07f * t, 0.05f * t, tx + static_cast<std::uint32_t>(i));
    shapes::fill_polygon_fan(l.x, l.y, lump, i % 3 == 0 ? Colour{0.071f, 0.067f, 0.075f, 1} : Colour{0.231f, 0.220f, 0.227f, 1});
    shapes::fill_circle(l.x - 0.02f * t, l.y - 0.02f * t, 0.015f * t, {0.416f, 0.400f, 0.416f, 0.8f});
  }
  // Stroked after the lumps, so the ink stays unbroken where a lump crosses the rim.
  shapes::stroke_closed_polyline(heap, std::max(1.4f * u, 0.8f), INK);

  // Shrinks the shovel for the narrow heap. Its far end is then 0.5 + 0.62 * 0.6 = 0.872 tiles
  // from the left; at full size it would be 1.12, outside the single column.
  const float sa = odd ? 0.6f : 1, sb = odd ? 0.9f : 1;
  draw_capped_line(c.x + 0.3f * sa * t, c.y - 0.42f * sb * t, c.x + 0.62f * sa * t, c.y - sb * t,
                   std::max(0.05f * t * std::min(sa, sb), 1.0f), HANDLE_WOOD);
  const std::array<Point, 4> blade{Point{c.x + 0.2f * sa * t, c.y - 0.38f * sb * t},
                                   {c.x + 0.38f * sa * t, c.y - 0.46f * sb * t},
                                   {c.x + 0.32f * sa * t, c.y - 0.22f * sb * t},
                                   {c.x + 0.18f * sa * t, c.y - 0.2f * sb * t}};
  fill_polygon(blade, BRIGHT_IRON[1]);
  outline(blade, std::max(1.1f * u, 0.6f));
}

// A top view above a front face: the lowest 0.34 is the face and the rest up to 0.11 is the rim
// with water set into it. Odd turns swap the proportions but keep the face's height, so the trough
// is redrawn and not rotated.
void quench_trough(float x, float y, float t, bool odd, float time) {
  const float u = t / 48;
  const float w = odd ? 0.8f : 1.8f, h = odd ? 1.85f : 0.85f;
  const float x0 = x + 0.1f * t;
  shapes::fill_rect(x0, y + (h - 0.34f) * t, w * t, 0.34f * t, STONE);
  shapes::fill_rect(x0, y + (h - 0.34f) * t, 0.25f * w * t, 0.34f * t, {0.580f, 0.553f, 0.518f, 0.6f});
  shapes::fill_rect(x0, y + 0.11f * t, w * t, (h - 0.45f) * t, LIT_STONE);
  shapes::fill_rect(x + 0.17f * t, y + 0.18f * t, (w - 0.14f) * t, (h - 0.57f) * t, {0.165f, 0.384f, 0.627f, 1});
  shapes::fill_rect(x + 0.17f * t, y + 0.18f * t, (w - 0.14f) * t, 0.05f * t, {0.220f, 0.204f, 0.184f, 1});
  const float thickness = std::max(0.025f * t, 0.6f);
  for (int k = 0; k < 3; ++k) {
    // Three glints a third of a cycle apart. The sine is 0 at both ends of the cycle, so the jump
    // of f back to 0 is not seen; at f = 0.5 alpha peaks at 0.35. The max removes a negative
    // result from rounding.
    const float f = fraction(0.4f * time + static_cast<float>(k) / 3);
    const float alpha = std::max(0.35f * std::sin(PI * f), 0.0f);
    const Colour glint{0.894f, 0.945f, 0.969f, alpha};
    if (!odd) {
      constexpr std::array<std::array<float, 2>, 3> spans{{{0.2f, 0.3f}, {0.45f, 0.55f}, {0.7f, 0.8f}}};
      const float gy = y + 0.11f * t + 0.55f * (h - 0.45f) * t;
      shapes::draw_line(x0 + spans[k][0] * w * t, gy, x0 + spans[k][1] * w * t, gy, thickness, glint);
    } else {
      // Spaces the glints at a quarter, half and three quarters of the water's height: 0.5, 0.82
      // and 1.14 tiles down.
      const float gy = y + 0.18f * t + 0.25f * static_cast<float>(k + 1) * (h - 0.57f) * t;
      shapes::draw_line(x0 + 0.3f * w * t, gy, x0 + 0.55f * w * t, gy, thickness, glint);
    }
  }
  outline(box(x0, y + 0.11f * t, x0 + w * t, y + h * t), std::max(1.4f * u, 0.8f));
}

// The bench and posts are symmetric about cx, so m shows only in the side the crank is on.
void grindstone(float x, float y, float t, float m, float time) {
  const float u = t / 48, cx = x + 0.5f * t;
  outlined_box(cx - 0.28f * m * t, y + 0.64f * t, cx + 0.28f * m * t, y + 0.76f * t, WOOD, std::max(u, 0.6f));
  outlined_box(cx - 0.23f * m * t, y + 0.28f * t, cx - 0.17f * m * t, y + 0.66f * t, POST_WOOD, std::max(u, 0.6f));
  outlined_box(cx + 0.17f * m * t, y + 0.28f * t, cx + 0.23f * m * t, y + 0.66f * t, POST_WOOD, std::max(u, 0.6f));
  shapes::fill_ellipse(cx, y + 0.36f * t, 0.1f * t, 0.27f * t, STONE);
  // The light comes from the left whichever way the stone faces.
  shapes::fill_ellipse(cx - 0.02f * t, y + 0.33f * t, 0.05f * t, 0.18f * t, LIT_STONE);
  shapes::draw_ellipse_outline(cx, y + 0.36f * t, 0.1f * t, 0.27f * t, std::max(1.4f * u, 0.8f), INK);
  // Only the crank's outer end moves, between 0.26 and 0.46 down the tile; its x stays fixed, as
  // for a wheel seen edge-on. The grip adds the same 0.1 * s to both ends and so stays attached.
  const float s = std::sin(3 * time);
  shapes::draw_line(cx + 0.2f * m * t, y + 0.36f * t, cx + 0.32f * m * t, y + (0.36f + 0.1f * s) * t,
                    std::max(0.035f * t, 1.0f), IRON);
  draw_capped_line(cx + 0.32f * m * t, y + (0.36f + 0.1f * s) * t, cx + 0.36f * m * t, y + (0.44f + 0.1f * s) * t,
                   std::max(0.05f * t, 1.0f), HANDLE_WOOD);
}

// The weapon stand runs along the tile row for even turns, down the column for odd.
struct Stand {
  bool odd;
  float x, y, t, u;
  // s runs from 0 to 1 along the stand. Even: x from 0.12 to 1.88 at y = 0.76. Odd: y from 0.36 to
  // 1.76 at x = 0.42.
  Point point(float s) const {
    return odd ? Point{x + 0.42f * t, y + (0.36f + 1.4f * s) * t} : Point{x + (0.12f + 1.76f * s) * t, y + 0.76f * t};
  }
  // Where a weapon stands. On the column stand it is moved 0.14 to the right, clear of the rails.
  Point base(float s) const {
    const Point p = point(s);
    return {p.x + (odd ? 0.14f * t : 0), p.y};
  }
};

void draw_stand_post(const Stand& stand, float s) {
  const float t = stand.t;
  const Point p = stand.point(s);
  // On the row stand the shift grows with s: the first post starts at its point and the last ends
  // at its own, so both stay within the rails' length. On the column stand the post is centred.
  const float bx = p.x - (stand.odd ? 0.035f * t : 0.07f * s * t);
  outlined_box(bx, p.y - 0.7f * t, bx + 0.07f * t, p.y, POST_WOOD, std::max(stand.u, 0.6f));
}

void weapon_stand(float x, float y, float t, bool odd) {
  const Stand stand{odd, x, y, t, t / 48};
  const float line = std::max(stand.u, 0.6f);
  draw_stand_post(stand, 0);
  // The column stand's second post is the nearest one, so it waits until the end, where it covers
  // the rails.
  if (!odd) draw_stand_post(stand, 1);
  const Point a = stand.point(0), b = stand.point(1);
  struct Rail {
    Colour colour;
    float h, d;
    bool outlined;
  };
  for (const Rail rail : {Rail{POST_WOOD, 0.62f, 0.06f, true}, Rail{{0.290f, 0.180f, 0.110f, 1}, 0.12f, 0.05f, false}}) {
    const Point corner = odd ? Point{a.x - 0.03f * t, a.y - rail.h * t} : Point{a.x, a.y - rail.h * t};
    // Along the row a rail is b.x - a.x long and d deep. Down the column it becomes an upright
    // strip 0.06 wide, with d added to its length: 1.46 tiles for the upper one.
    const float w = odd ? 0.06f * t : b.x - a.x, h = odd ? (b.y - a.y) + rail.d * t : rail.d * t;
    shapes::fill_rect(corner.x, corner.y, w, h, rail.colour);
    if (rail.outlined) outline(box(corner.x, corner.y, corner.x + w, corner.y + h), line);
  }
  struct Sword {
    float s;
    const ColourRamp* ramp;
  };
  // Weapons are drawn in rising s, from 0.22 to 0.82, so down the column the nearer ones overlap
  // those behind.
  for (const Sword sword : {Sword{0.22f, &BRIGHT_IRON}, Sword{0.38f, &BRONZE}}) {
    const Point p = stand.base(sword.s);
    const ColourRamp& ramp = *sword.ramp;
    const std::array<Point, 5> blade{Point{p.x - 0.025f * t, p.y - 0.12f * t}, {p.x + 0.025f * t, p.y - 0.12f * t},
                                     {p.x + 0.022f * t, p.y - 0.58f * t}, {p.x, p.y - 0.64f * t},
                                     {p.x - 0.022f * t, p.y - 0.58f * t}};
    fill_polygon(blade, ramp[1]);
    shapes::draw_line(p.x - 0.008f * t, p.y - 0.14f * t, p.x - 0.008f * t, p.y - 0.58f * t, line, ramp[2]);
    outline(blade, line);
    shapes::fill_rect(p.x - 0.07f * t, p.y - 0.66f * t, 0.14f * t, 0.03f * t, {0.133f, 0.149f, 0.169f, 1});
    shapes::fill_rect(p.x - 0.018f * t, p.y - 0.8f * t, 0.036f * t, 0.14f * t, HANDLE_WOOD);
    shapes::fill_circle(p.x, p.y - 0.81f * t, 0.025f * t, ramp[2]);
  }
  const Point q = stand.base(0.58f);
  draw_capped_line(q.x, q.y - 0.1f * t, q.x + 0.08f * t, q.y - 0.72f * t, std::max(0.04f * t, 1.0f), HANDLE_WOOD);
  const std::array<Point, 4> head{Point{q.x + 0.07f * t, q.y - 0.66f * t}, {q.x + 0.2f * t, q.y - 0.72f * t},
                                  {q.x + 0.21f * t, q.y - 0.56f * t}, {q.x + 0.06f * t, q.y - 0.58f * t}};
  fill_polygon(head, BRIGHT_IRON[1]);
  outline(head, line);
  const Point sp = stand.base(0.82f);
  const Point s{sp.x, sp.y - 0.42f * t};
  // Seen edge-on down the column.
  const float f = odd ? 0.55f : 1, w = std::max(1.4f * stand.u, 0.8f);
  // Larger than the wood by w / 2 on both radii, which leaves an ink ring once the wood is filled
  // in.
  shapes::fill_ellipse(s.x, s.y, 0.17f * t * f + w / 2, 0.17f * t + w / 2, INK);
  shapes::fill_ellipse(s.x, s.y, 0.17f * t * f, 0.17f * t, WOOD);
  shapes::draw_ellipse_outline(s.x, s.y, 0.14f * t * f, 0.14f * t, std::max(0.03f * t, 1.0f), IRON);
  shapes::fill_ellipse(s.x, s.y, 0.05f * t * f, 0.05f * t, {0.451f, 0.486f, 0.529f, 1});
  if (odd) draw_stand_post(stand, 1);
}

// The tile's hash nudges the crate sideways by v - 0.5 tenths of a tile. Positions use ox and not
// x from here on, so that the parts stay together.
void ingot_crate(const game::Tile& tile, float x, float y, float t) {
  const float u = t / 48;
  const float v = unit_hash((std::uint32_t{tile.x} * 0x165667B1u) ^ (std::uint32_t{tile.y} * 0x27D4EB2Fu) ^ 0x82484DC6u);
  const float ox = x + (v - 0.5f) * 0.1f * t;
  const auto at = [&](float a, float b) { return Point{ox + a * t, y + b * t}; };
  const Colour grain{0.478f, 0.306f, 0.157f, 1};
  const auto line = [&](float a0, float b0, float a1, float b1, float width, const Colour& colour) {
    const Point p = at(a0, b0), q = at(a1, b1);
    shapes::draw_line(p.x, p.y, q.x, q.y, width, colour);
  };
  shapes::fill_rect(ox + 0.17f * t, y + 0.38f * t, 0.66f * t, 0.46f * t, WOOD);
  const float thin = std::max(u, 0.6f), frame = std::max(0.05f * t, 1.0f);
  // These offsets are already in pixels and are added to y directly, unlike those given to at. For
  // t = 48 they are 25.6 and 32.96, the thirds of the front.
  for (const float b : {0.38f * t + 0.46f * t / 3, 0.38f * t + 2 * 0.46f * t / 3}) {
    shapes::draw_line(ox + 0.17f * t, y + b, ox + 0.83f * t, y + b, thin, {0.478f, 0.306f, 0.157f, 0.7f});
  }
  // Inset by 0.04 from the crate's sides: half of the 0.05 stroke reaches outwards, so the frame
  // stays inside the front.
  shapes::stroke_closed_polyline(box(ox + 0.21f * t, y + 0.42f * t, ox + 0.79f * t, y + 0.80f * t), frame, grain);
  line(0.23f, 0.78f, 0.77f, 0.44f, frame, grain);
  shapes::fill_rect(ox + 0.17f * t, y + 0.12f * t, 0.66f * t, 0.26f * t, LIGHT_WOOD);
  line(0.17f, 0.25f, 0.83f, 0.25f, thin, {0.478f, 0.306f, 0.157f, 0.6f});
  outline(box(ox + 0.17f * t, y + 0.12f * t, ox + 0.83f * t, y + 0.84f * t), std::max(1.4f * u, 0.8f));
  line(0.17f, 0.38f, 0.83f, 0.38f, thin, parts::with_alpha(INK, 0.6f));
  struct Ingot {
    float ox, oy;
    const ColourRamp* ramp;
  };
  // The two lower ingots come first and the raised one last, so it appears to rest on both. These
  // ox and oy are offsets in tiles, while the outer ox is a pixel position.
  for (const Ingot ingot : {Ingot{-0.15f, 0.02f, &BRONZE}, Ingot{0.12f, 0.03f, &BRIGHT_IRON},
                            Ingot{-0.02f, -0.06f, &BRONZE}}) {
    const Point c{ox + (0.5f + ingot.ox) * t, y + (0.25f + ingot.oy) * t};
    const std::array<Point, 4> top{Point{c.x - 0.13f * t, c.y + 0.04f * t}, {c.x + 0.13f * t, c.y + 0.04f * t},
                                   {c.x + 0.10f * t, c.y - 0.03f * t}, {c.x - 0.10f * t, c.y - 0.03f * t}};
    fill_polygon(top, (*ingot.ramp)[2]);
    shapes::fill_rect(c.x - 0.13f * t, c.y + 0.04f * t, 0.26f * t, 0.04f * t, (*ingot.ramp)[1]);
    // Goes round the top and front faces as one shape; only the change of colour marks the edge
    // between them.
    const std::array<Point, 6> edge{Point{c.x - 0.13f * t, c.y + 0.08f * t}, {c.x + 0.13f * t, c.y + 0.08f * t},
                                    {c.x + 0.13f * t, c.y + 0.04f * t},      {c.x + 0.10f * t, c.y - 0.03f * t},
                                    {c.x - 0.10f * t, c.y - 0.03f * t},      {c.x - 0.13f * t, c.y + 0.04f * t}};
    outline(edge, thin);
  }
}

}  // namespace

// Stacks rocks in rows of three, two and one, lowest row first, so the upper ones overlap those
// beneath.
void draw_ore_heap(std::uint32_t seed, float x, float y, float t, const ColourRamp& ramp) {
  const float u = t / 48;
  const Point base{x + 0.5f * t, y + 0.74f * t};
  constexpr std::array<Point, 6> ROCKS{Point{-0.22f, 0}, {0, 0.01f}, {0.22f, 0}, {-0.11f, -0.12f}, {0.11f, -0.12f},
                                       {0, -0.23f}};
  for (std::uint32_t i = 0; i < ROCKS.size(); ++i) {
    const Point c{base.x + ROCKS[i].x * t, base.y + ROCKS[i].y * t};
    std::array<Point, 6> rock;
    // Consecutive seeds share three of their six shapes at other places in the heap: seed 4 uses
    // 12 to 17 and seed 5 uses 15 to 20.
    blob_points_into(rock, c.x, c.y, 0.12f * t, 0.09f * t, 3 * seed + i);
    shapes::fill_polygon_fan(c.x, c.y, rock, STONE);
    const Point lit_centre{c.x - 0.02f * t, c.y - 0.02f * t};
    std::array<Point, 6> lit;
    for (std::size_t k = 0; k < rock.size(); ++k) {
      // Shrinks the rock to 0.55 about its centre and shifts it up and left. The shift must match
      // lit_centre, the hub of the fan: a corner 0.12 to the right ends up 0.046 to the right.
      lit[k] = {(rock[k].x - c.x) * 0.55f + c.x - 0.02f * t, (rock[k].y - c.y) * 0.55f + c.y - 0.02f * t};
    }
    shapes::fill_polygon_fan(lit_centre.x, lit_centre.y, lit, LIT_STONE);
    outline(rock, std::max(1.1f * u, 0.6f));
    shapes::fill_circle(c.x + 0.03f * t, c.y + 0.01f * t, 0.035f * t, ramp[1]);
    shapes::fill_circle(c.x + 0.02f * t, c.y, 0.015f * t, ramp[2]);
  }
}

void draw_forge_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time) {
  // The mask keeps the rotation within 0 to 3.
  const std::uint8_t rotation = placed.rotation & 3;
  // Only rotation 2 faces the other way; rotation 3 keeps the upright picture.
  const float m = rotation == 2 ? -1.0f : 1.0f;
  // Used by the pieces that lie across or down their tiles. The ore heaps and the crate ignore the
  // rotation.
  const bool odd = rotation % 2 == 1;
  switch (kind) {
    case 0:
      // The column is the only seed, so heaps in the same column have the same rocks.
      return draw_ore_heap(placed.tile.x, x, y, tile, COPPER);
    case 1:
      return draw_ore_heap(placed.tile.x, x, y, tile, IRON_ORE);
    case 2:
      return bellows(x, y, tile, m, static_cast<float>(placed.tile.x), time);
    case 3:
      return coal_heap(placed.tile, x, y, tile, odd);
    case 4:
      return quench_trough(x, y, tile, odd, time);
    case 5:
      return grindstone(x, y, tile, m, time);
    case 6:
      return weapon_stand(x, y, tile, odd);
    case 7:
      return ingot_crate(placed.tile, x, y, tile);
    default:
      return;
  }
}

}  // namespace dm::client
