/*
 * Paints market stalls and the broker's desk as flat shapes laid over one another, so the order of
 * the calls decides what stays visible. A stall is laid out in a model space three tiles along the
 * front and two deep, and its pieces pass through project, which keeps their edges together in the
 * four rotations. draw_market_stall picks the pieces a view shows and their order. The desk has no
 * such model: its front and side views use screen offsets directly and share the ledger, ink pot
 * and scales.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <compare>

#include "base/numeric.hpp"
#include "base/angles.hpp"
#include "client/art/decor/decor_parts.hpp"
#include "client/art/decor/market.hpp"
#include "client/art/decor/market_parts.hpp"
#include "client/art/decor/outline.hpp"
#include "client/art/geometry.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;
using market_art::edge_width;
using market_art::outline_rect;
using market_art::post_width;
using market_art::POST_WOOD;
using market_art::thin_width;
using parts::with_alpha;

using base::PI;

constexpr Colour DESK_FACE{0.333f, 0.2f, 0.114f, 1};
constexpr Colour DESK_DRAWER{0.18f, 0.102f, 0.055f, 1};
constexpr Colour DESK_TOP{0.435f, 0.275f, 0.157f, 1};
constexpr Colour DESK_CLOTH{0.239f, 0.353f, 0.271f, 1};

// The pale second stripe, shared by the first two palettes, the red one and the blue one.
constexpr std::array<Colour, 4> RED_STRIPE{Colour{0.663f, 0.616f, 0.518f, 1}, {0.902f, 0.863f, 0.769f, 1},
                                           {0.949f, 0.918f, 0.843f, 1}, {0.984f, 0.965f, 0.918f, 1}};

// Packs two four-colour ramps into one list: a becomes entries 0 to 3 and b entries 4 to 7. The
// awning and valance reach the second ramp by adding 4 to an index, so this order must hold.
constexpr StallPalette palette_of(std::array<Colour, 4> a, std::array<Colour, 4> b) {
  return {a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3]};
}

// Indexed by stall kind. Within a ramp the valance takes entry 0, the awning's base fill entry 1
// and its lighter upper band entry 2.
constexpr std::array<StallPalette, 4> STALL_PALETTES{
    palette_of({Colour{0.42f, 0.114f, 0.094f, 1}, {0.659f, 0.2f, 0.169f, 1}, {0.773f, 0.29f, 0.251f, 1},
                {0.867f, 0.431f, 0.388f, 1}},
               RED_STRIPE),
    palette_of({Colour{0.106f, 0.212f, 0.337f, 1}, {0.176f, 0.353f, 0.549f, 1}, {0.259f, 0.455f, 0.671f, 1},
                {0.416f, 0.592f, 0.784f, 1}},
               RED_STRIPE),
    palette_of({Colour{0.133f, 0.275f, 0.122f, 1}, {0.247f, 0.478f, 0.227f, 1}, {0.337f, 0.584f, 0.31f, 1},
                {0.486f, 0.714f, 0.447f, 1}},
               {Colour{0.671f, 0.624f, 0.502f, 1}, {0.925f, 0.886f, 0.769f, 1}, {0.961f, 0.929f, 0.835f, 1},
                {0.984f, 0.969f, 0.918f, 1}}),
    palette_of({Colour{0.424f, 0.29f, 0.071f, 1}, {0.753f, 0.541f, 0.165f, 1}, {0.851f, 0.643f, 0.263f, 1},
                {0.925f, 0.757f, 0.447f, 1}},
               {Colour{0.235f, 0.149f, 0.078f, 1}, {0.369f, 0.235f, 0.133f, 1}, {0.478f, 0.318f, 0.192f, 1},
                {0.584f, 0.416f, 0.275f, 1}}),
};

// A model point (lx along the front, ly towards the customer, z up), turned
// into the footprint and lifted up the screen by its height.
Point project(const StallPlacement& at, float lx, float ly, float z) {
  float fx = lx, fy = ly;
  // Odd turns make the footprint 2 wide and 3 deep, hence the 2 and 3 in the mirrored terms. In
  // rotation 1 a point at lx 0.12, ly 1.25 lands at fx 0.75, fy 0.12, so the customer's side faces
  // left.
  switch (at.rotation & 3) {
    case 1:
      fx = 2 - ly, fy = lx;
      break;
    case 2:
      fx = 3 - lx, fy = 2 - ly;
      break;
    case 3:
      fx = ly, fy = 3 - lx;
      break;
    default:
      break;
  }
  // Height comes straight off the screen y: in rotation 0, ly 1.3 at z 1.05 lands 0.25 tile below
  // at.y.
  return {at.x + fx * at.tile, at.y + (fy - z) * at.tile};
}

using decor_parts::lerp;

// Start lx, ly, z, then end lx, ly, z. These must match the awning's front corners p3 and p2, or
// the valance would come away from the cloth.
constexpr StallEdge FRONT_EDGE{0.02f, 1.3f, 1.05f, 2.98f, 1.3f, 1.05f};

}  // namespace

// Kinds above 3 share the last palette, just as they share the default goods in draw_stall_goods.
const StallPalette& stall_palette(std::uint8_t kind) { return STALL_PALETTES[std::min<std::uint8_t>(kind, 3)]; }

void draw_stall_posts(const StallPlacement& at, std::span<const float> lxs, float ly, float height) {
  const float t = at.tile;
  for (const float lx : lxs) {
    // Only the foot is projected; the post then rises up the screen by height, which the calls
    // here take from the awning's z at that edge, 1.32 at the back and 1.05 at the front.
    const Point g = project(at, lx, ly, 0);
    const float left = g.x - 0.035f * t, top = g.y - height * t;
    shapes::fill_rect(left, top, 0.07f * t, height * t, POST_WOOD);
    outline_rect(left, top, left + 0.07f * t, g.y, post_width(t));
  }
}

void draw_stall_awning(const StallPlacement& at, const StallPalette& palette) {
  const Point p0 = project(at, 0.02f, 0.05f, 1.32f), p1 = project(at, 2.98f, 0.05f, 1.32f);
  const Point p2 = project(at, 2.98f, 1.3f, 1.05f), p3 = project(at, 0.02f, 1.3f, 1.05f);
  const auto back = [&](float t) { return lerp(p0, p1, t); };
  // Runs from p3 to p2 so that t grows along lx on both edges; the other way round the stripes
  // would cross.
  const auto front = [&](float t) { return lerp(p3, p2, t); };
  const auto mid = [&](float t) {
    const Point b = back(t), f = front(t);
    return Point{0.65f * b.x + 0.35f * f.x, 0.65f * b.y + 0.35f * f.y};
  };
  for (int i = 0; i < 6; ++i) {
    const float t0 = static_cast<float>(i) / 6, t1 = static_cast<float>(i + 1) / 6;
    // Even stripes start at palette entry 0 and odd ones at 4, so stripe 3 is filled with entry 5
    // and its upper 35 percent tinted with entry 6.
    const std::size_t ramp = static_cast<std::size_t>(i % 2) * 4;
    shapes::fill_quad(back(t0), back(t1), front(t1), front(t0), palette[ramp + 1]);
    shapes::fill_quad(back(t0), back(t1), mid(t1), mid(t0), with_alpha(palette[ramp + 2], 0.6f));
  }
  const std::array<Point, 4> corners{p0, p1, p2, p3};
  shapes::stroke_closed_polyline(corners, edge_width(at.tile), INK);
}

// Hangs a row of round-ended flaps from the edge e. A point is the edge at fraction t moved by f
// times the drop, so f 0 lies on the edge and f 1 at a flap's tip. stripe is how many neighbouring
// flaps share a colour; it divides i, so it must not be 0.
void draw_stall_valance(const StallPlacement& at, const StallPalette& palette, const StallEdge& e,
                        const StallDrop& drop, unsigned stripe) {
  const float length = std::sqrt((e.lx1 - e.lx0) * (e.lx1 - e.lx0) + (e.ly1 - e.ly0) * (e.ly1 - e.ly0));
  // About four flaps to a tile, measured without z. FRONT_EDGE is 2.96 long, which gives 11.84 and
  // so 12 flaps; with stripe 2 they form six colour pairs, one under each awning stripe. The floor
  // of 1 keeps the divisions by n valid on a very short edge.
  const unsigned n = std::max(base::saturate_cast<unsigned>(std::round(4 * length)), 1u);
  const auto point = [&](float t, float f) {
    return project(at, e.lx0 + t * (e.lx1 - e.lx0) + f * drop.dlx, e.ly0 + t * (e.ly1 - e.ly0) + f * drop.dly,
                   e.z0 + t * (e.z1 - e.z0) + f * drop.dz);
  };
  for (unsigned i = 0; i < n; ++i) {
    const float t0 = static_cast<float>(i) / static_cast<float>(n);
    const float t1 = static_cast<float>(i + 1) / static_cast<float>(n);
    const float mid = (t0 + t1) / 2, half = (t1 - t0) / 2;
    const std::array<Point, 3> top{point(t0, 0), point(t1, 0), point(t1, 0.5f)};
    std::array<Point, 7> tongue;
    for (unsigned k = 0; k < 7; ++k) {
      const float theta = static_cast<float>(30 * k) * (PI / 180);
      tongue[k] = point(mid + half * std::cos(theta), 0.5f + 0.5f * std::sin(theta));
    }
    const std::array<Point, 1> last{point(t0, 0.5f)};
    // The tongue starts where top ends and finishes on last, so at ordinary tile sizes the join
    // turns 11 points into 9.
    const auto flap = join_outline_runs({top, tongue, last});
    fill_polygon(flap, palette[((i / stripe) % 2) * 4]);
    shapes::stroke_closed_polyline(flap, post_width(at.tile), INK);
  }
}

void draw_stall_counter(const StallPlacement& at, const StallPalette& palette) {
  const float t = at.tile;
  // Two opposite floor corners are enough, because quarter turns keep the sides level and upright.
  // A turn can swap them, so the min and max below restore the screen order.
  const Point a = project(at, 0.15f, 1.15f, 0), b = project(at, 2.85f, 1.75f, 0);
  const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  const float near_y = std::max(a.y, b.y), far = std::min(a.y, b.y);
  // The top is the floor plan lifted by h. In rotation 0 it runs from 0.69 to 1.29 tiles below
  // at.y, and the face from there to 1.75.
  const float h = 0.46f * t, face_top = near_y - h, top_top = far - h;
  const float w = right - left;
  shapes::fill_rect(left, face_top, w, h, {0.612f, 0.416f, 0.22f, 1});
  const Colour seam{0.478f, 0.306f, 0.157f, 0.8f};
  shapes::draw_line(left + w / 3, face_top, left + w / 3, near_y, thin_width(t), seam);
  shapes::draw_line(left + 2 * w / 3, face_top, left + 2 * w / 3, near_y, thin_width(t), seam);
  const std::uint8_t rotation = at.rotation & 3;
  if (rotation == 0) {
    shapes::fill_quad({left + 0.15f * t, face_top}, {right - 0.15f * t, face_top},
                      {right - 0.25f * t, face_top + 0.22f * t}, {left + 0.25f * t, face_top + 0.22f * t}, palette[1]);
  }
  shapes::fill_rect(left, top_top, w, face_top - top_top, {0.725f, 0.529f, 0.298f, 1});
  // From the side, the cloth shows as a strip along the customer's edge of the top: left in
  // rotation 1, right in rotation 3.
  if (rotation % 2 == 1) {
    const float sx = rotation == 1 ? left : right - 0.08f * t;
    shapes::fill_rect(sx, top_top + 0.15f * t, 0.08f * t, (face_top - top_top) - 0.3f * t, palette[1]);
  }
  outline_rect(left, top_top, right, near_y, edge_width(t));
}

void draw_stall_goods(const StallPlacement& at, std::uint8_t kind) {
  const float t = at.tile;
  struct Place {
    Point at;
    unsigned k;
  };
  std::array<Place, 9> places;
  for (unsigned k = 0; k < 9; ++k) {
    // The row is centred, with lx from 0.492 to 2.508, and z 0.46 has to match the counter's
    // height. k is stored with the point because sorting moves the places while the colours depend
    // on k.
    const Point p = project(at, 0.492f + 0.252f * static_cast<float>(k), k % 2 == 0 ? 1.41f : 1.49f, 0.46f);
    places[k] = {{p.x, p.y - 0.02f * t}, k};
  }
  // Goods lower on the screen are painted later and overlap those behind them. In rotation 0 that
  // puts the even row before the odd one; in rotation 3 it reverses k. The strong order stays
  // valid for the sort even with a NaN, and ties keep their k order.
  std::stable_sort(places.begin(), places.end(),
                   [](const Place& a, const Place& b) { return std::strong_order(a.at.y, b.at.y) < 0; });
  constexpr std::array<Colour, 4> JARS{Colour{0.239f, 0.353f, 0.541f, 1}, {0.659f, 0.2f, 0.169f, 1},
                                       {0.839f, 0.698f, 0.29f, 1}, {0.31f, 0.49f, 0.271f, 1}};
  for (const Place& place : places) {
    const float cx = place.at.x, cy = place.at.y;
    const unsigned k = place.k;
    switch (kind) {
      case 0: {
        const bool green = k % 3 == 2;
        shapes::fill_circle(cx, cy, 0.075f * t, green ? Colour{0.125f, 0.275f, 0.165f, 1} : Colour{0.478f, 0.118f, 0.094f, 1});
        shapes::fill_circle(cx, cy, 0.06f * t, green ? Colour{0.29f, 0.569f, 0.275f, 1} : Colour{0.776f, 0.227f, 0.18f, 1});
        shapes::fill_circle(cx - 0.02f * t, cy - 0.02f * t, 0.018f * t, {0.969f, 0.847f, 0.784f, 1});
        break;
      }
      case 1:
        shapes::fill_rounded_rect({cx - 0.07f * t, cy - 0.1f * t, 0.14f * t, 0.18f * t}, 0.05f * t, JARS[k % 4]);
        shapes::draw_ellipse_outline(cx, cy - 0.1f * t, 0.07f * t, 0.03f * t, thin_width(t), INK);
        break;
      case 2: {
        const bool even = k % 2 == 0;
        shapes::fill_ellipse(cx, cy, 0.09f * t, 0.045f * t,
                             even ? Colour{0.776f, 0.608f, 0.416f, 1} : Colour{0.561f, 0.655f, 0.722f, 1});
        shapes::fill_circle(cx + 0.07f * t, cy, 0.03f * t,
                            even ? Colour{0.651f, 0.486f, 0.31f, 1} : Colour{0.424f, 0.522f, 0.588f, 1});
        break;
      }
      default:
        shapes::fill_rounded_rect({cx - 0.06f * t, cy - 0.12f * t, 0.12f * t, 0.16f * t}, 0.05f * t,
                                  k % 2 == 0 ? Colour{0.784f, 0.698f, 0.541f, 1} : Colour{0.58f, 0.278f, 0.18f, 1});
        shapes::fill_ellipse(cx, cy - 0.12f * t, 0.05f * t, 0.018f * t, {0.353f, 0.165f, 0.11f, 1});
        break;
    }
  }
}

void draw_market_stall(const StallPalette& palette, std::uint8_t kind, std::uint8_t rotation, float x, float y,
                       float tile) {
  const StallPlacement at{x, y, tile, static_cast<std::uint8_t>(rotation & 3)};
  constexpr std::array<float, 2> ends{0.12f, 2.88f};
  switch (at.rotation) {
    case 0:
      draw_stall_posts(at, ends, 0.1f, 1.32f);
      draw_stall_awning(at, palette);
      draw_stall_valance(at, palette, FRONT_EDGE, {0, 0, -0.14f}, 2);
      // The front posts wait until the awning and valance are done so that they stand in front,
      // and the counter then covers their feet.
      draw_stall_posts(at, ends, 1.25f, 1.05f);
      draw_stall_counter(at, palette);
      draw_stall_goods(at, kind);
      return;
    case 2:
      // Seen from behind: the counter hides the goods and the front posts.
      draw_stall_counter(at, palette);
      draw_stall_awning(at, palette);
      // Turned round, the back posts are the ones nearest the viewer, so they go over the awning.
      draw_stall_posts(at, ends, 0.1f, 1.32f);
      return;
    default: {
      // Seen from the side nearest the viewer.
      const float e = at.rotation == 1 ? 2.88f : 0.12f, s = at.rotation == 1 ? 2.98f : 0.02f;
      // Only the post at the viewer's end is drawn. Screen y grows with lx in rotation 1 and
      // shrinks with it in rotation 3, so lx 2.88 and 0.12 both land at fy 2.88.
      const std::array<float, 1> post{e};
      draw_stall_counter(at, palette);
      draw_stall_goods(at, kind);
      draw_stall_posts(at, post, 0.1f, 1.32f);
      draw_stall_posts(at, post, 1.25f, 1.05f);
      draw_stall_awning(at, palette);
      // The front edge runs down the screen here, so a purely vertical drop would slide each flap
      // along the edge and leave it no width. Moving 0.1 towards the customer while falling opens
      // it out.
      draw_stall_valance(at, palette, FRONT_EDGE, {0, 0.1f, -0.1f}, 2);
      draw_stall_valance(at, palette, {s, 0.05f, 1.32f, s, 1.3f, 1.05f}, {0, 0, -0.14f}, 1);
      return;
    }
  }
}

// (ux, uy) points along the book's width and (-uy, ux) along its depth. The sizes hold for a
// vector of length 1; any other length scales the book too. With (0, 1) the right-hand page lies
// below the centre.
void draw_open_ledger(float cx, float cy, float ux, float uy, float t) {
  const auto book = [&](float p, float q) { return Point{cx + (p * ux - q * uy) * t, cy + (p * uy + q * ux) * t}; };
  const std::array<Point, 6> pages{book(-0.36f, -0.14f), book(0, -0.1f),      book(0.36f, -0.14f),
                                   book(0.36f, 0.14f),   book(0, 0.18f),      book(-0.36f, 0.14f)};
  fill_polygon(pages, {0.945f, 0.918f, 0.847f, 1});
  const Point s0 = book(0, -0.1f), s1 = book(0, 0.18f);
  shapes::draw_line(s0.x, s0.y, s1.x, s1.y, thin_width(t), {0.722f, 0.671f, 0.565f, 1});
  const Colour ink_lines{0.29f, 0.29f, 0.322f, 0.6f};
  const float w = std::max(0.8f * t / 48, 0.5f);
  for (int r = 0; r < 4; ++r) {
    const float q0 = 0.06f * static_cast<float>(r) - 0.06f, q1 = 0.06f * static_cast<float>(r) - 0.08f;
    for (const float side : {-1.0f, 1.0f}) {
      const Point a = book(side * 0.06f, q0), b = book(side * 0.3f, q1);
      shapes::draw_line(a.x, a.y, b.x, b.y, w, ink_lines);
    }
  }
  shapes::stroke_closed_polyline(pages, thin_width(t), INK);
}

// Measured in units u, which is 4.08 at tile 48 and scale 1. The beam lies 2.5 u above (x, y) and
// the foot 3 u below it.
void draw_balance_scales(float x, float y, float tile, float scale) {
  const float u = 0.085f * tile * scale, w = 0.9f * u;
  const Colour iron{0.133f, 0.149f, 0.169f, 1};
  shapes::draw_line(x, y - 3.5f * u, x, y + 3 * u, w, iron);
  shapes::draw_line(x - 4 * u, y - 2.5f * u, x + 4 * u, y - 2.5f * u, w, iron);
  for (const float side : {-1.0f, 1.0f}) {
    const float cx = x + side * 3.5f * u, cy = y + 0.5f * u;
    std::array<Point, 9> pan;
    for (unsigned k = 0; k < 9; ++k) {
      const float theta = 22.5f * static_cast<float>(k) * (PI / 180);
      pan[k] = {cx + 2 * u * std::cos(theta), cy + 1.5f * u * std::sin(theta)};
    }
    fill_polygon(pan, {0.69f, 0.463f, 0.204f, 1});
  }
  shapes::draw_line(x - 2.8f * u, y + 3 * u, x + 2.8f * u, y + 3 * u, w, iron);
}

namespace {

// The ink pot and its quill, which always leans up to the right.
void ink_pot(float px, float py, float t) {
  shapes::fill_circle(px, py, 0.06f * t, {0.11f, 0.114f, 0.133f, 1});
  shapes::draw_line(px, py, px + 0.12f * t, py - 0.26f * t, edge_width(t), {0.957f, 0.925f, 0.847f, 1});
}

}  // namespace

void draw_broker_desk_front(bool back, float x, float y, float t) {
  const float left = x + 0.08f * t, right = x + 3 * t - 0.08f * t, w = right - left;
  const float face_top = y + 0.32f * t, yt = y - 0.33f * t;
  shapes::fill_rect(left, face_top, w, 0.48f * t, DESK_FACE);
  if (!back) {
    for (const float at : {0.1f, 1.1f, 2.1f}) {
      shapes::fill_rect(left + at * w / 3, face_top + 0.08f * t, 0.8f * w / 3, 0.48f * t - 0.14f * t, DESK_DRAWER);
    }
  }
  shapes::fill_rect(left, yt, w, face_top - yt, DESK_TOP);
  shapes::fill_rect(left + 0.1f * t, yt + 0.06f * t, w - 0.2f * t, (face_top - yt) - 0.12f * t, DESK_CLOTH);
  outline_rect(left, yt, right, y + 0.8f * t, edge_width(t));
  const float ym = (face_top + yt) / 2;
  // Reflects a position about the desk's middle, so the ink pot moves from left + 0.3 t to right -
  // 0.3 t. Just the places are mirrored, not the drawings.
  const auto mx = [&](float v) { return back ? left + right - v : v; };
  draw_open_ledger(mx(left + 0.42f * w), ym, 1, 0, t);
  ink_pot(mx(left + 0.3f * t), ym, t);
  draw_balance_scales(mx(right - 0.42f * t), ym - 0.1f * t, t, 1);
}

void draw_broker_desk_side(bool mirrored, float x, float y, float t) {
  const float x0 = x + (mirrored ? 0.15f : 0.2f) * t, w = 0.65f * t;
  // end_top must stay equal to yt + d, here -0.4 + 2.84 = 2.44, so that the top meets the end
  // face.
  const float yt = y - 0.4f * t, end_top = y + 2.44f * t, d = 2.84f * t;
  shapes::fill_rect(x0, end_top, w, 0.48f * t, DESK_FACE);
  shapes::fill_rect(x0 + 0.08f * t, y + 2.52f * t, w - 0.16f * t, 0.48f * t - 0.14f * t, DESK_DRAWER);
  shapes::fill_rect(x0, yt, w, d, DESK_TOP);
  shapes::fill_rect(x0 + 0.06f * t, yt + 0.1f * t, w - 0.12f * t, d - 0.2f * t, DESK_CLOTH);
  outline_rect(x0, yt, x0 + w, y + 2.92f * t, edge_width(t));
  const float xm = x0 + 0.325f * t;
  if (!mirrored) {
    draw_open_ledger(xm, yt + 0.42f * d, 0, 1, t);
    ink_pot(xm - 0.1f * t, yt + 0.3f * t, t);
    draw_balance_scales(xm, yt + d - 0.42f * t - 0.1f * t, t, 0.8f);
  } else {
    // Distances now run up from end_top instead of down from yt, which moves the ledger's centre
    // from 0.79 to 1.25 tiles below y. The 0.1 lift of the scales is a screen offset and keeps its
    // sign.
    draw_open_ledger(xm, end_top - 0.42f * d, 0, -1, t);
    ink_pot(xm - 0.1f * t, end_top - 0.3f * t, t);
    draw_balance_scales(xm, end_top - (d - 0.42f * t) - 0.1f * t, t, 0.8f);
  }
}

}  // namespace dm::client
