/*
 * Draws fortification decor from flat shapes, lifted above its footprint to look solid.
 * draw_walls_decor picks a drawer by kind, and each drawer paints its front wall before the walk,
 * merlons or roof, since later shapes cover earlier ones. Lengths are fractions of the tile size,
 * y grows downwards, and fine detail is left out below tile sizes of 16 or 20. Nothing is kept
 * between calls: stone patterns come from hashes of the tile position, so a wall looks the same in
 * each frame, and time moves just the round tower's flag.
 */
#include "client/art/decor/walls.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/decor/decor_parts.hpp"
#include "client/art/geometry.hpp"
#include "client/art/hash.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

using base::PI;

constexpr Colour FACE{0.478f, 0.451f, 0.408f, 1};
constexpr Colour TOP{0.616f, 0.584f, 0.533f, 1};
constexpr Colour SLIT{0.082f, 0.090f, 0.106f, 1};
constexpr Colour MOSS{0.251f, 0.412f, 0.184f, 0.75f};
constexpr std::array<Colour, 4> ROOF{Colour{0.149f, 0.173f, 0.204f, 1},
                                     {0.275f, 0.322f, 0.376f, 1},
                                     {0.384f, 0.439f, 0.498f, 1},
                                     {0.457f, 0.510f, 0.567f, 1}};
constexpr Colour ROOF_RING{0.149f, 0.173f, 0.204f, 0.55f};
constexpr Colour FLAG{0.604f, 0.165f, 0.192f, 1};
constexpr Colour STRIPE{0.949f, 0.788f, 0.298f, 1};
constexpr Colour BAR{0.278f, 0.306f, 0.341f, 1};
constexpr Colour TIP{0.451f, 0.486f, 0.529f, 1};
constexpr Colour JOINT = rgb(63, 59, 53, 178.0f / 255);
constexpr Colour WALL_DARK_STONE = rgb(63, 59, 53, 76.0f / 255);
constexpr Colour WALL_LIGHT_STONE = rgb(157, 149, 136, 76.0f / 255);

constexpr Colour top_at(float a) { return {TOP.r, TOP.g, TOP.b, a}; }
constexpr Colour shadow(float a) { return {0.247f, 0.231f, 0.208f, a}; }
constexpr Colour pale(float a) { return {0.749f, 0.718f, 0.663f, a}; }

// Widths are stated for a tile of 48 and stop shrinking at a floor, so lines stay visible. At 48
// an outline is 1.4 wide; at 24 it would be 0.7 and is raised to 0.8.
struct Widths {
  float outline, merlon, edge, course, joint;
  explicit Widths(float t) {
    const float u = t / 48;
    outline = std::max(1.4f * u, 0.8f);
    merlon = std::max(1.2f * u, 0.8f);
    edge = std::max(1.3f * u, 0.8f);
    course = std::max(1.1f * u, 0.6f);
    joint = std::max(u, 0.6f);
  }
};

using decor_parts::outline_rect;

// Front, cap, lit strip and outline of one merlon.
void merlon(float mx, float fy, float w, float fh, float ch, float tile) {
  shapes::fill_rect(mx, fy, w, fh, FACE);
  shapes::fill_rect(mx, fy - ch, w, ch, TOP);
  shapes::fill_rect(mx, fy, std::max(w / 4, 1.0f), fh, top_at(0.5f));
  outline_rect(mx, fy - ch, mx + w, fy + fh, Widths(tile).merlon);
}

// Merlon i of a row spaced half a tile apart.
float merlon_x(float x, int i, float t) {
  // Takes half the merlon width of 0.24 tile off the slot's centre. Merlon 0 starts at 0.13 tile
  // and merlon 1 at 0.63, so a row has two to each tile.
  return x + (static_cast<float>(i) + 0.5f) * 0.5f * t - 0.12f * t;
}

// The wall's front fills the footprint tile, from y to y + t, and the walk lies one tile higher,
// from y - t to y. The rotation changes just the inked edges and where the two merlons stand.
void draw_rampart_piece(const game::PlacedDecor &placed, float x, float y,
                        float t) {
  const Widths w(t);
  draw_rampart(x, x + t, y + t, t, t, placed.tile);
  shapes::draw_line(x, y + t, x + t, y + t, w.edge,
                    Colour{INK.r, INK.g, INK.b, 0.8f});
  shapes::fill_rect(x, y - t, t, t, TOP);
  if (t >= 20) {
    shapes::draw_line(x, y - t, x, y, w.joint, shadow(0.5f));
    shapes::draw_line(x, y - 0.5f * t, x + t, y - 0.5f * t, w.joint,
                      shadow(0.35f));
    shapes::fill_rect(x + 0.06f * t, y - 0.94f * t, 0.4f * t, 0.14f * t,
                      pale(0.3f));
  }
  const std::uint8_t rot = placed.rotation % 4;
  if (rot % 2 == 0) {
    shapes::draw_line(x, y - t, x + t, y - t, w.edge, INK);
  } else {
    shapes::draw_line(x, y - t, x, y + t, w.edge, INK);
    shapes::draw_line(x + t, y - t, x + t, y + t, w.edge, INK);
  }
  switch (rot) {
  case 0:
  case 2: {
    // Turn 0 puts the merlons at the back of the walk and turn 2 at the front: with fy at y - 0.2t
    // and a front 0.2t high, their feet land on y, the walk's front edge.
    const float fy = rot == 0 ? y - 1.04f * t : y - 0.2f * t;
    merlon(x + 0.13f * t, fy, 0.24f * t, 0.2f * t, 0.16f * t, t);
    merlon(x + 0.63f * t, fy, 0.24f * t, 0.2f * t, 0.16f * t, t);
    break;
  }
  default: {
    const float mx = rot == 1 ? x + 0.84f * t : x;
    merlon(mx, y - 0.83f * t, 0.16f * t, 0.2f * t, 0.168f * t, t);
    merlon(mx, y - 0.33f * t, 0.16f * t, 0.2f * t, 0.168f * t, t);
    break;
  }
  }
}

// Merlons go on after the deck, back row first, then the sides, then the front row, so that nearer
// ones cover those behind them.
void draw_gate_tower(const game::PlacedDecor &placed, float x, float y,
                     float t) {
  const Widths w(t);
  const DecorFootprint f =
      decor_footprint(placed.decor->shape, placed.rotation);
  const float W = static_cast<float>(f.w), H = static_cast<float>(f.h);
  // The deck is the whole footprint raised by 1.55 tiles, and front is its near edge. With H of 2
  // the deck runs from y - 1.55t to y + 0.45t and the wall from there to y + 2t.
  const float top = y - 1.55f * t, front = top + H * t;
  draw_rampart(x, x + W * t, y + H * t, 1.55f * t, t, placed.tile);
  shapes::fill_rounded_rect({x + 0.5f * W * t - 0.05f * t,
                             y + H * t - 1.1625f * t, 0.1f * t, 0.38f * t},
                            0.05f * t, SLIT);
  shapes::fill_rect(x, top, W * t, H * t, TOP);
  if (t >= 20 && f.h >= 2)
    for (std::uint32_t r = 1; r < f.h; ++r) {
      const float ly = top + static_cast<float>(r) * t;
      shapes::draw_line(x, ly, x + W * t, ly, w.joint, shadow(0.4f));
    }
  shapes::fill_rect(x, top, W * t, 0.1f * t, pale(0.4f));
  outline_rect(x, top, x + W * t, top + H * t, w.outline);
  shapes::draw_line(x, front, x + W * t, front, w.joint,
                    Colour{INK.r, INK.g, INK.b, 0.6f});
  const int across = static_cast<int>(2 * f.w),
            down = static_cast<int>(2 * f.h);
  for (int i = 0; i < across; ++i)
    merlon(merlon_x(x, i, t), top - 0.07f * t, 0.24f * t, 0.22f * t, 0.15f * t,
           t);
  for (int j = 0; j < down; ++j) {
    const float my = top + (static_cast<float>(j) + 0.5f) * 0.5f * t - 0.1f * t;
    merlon(x, my, 0.15f * t, 0.22f * t, 0.168f * t, t);
    merlon(x + W * t - 0.15f * t, my, 0.15f * t, 0.22f * t, 0.168f * t, t);
  }
  for (int i = 0; i < across; ++i)
    merlon(merlon_x(x, i, t), front - 0.22f * t, 0.24f * t, 0.22f * t,
           0.15f * t, t);
}

// Odd turns draw nothing. For even ones the walk covers y - 1.45t to y - 0.45t and the arch face
// hangs from its front edge.
void draw_gate_arch_piece(const game::PlacedDecor &placed, float x, float y,
                          float t) {
  const std::uint8_t rot = placed.rotation % 4;
  if (rot % 2 == 1)
    return;
  // The first row's length, not turned by the rotation.
  const auto n = static_cast<std::uint32_t>(placed.decor->shape.width());
  const float W = static_cast<float>(n);
  draw_gate_arch(x, x + W * t, y - 0.45f * t, t);
  shapes::fill_rect(x, y - 1.45f * t, W * t, t, TOP);
  outline_rect(x, y - 1.45f * t, x + W * t, y - 0.45f * t, Widths(t).outline);
  if (n == 0)
    return;
  const int count = static_cast<int>(2 * n);
  // Turn 0 has the full row at the back and a lower row of every other merlon at the front; turn 2
  // swaps them. The back row is drawn first in both, and the front row's feet meet the walk's
  // edge, as -0.67 + 0.22 = -0.45.
  if (rot == 0) {
    for (int i = 0; i < count; ++i)
      merlon(merlon_x(x, i, t), y - 1.52f * t, 0.24f * t, 0.22f * t, 0.15f * t,
             t);
    for (int i = 0; i < count; i += 2)
      merlon(merlon_x(x, i, t), y - 0.604f * t, 0.24f * t, 0.154f * t,
             0.12f * t, t);
  } else {
    for (int i = 0; i < count; i += 2)
      merlon(merlon_x(x, i, t), y - 1.454f * t, 0.24f * t, 0.154f * t,
             0.12f * t, t);
    for (int i = 0; i < count; ++i)
      merlon(merlon_x(x, i, t), y - 0.67f * t, 0.24f * t, 0.22f * t, 0.15f * t,
             t);
  }
}

} // namespace

// Splits the face into four equal courses of staggered stones, then adds a lit strip, a dark foot
// and, on some tiles, moss. The hashes use the tile's position and not x0 or base_y, so the
// pattern holds still as the view moves.
void draw_rampart(float x0, float x1, float base_y, float h, float tile,
                  const game::Tile &tile_xy) {
  const float t = tile, u = t / 48;
  const Widths w(t);
  const std::uint32_t tx = tile_xy.x, ty = tile_xy.y;
  shapes::fill_rect(x0, base_y - h, x1 - x0, h, FACE);
  const float c = h / 4;
  if (t < 20) {
    for (int r = 1; r <= 3; ++r) {
      const float yr = base_y - h + static_cast<float>(r) * c;
      shapes::draw_line(x0, yr, x1, yr, w.course, shadow(0.8f));
    }
  } else {
    for (std::uint32_t r = 0; r < 4; ++r) {
      const float yr = base_y - h + static_cast<float>(r) * c;
      {
        shapes::ScratchMesh mesh;
        const float start = x0 + (r % 2 == 1 ? 0.275f * t : 0.0f);
        // Starts one stone to the left of the face: odd courses are shifted by half a stone of
        // 0.55 tile, so their stone -1 begins at -0.275 and still shows its right half.
        for (std::int32_t j = -1;; ++j) {
          const float p = start + 0.55f * t * static_cast<float>(j);
          // Written as a negation so that a NaN coordinate ends the loop instead of letting it run
          // on.
          if (!(p <= x1))
            break;
          // The factors keep neighbouring tiles apart: a face one tile wide uses j from -1 to 1,
          // which fits in the 5 steps between columns, and the four courses fit in the 7 between
          // rows. Unsigned arithmetic makes the wrap at j = -1 well defined.
          const std::uint32_t s =
              ((5u * tx + static_cast<std::uint32_t>(j)) * 0x165667B1u) ^
              ((7u * ty + r) * 0x27D4EB2Fu);
          const float jx = p + (unit_hash(s ^ 0xBCA35A1Du) - 0.5f) * 0.08f * t;
          if (x0 + 1 < jx && jx < x1 - 1)
            shapes::write_line(mesh.mesh(), {jx, yr}, {jx, yr + c}, w.course,
                               JOINT);
          const float v = unit_hash(s ^ 0x12A1219Eu);
          // Stones between the two thresholds keep the plain face colour; the same v picks dark or
          // light below, so keep the 0.22 in both places equal.
          if (v < 0.22f || v > 0.85f) {
            const float a = std::max(x0, jx), b = std::min(x1, jx + 0.55f * t);
            // The tint is inset by 0.6u on each side, so a stone clipped to 1.2u or less would get
            // a zero or negative width.
            if (b - a > 1.2f * u)
              shapes::write_rect(
                  mesh.mesh(),
                  {a + 0.6f * u, yr + 0.6f * u, b - a - 1.2f * u, c - 1.2f * u},
                  v < 0.22f ? WALL_DARK_STONE : WALL_LIGHT_STONE);
          }
        }
        if (!mesh.mesh().vertices.empty())
          mesh.push();
      }
      if (r >= 1)
        shapes::draw_line(x0, yr, x1, yr, w.course, shadow(0.8f));
    }
  }
  shapes::fill_rect(x0, base_y - h, x1 - x0, std::max(0.05f * t, 1.0f),
                    top_at(0.7f));
  const float foot = std::max(0.06f * t, 1.0f);
  shapes::fill_rect(x0, base_y - foot, x1 - x0, foot, shadow(0.8f));
  if (t >= 20) {
    const std::uint32_t s0 = (tx * 0x165667B1u) ^ (ty * 0x27D4EB2Fu);
    if (unit_hash(s0 ^ 0x689EE91Fu) < 0.35f) {
      constexpr std::array<std::array<std::uint32_t, 3>, 3> salts{
          {{0xBE9CB0A0u, 0xC0960723u, 0xC28F5DA6u},
           {0x149A7821u, 0x1693CEA4u, 0x188D2527u},
           {0x6A983FA2u, 0x6C919625u, 0x6E8AECA8u}}};
      // Each row of salts gives one spot its place, height and radius. A height hash of 0.5 puts
      // the centre 0.08 tile above the foot.
      for (const auto &[sx, sy, sr] : salts)
        shapes::fill_circle(x0 + (x1 - x0) * unit_hash(s0 ^ sx),
                            base_y - (0.04f + 0.08f * unit_hash(s0 ^ sy)) * t,
                            (0.035f + 0.03f * unit_hash(s0 ^ sr)) * t, MOSS);
    }
  }
}

// Builds a cylinder from a flat outline: the near half of the base ellipse, then straight sides up
// to a level top. Bands, courses and joints reuse that ellipse to follow the curve, and the
// outline goes last, over their ends.
void draw_tower_body(float cx, float by, float rx, float ry, float tile) {
  const float t = tile;
  const Widths w(t);
  const float top = by - 1.6f * t;
  const auto at = [&](float a) {
    return Point{cx + rx * std::cos(a), by + ry * std::sin(a)};
  };
  std::array<Point, 17> silhouette;
  for (int k = 0; k <= 14; ++k)
    silhouette[static_cast<std::size_t>(k)] =
        at(static_cast<float>(k) * PI / 14);
  silhouette[15] = {cx - rx, top};
  silhouette[16] = {cx + rx, top};
  fill_polygon(silhouette, FACE);
  std::array<Point, 8> lit;
  for (int j = 0; j <= 5; ++j)
    lit[static_cast<std::size_t>(j)] =
        at((0.72f + 0.056f * static_cast<float>(j)) * PI);
  lit[6] = {cx - rx, top};
  lit[7] = {cx - 0.55f * rx, top};
  fill_polygon(lit, top_at(0.7f));
  std::array<Point, 8> shade;
  for (int j = 0; j <= 5; ++j)
    shade[static_cast<std::size_t>(j)] =
        at(0.044f * static_cast<float>(j) * PI);
  shade[6] = {cx + 0.62f * rx, top};
  shade[7] = {cx + rx, top};
  fill_polygon(shade, shadow(0.45f));
  if (t >= 16)
    for (int k = 1; k <= 4; ++k) {
      std::array<Point, 15> course;
      for (int j = 0; j <= 14; ++j) {
        const float a = 0.05f + static_cast<float>(j) * (PI - 0.1f) / 14;
        course[static_cast<std::size_t>(j)] = {
            cx + rx * std::cos(a),
            by + ry * std::sin(a) - 0.32f * t * static_cast<float>(k)};
      }
      shapes::stroke_polyline(course, w.course, shadow(0.6f));
    }
  if (t >= 20)
    for (int r = 0; r <= 4; ++r)
      for (int j = 0; j <= 4; ++j) {
        // Odd courses move their joints by half a step: course 0 starts at 0.5 / 5.5 of PI, while
        // course 1 starts at 1 / 5.5 and ends at 5 / 5.5, still short of the edge.
        const float a =
            (static_cast<float>(j) + 0.5f + 0.5f * static_cast<float>(r % 2)) *
            PI / 5.5f;
        const float px = cx + rx * std::cos(a), py = by + ry * std::sin(a);
        shapes::draw_line(px, py - 0.32f * t * static_cast<float>(r + 1), px,
                          py - 0.32f * t * static_cast<float>(r), w.joint,
                          shadow(0.5f));
      }
  shapes::fill_rounded_rect(
      {cx - 0.06f * t, by - 0.88f * t, 0.12f * t, 0.32f * t}, 0.06f * t, SLIT);
  shapes::stroke_closed_polyline(silhouette, w.outline, INK);
}

// Takes a footprint three tiles wide, centred 1.5 tiles from x. The body rises 1.6 tiles from y +
// 1.8t to y + 0.2t, the height of the eave, so the roof drawn afterwards covers its flat top edge.
void draw_round_tower(std::uint16_t tx, float x, float y, float tile,
                      float time) {
  const float t = tile, cx = x + 1.5f * t;
  const Widths w(t);
  draw_tower_body(cx, y + 1.8f * t, 1.45f * t, 0.725f * t, t);
  const Point eave{cx, y + 0.2f * t}, apex{cx, eave.y - 1.885f * t};
  const float erx = 1.653f * t, ery = 0.8265f * t;
  std::array<Point, 14> roof;
  roof[0] = apex;
  for (int k = 0; k <= 12; ++k) {
    const float a = static_cast<float>(k) * PI / 12;
    roof[static_cast<std::size_t>(k) + 1] = {cx + erx * std::cos(a),
                                             eave.y + ery * std::sin(a)};
  }
  for (std::size_t k = 0; k < 12; ++k) {
    const float s = static_cast<float>(k) / 11;
    // Slices run from right to left, so the roof brightens towards the same side as the body.
    // Slice 2 has s = 0.18 and takes the darkest shade; slice 3 has 0.27 and takes the next.
    const std::size_t shade = s < 0.25f ? 0 : s < 0.55f ? 1 : s < 0.85f ? 2 : 3;
    shapes::fill_triangle(apex.x, apex.y, roof[k + 1].x, roof[k + 1].y,
                          roof[k + 2].x, roof[k + 2].y, ROOF[shade]);
  }
  if (t >= 16)
    for (const float f : {0.25f, 0.5f, 0.75f}) {
      std::array<Point, 11> ring;
      for (int j = 0; j <= 10; ++j) {
        const float a = 0.05f + static_cast<float>(j) * (PI - 0.1f) / 10;
        ring[static_cast<std::size_t>(j)] = {cx + f * erx * std::cos(a),
                                             apex.y + f * (eave.y - apex.y) +
                                                 f * ery * std::sin(a)};
      }
      shapes::stroke_polyline(ring, w.joint, ROOF_RING);
    }
  shapes::stroke_closed_polyline(roof, w.outline, INK);
  shapes::draw_line(apex.x, apex.y, cx, apex.y - 0.4f * t, w.outline, INK);
  // The tile column shifts the phase, so neighbouring towers do not wave in step. The points on
  // the pole ignore the wave, and the lower free corner takes half of it.
  const float s = std::sin(3 * time + static_cast<float>(tx) + 1.5f),
              wave = 0.04f * t * s, fy = apex.y - 0.4f * t;
  const std::array<Point, 4> flag{
      Point{cx, fy},
      {cx + 0.3f * t, fy + 0.06f * t + wave},
      {cx + 0.26f * t, fy + 0.12f * t + 0.5f * wave},
      {cx, fy + 0.16f * t}};
  fill_polygon(flag, FLAG);
  shapes::draw_line(cx, fy + 0.08f * t, cx + 0.24f * t,
                    fy + 0.09f * t + 0.7f * wave, w.joint, STRIPE);
}

void draw_gate_arch(float x0, float x1, float top_y, float tile) {
  // The negated test also rejects NaN bounds, and the division by rx for the bars relies on a span
  // above zero.
  if (!(x1 > x0))
    return;
  const float t = tile;
  const Widths w(t);
  const Point c{(x0 + x1) / 2, top_y + 0.42f * t};
  const float rx = (x1 - x0) / 2, ry = 0.29f * t;
  std::array<Point, 19> face;
  face[0] = {x0, top_y};
  face[1] = {x1, top_y};
  // Closes the face along the arch from right to left, leaving the opening below it empty. The
  // crown is 0.42 - 0.29 = 0.13 tile under top_y.
  for (int k = 0; k <= 16; ++k) {
    const float a = static_cast<float>(k) * PI / 16;
    face[static_cast<std::size_t>(k) + 2] = {c.x + rx * std::cos(a),
                                             c.y - ry * std::sin(a)};
  }
  fill_polygon(face, FACE);
  if (t >= 20)
    for (const float yc : {top_y + 0.14f * t, top_y + 0.28f * t}) {
      // Solves the ellipse for the opening's half-width at this height, so the joint stops at the
      // arch. For the upper line q is 0.28 / 0.29 = 0.97 and d about 0.26 of rx.
      const float q = (c.y - yc) / ry;
      const float d = rx * std::sqrt(std::max(1 - q * q, 0.0f));
      shapes::draw_line(x0, yc, c.x - d, yc, w.joint, shadow(0.6f));
      shapes::draw_line(c.x + d, yc, x1, yc, w.joint, shadow(0.6f));
    }
  std::array<Point, 17> ring;
  for (int j = 0; j <= 16; ++j) {
    const float a = 0.05f + static_cast<float>(j) * (PI - 0.1f) / 16;
    ring[static_cast<std::size_t>(j)] = {c.x + (rx - 0.05f * t) * std::cos(a),
                                         c.y - 0.25f * t * std::sin(a)};
  }
  shapes::stroke_polyline(ring, 0.1f * t, TOP);
  for (int j = 1; j <= 8; ++j) {
    const float a = static_cast<float>(j) * PI / 9;
    const float px = c.x + rx * std::cos(a), py = c.y - ry * std::sin(a);
    shapes::draw_line(px, py, px - 0.12f * t * std::cos(a),
                      py + 0.1f * t * std::sin(a), w.joint, shadow(0.7f));
  }
  shapes::stroke_closed_polyline(face, w.outline, INK);
  for (int i = 0; i <= 10; ++i) {
    const float px = x0 + (static_cast<float>(i) + 0.5f) / 11 * (x1 - x0);
    // acos is defined only from -1 to 1, and rounding could step outside. sin(acos(v)) is the
    // arch's relative height there: the middle bar, i = 5, has v = 0 and hangs from the crown.
    const float v = std::clamp((px - c.x) / rx, -1.0f, 1.0f);
    const float ay = c.y - ry * std::sin(std::acos(v));
    shapes::draw_line(px, ay, px, ay + 0.1f * t, std::max(0.035f * t, 1.0f),
                      BAR);
    shapes::fill_triangle(px - 0.025f * t, ay + 0.1f * t, px + 0.025f * t,
                          ay + 0.1f * t, px, ay + 0.16f * t, TIP);
  }
}

// The round tower is passed no rotation, so turning it changes nothing; kinds outside 0 to 3 draw
// nothing.
void draw_walls_decor(DecorKind kind, const game::PlacedDecor &placed, float x,
                      float y, float tile, float time) {
  switch (kind) {
  case 0:
    return draw_rampart_piece(placed, x, y, tile);
  case 1:
    return draw_round_tower(placed.tile.x, x, y, tile, time);
  case 2:
    return draw_gate_tower(placed, x, y, tile);
  case 3:
    return draw_gate_arch_piece(placed, x, y, tile);
  default:
    return;
  }
}

} // namespace dm::client
