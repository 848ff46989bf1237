/*
 * Draws the town square's ground, planter, tub tree and blossom tree, and passes other kinds on to
 * the furniture drawing. Shapes are painted back to front, so the order of calls decides what
 * covers what. Sizes are fractions of the tile size, or multiples of u, a 48th of it, with lower
 * limits on line widths so that outlines survive zooming out. Variation is hashed from the tile's
 * map position and so holds still between frames; time only sways the tree crowns. The ring,
 * ellipse and crown helpers sit outside the unnamed namespace so that other sources can call them.
 */
#include "client/art/decor/square/square.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "base/angles.hpp"
#include "base/numeric.hpp"
#include "client/art/decor/decor_parts.hpp"
#include "client/art/decor/square/paving.hpp"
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
using decor_parts::DARK_IRON;
constexpr Colour PETAL_WHITE{0.953f, 0.937f, 0.878f, 1};
constexpr Colour SOIL{0.290f, 0.204f, 0.125f, 1};

// A stroke width of k u that stops shrinking at floor pixels.
float width_of(float s, float k, float floor) { return std::max(k * s / 48, floor); }

using decor_parts::degrees;

// Neither style fixes a seed; the drawing functions copy the style and seed the copy from the
// tile.
const TreeStyle TUB_TREE{{0.165f, 0.231f, 0.106f, 1}, {0.290f, 0.392f, 0.153f, 1}, {0.427f, 0.541f, 0.208f, 1},
                         {0.663f, 0.749f, 0.373f, 0.85f}, 0.86f, 0.8f};
const TreeStyle BLOSSOM_TREE{{0.557f, 0.247f, 0.384f, 1}, {0.851f, 0.478f, 0.627f, 1}, {0.929f, 0.639f, 0.753f, 1},
                             {0.984f, 0.867f, 0.910f, 0.85f}, 1.05f, 1.0f};

// Five round petals about a centre.
void draw_bloom(Point c, float u, float petal, float heart, const Colour& petals, const Colour& middle) {
  // Petals sit 72 degrees apart and overlap their neighbours. With a radius of 1.7 they stop 0.5 u
  // short of the centre, so the heart is painted last to close that hole.
  for (int j = 0; j < 5; ++j) {
    const float a = degrees(72.0f * static_cast<float>(j));
    shapes::fill_circle(c.x + 2.2f * u * std::cos(a), c.y + 2.2f * u * std::sin(a), petal * u, petals);
  }
  shapes::fill_circle(c.x, c.y, heart * u, middle);
}

void draw_tree_tub(std::uint32_t tx, std::uint32_t ty, float x, float y, float s, float t) {
  const float cx = x + 0.5f * s, top = y + 0.52f * s, foot = y + 0.82f * s;
  // Eleven points trace the front of the foot from right to left, 0 to 180 degrees, and the last
  // two close the shape along the wider top.
  std::array<Point, 13> tub{};
  for (std::size_t k = 0; k < 11; ++k) {
    const float a = degrees(18.0f * static_cast<float>(k));
    tub[k] = {cx + 0.27f * s * std::cos(a), foot + 0.09f * s * std::sin(a)};
  }
  tub[11] = {cx - 0.3f * s, top};
  tub[12] = {cx + 0.3f * s, top};
  fill_polygon(tub, {0.612f, 0.416f, 0.220f, 1});
  // The lit strip reuses the foot's curve from 126 to 180 degrees, so its lower left edge matches
  // the tub's.
  std::array<Point, 7> lit{};
  for (std::size_t k = 0; k < 5; ++k) {
    const float a = degrees(126.0f + 13.5f * static_cast<float>(k));
    lit[k] = {cx + 0.27f * s * std::cos(a), foot + 0.09f * s * std::sin(a)};
  }
  lit[5] = {cx - 0.3f * s, top};
  lit[6] = {cx - 0.16f * s, top};
  fill_polygon(lit, {0.691f, 0.495f, 0.275f, 1});
  // Each pair is a hoop's radius and its height above the foot. The radii follow the taper from
  // 0.27 at the foot to 0.3 at the top.
  for (const auto& [r, d] : {std::pair{0.28f, 0.08f}, std::pair{0.29f, 0.22f}}) {
    std::array<Point, 11> hoop{};
    for (std::size_t j = 0; j < hoop.size(); ++j) {
      const float a = 0.05f + (PI - 0.1f) * static_cast<float>(j) / 10;
      hoop[j] = {cx + r * s * std::cos(a), y + (0.82f - d) * s + 0.09f * s * std::sin(a)};
    }
    shapes::stroke_polyline(hoop, width_of(s, 1.6f, 0.8f), DARK_IRON);
  }
  shapes::stroke_closed_polyline(tub, width_of(s, 1.4f, 0.8f), INK);
  // The rim and soil go over the outline to hide the tub's straight top edge.
  shapes::fill_ellipse(cx, top, 0.3f * s, 0.1f * s, {0.725f, 0.529f, 0.298f, 1});
  shapes::fill_ellipse(cx, top, 0.24f * s, 0.07f * s, SOIL);
  stroke_ellipse(cx, top, 0.3f * s, 0.1f * s, width_of(s, 1.4f, 0.8f), INK);
  TreeStyle style = TUB_TREE;
  style.seed = static_cast<std::int32_t>(5 * tx + ty);
  draw_crown_tree(cx, y + 0.21f * s, s, style, t);
  // A second, slightly transparent layer of soil covers the trunk's foot, which ends at 0.51 s, so
  // the tree seems to grow out of the tub.
  shapes::fill_ellipse(cx, top, 0.2f * s, 0.06f * s, {0.290f, 0.204f, 0.125f, 0.85f});
}

void draw_town_tree(std::uint32_t tx, std::uint32_t ty, float x, float y, float s, float t) {
  const float u = s / 48;
  const Point o{x + 0.5f * s, y + 0.5f * s};
  const std::uint32_t q = 7 * tx + ty;
  shapes::fill_ellipse(o.x + 0.1f * s, o.y + 0.3f * s, 0.42f * s, 0.1365f * s, {0, 0, 0, 0.26f});
  // Fallen petals scatter over a flattened ellipse around the trunk's foot. The 0.35 minimum in d
  // keeps them off its middle, and every third one is white.
  for (std::uint32_t i = 0; i < 9; ++i) {
    // One key per petal is combined with a different constant for each value, so angle, distance
    // and size do not follow one another.
    const std::uint32_t key = (i * 0x165667B1u) ^ (q * 0x27D4EB2Fu);
    const float a = 2 * PI * unit_hash(key ^ 0x25816BB9u), d = 0.35f + 0.65f * unit_hash(key ^ 0x7B7F333Au);
    shapes::fill_circle(o.x + (0.04f + 0.42f * d * std::cos(a)) * s, o.y + (0.3f + 0.16f * d * std::sin(a)) * s,
                        (1.1f + 0.6f * unit_hash(key ^ 0xD17CFABBu)) * u,
                        i % 3 == 0 ? PETAL_WHITE : Colour{0.929f, 0.639f, 0.753f, 1});
  }
  TreeStyle style = BLOSSOM_TREE;
  style.seed = static_cast<std::int32_t>(q);
  // The returned point includes the sway, so blossoms placed around it move with the crown.
  const Point k = draw_crown_tree(o.x, o.y, s, style, t);
  for (std::uint32_t i = 0; i < 7; ++i) {
    const std::uint32_t key = (i * 0x165667B1u) ^ (q * 0x27D4EB2Fu);
    const float a = 2 * PI * unit_hash(key ^ 0x277AC23Cu), d = 0.26f * 1.05f * s * unit_hash(key ^ 0x7D7889BDu);
    draw_bloom({k.x - 0.02f * s + d * std::cos(a), k.y - 0.04f * s + d * std::sin(a)}, u, 1.7f, 1.4f, PETAL_WHITE,
               {0.870f, 0.566f, 0.304f, 1});
  }
}

void draw_planter(std::uint32_t tx, std::uint32_t ty, float x, float y, float s) {
  const float u = s / 48, x0 = x + 0.1f * s;
  shapes::fill_rect(x + 0.1f * s, y + 0.56f * s, 0.8f * s, 0.3f * s, {0.541f, 0.510f, 0.455f, 1});
  shapes::fill_rect(x + 0.1f * s, y + 0.56f * s, 0.24f * s, 0.3f * s, {0.616f, 0.585f, 0.528f, 1});
  // The top face ends at 0.56 s, exactly where the front face starts, so the single outline below
  // encloses both.
  shapes::fill_rect(x + 0.1f * s, y + 0.28f * s, 0.8f * s, 0.28f * s, {0.667f, 0.635f, 0.576f, 1});
  shapes::fill_rect(x + 0.16f * s, y + 0.33f * s, 0.68f * s, 0.2f * s, SOIL);
  shapes::stroke_closed_polyline(std::array<Point, 4>{Point{x + 0.1f * s, y + 0.28f * s}, {x + 0.9f * s, y + 0.28f * s},
                                                      {x + 0.9f * s, y + 0.86f * s}, {x + 0.1f * s, y + 0.86f * s}},
                                 width_of(s, 1.4f, 0.8f), INK);
  constexpr std::array<Colour, 5> PETALS{PETAL_WHITE, Colour{0.851f, 0.314f, 0.416f, 1}, {0.949f, 0.816f, 0.290f, 1},
                                         {0.780f, 0.416f, 0.851f, 1}, {0.910f, 0.502f, 0.227f, 1}};
  for (std::uint32_t i = 0; i < 7; ++i) {
    const std::uint32_t key = (tx * 0x165667B1u) ^ (ty * 0x16D26E49u + i * 0x27D4EB2Fu);
    const float h1 = unit_hash(key ^ 0xD060BB3Bu), h2 = unit_hash(key ^ 0x265E82BCu);
    // For hashes from 0 to 1 the blooms stay between 0.196 s and 0.804 s across, inside the box.
    // They stand a little above the soil, with their leaves 0.07 s lower.
    const Point bc{x0 + (0.12f + 0.76f * h1) * 0.8f * s, y + 0.2f * s + (0.1f + 0.6f * h2) * 0.28f * s};
    shapes::fill_ellipse(bc.x + 0.03f * s, bc.y + 0.07f * s, 0.07f * s, 0.04f * s, {0.184f, 0.420f, 0.220f, 1});
    // Seven blooms step through five colours, starting at a colour set by the column: tx = 3 gives
    // 3, 4, 0, 1, 2, 3, 4.
    draw_bloom(bc, u, 1.76f, 1.32f, PETALS[(tx + i) % 5], {0.878f, 0.604f, 0.165f, 1});
  }
}

void draw_town_square(const game::PlacedDecor& placed, float x, float y, float s) {
  // The footprint already takes rotation into account, and paving built for it must use the same w
  // and h to share this centre.
  const DecorFootprint f = decor_footprint(placed.decor->shape, placed.rotation);
  const float cx = x + static_cast<float>(f.w) * s / 2, cy = y + static_cast<float>(f.h) * s / 2;
  shapes::MeshBuilder builder = shapes::direct_mesh_builder();
  std::array<Point, 96> rim{};
  for (std::size_t k = 0; k < rim.size(); ++k) {
    const float a = 2 * PI * static_cast<float>(k) / 96;
    rim[k] = {cx + 11.1f * s * std::cos(a), cy + 11.1f * s * std::sin(a)};
  }
  shapes::builder_fan(builder, cx, cy, rim);
  // The paving does not go through this builder, so the ground disc is flushed first to stay
  // underneath. The flush before the ellipse stroke keeps the inner ring in order in the same way.
  shapes::flush_builder(builder);
  // Below 10 pixels a tile the stones are left out and the plain disc stands for them.
  if (s >= 10) draw_square_paving(f.w, f.h, x, y, s);
  draw_block_ring(builder, cx, cy, 2.28f * s, 0.2f * s, {0.827f, 0.796f, 0.733f, 1}, {0.706f, 0.675f, 0.627f, 1}, s);
  shapes::flush_builder(builder);
  stroke_ellipse(cx, cy, 11.23f * s, 11.23f * s, std::max(0.05f * s, 1.0f), {0.627f, 0.514f, 0.353f, 0.6f});
  // Spanning 10.98 to 11.22 tiles, this ring covers the seam where the paving stops at 11.1.
  draw_block_ring(builder, cx, cy, 11.1f * s, 0.24f * s, {0.729f, 0.690f, 0.608f, 1}, {0.796f, 0.757f, 0.678f, 1}, s);
  shapes::flush_builder(builder);
  shapes::drop_mesh_builder(builder);
}

}  // namespace

void draw_block_ring(shapes::MeshBuilder& builder, float cx, float cy, float radius, float width, const Colour& even,
                     const Colour& odd, float tile) {
  // Blocks are about 0.34 tiles long: a radius of 2.28 tiles gives 14.33 / 0.34, rounded to 42.
  // Both radius and tile are divisors and must be above zero.
  const std::uint32_t n =
      std::max(3u, base::saturate_cast<std::uint32_t>(std::round(2 * PI * radius / tile / 0.34f)));
  // g is half a joint as an angle, taken off both ends of a block. The joint never gets narrower
  // than 0.6 pixels.
  const float g = std::max(0.045f * tile, 0.6f) * 0.5f / radius, fn = static_cast<float>(n);
  std::array<Point, 4> inner{}, outer{};
  for (std::uint32_t k = 0; k < n; ++k) {
    const float a0 = 2 * PI * static_cast<float>(k) / fn + g, a1 = 2 * PI * static_cast<float>(k + 1) / fn - g;
    // Four points give each block three straight segments, enough to follow the curve.
    for (std::size_t j = 0; j < 4; ++j) {
      const float a = a0 + (a1 - a0) * static_cast<float>(j) / 3;
      inner[j] = {cx + (radius - width / 2) * std::cos(a), cy + (radius - width / 2) * std::sin(a)};
      outer[j] = {cx + (radius + width / 2) * std::cos(a), cy + (radius + width / 2) * std::sin(a)};
    }
    shapes::builder_band(builder, inner, outer, k % 2 == 0 ? even : odd);
  }
}

void stroke_ellipse(float cx, float cy, float rx, float ry, float width, const Colour& colour) {
  // Segments grow with the square root of the larger radius: 100 gives 35, while 4 gives 7 and is
  // raised to 8. The 0.0f keeps a negative radius out of the square root.
  const std::uint32_t n = std::clamp(
      base::saturate_cast<std::uint32_t>(std::ceil(3.5f * std::sqrt(std::max({rx, ry, 0.0f})))), 8u, 128u);
  // The extra point repeats the first, closing the loop for a stroke that is otherwise open.
  std::vector<Point> points(n + 1);
  for (std::uint32_t k = 0; k <= n; ++k) {
    const float a = 2 * PI * static_cast<float>(k) / static_cast<float>(n);
    points[k] = {cx + rx * std::cos(a), cy + ry * std::sin(a)};
  }
  shapes::stroke_polyline(points, width, colour);
}

// Despite its name, base is near the top of the trunk, which runs from 0.02 s above it to 0.3 s
// below; the crown is centred higher still. Returns the crown's centre, sway included.
Point draw_crown_tree(float cx, float base, float s, const TreeStyle& style, float t) {
  const float u = s / 48, crown = style.crown_scale * s, tw = 0.13f * s * style.trunk_factor;
  shapes::fill_rounded_rect({cx - tw / 2, base - 0.02f * s, tw, 0.32f * s}, 3 * u, {0.420f, 0.271f, 0.153f, 1});
  shapes::fill_rect(cx, base, tw / 2, 0.28f * s, {0.278f, 0.188f, 0.106f, 1});
  // Folds a seed of either sign into 0 to 996, so -1 becomes 996. A small phase matters because a
  // huge one would swallow the time term in float precision.
  const std::int32_t q = ((style.seed % 997) + 997) % 997;
  const Point k{cx + 1.4f * u * std::sin(1.2f * t + static_cast<float>(q)), base - 0.16f * crown};
  const std::array<Point, 4> at{Point{0, 0.02f}, {-0.17f, 0.08f}, {0.17f, 0.08f}, {0, -0.15f}};
  const std::array<float, 4> radii{0.26f, 0.18f, 0.18f, 0.19f};
  // All dark circles are drawn before any middle one. Being 2 u larger, they leave a rim around
  // the joined crown but no lines between its lobes.
  for (std::size_t i = 0; i < 4; ++i) {
    shapes::fill_circle(k.x + at[i].x * crown, k.y + at[i].y * crown, 2 * u + radii[i] * crown, style.dark);
  }
  for (std::size_t i = 0; i < 4; ++i) {
    shapes::fill_circle(k.x + at[i].x * crown, k.y + at[i].y * crown, radii[i] * crown, style.middle);
  }
  // Smaller circles shifted up and to the left light the crown from that side.
  for (std::size_t i = 0; i < 4; ++i) {
    shapes::fill_circle(k.x + at[i].x * crown - 0.05f * s, k.y + at[i].y * crown - 0.06f * s, 0.6f * radii[i] * crown,
                        style.light);
  }
  for (std::uint32_t i = 0; i < 6; ++i) {
    // The key uses the seed but not the time, so the highlights keep their places within the crown
    // as it sways.
    const std::uint32_t key = (i * 0x165667B1u) ^ (static_cast<std::uint32_t>(style.seed) * 0x27D4EB2Fu);
    const float a = 2 * PI * unit_hash(key ^ 0xC997A0AFu), d = 0.22f * crown * unit_hash(key ^ 0x1F956830u);
    shapes::fill_circle(k.x - 0.06f * s + d * std::cos(a), k.y - 0.08f * s + d * std::sin(a),
                        (1.6f + 1.4f * unit_hash(key ^ 0x75932FB1u)) * u, style.highlight);
  }
  return k;
}

void draw_square_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time) {
  // Map coordinates, not screen ones, feed the hashes, so scrolling does not change a plant's
  // look.
  const std::uint32_t tx = placed.tile.x, ty = placed.tile.y;
  switch (kind) {
    case 0:
      return draw_town_square(placed, x, y, tile);
    case 5:
      return draw_planter(tx, ty, x, y, tile);
    case 6:
      return draw_tree_tub(tx, ty, x, y, tile, time);
    case 8:
      return draw_town_tree(tx, ty, x, y, tile, time);
    default:
      return draw_square_furniture(kind, placed, x, y, tile, time);
  }
}

}  // namespace dm::client
