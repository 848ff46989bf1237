/*
 * Scatters stones and bushes over ground tiles and draws them, along with rock tops and graves.
 * Chance comes from hashes of tile coordinates, with a separate salt for each property, so a tile
 * looks the same whenever it is drawn and nothing has to be stored. The scatter functions lay
 * records out in pixels of one view; record_position moves such a record into another view before
 * it is drawn. Rock tops are painted row by row in passes, rims before fills before details, so
 * that joined pieces read as one mass.
 */
#include "client/art/world/stones.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "game/engine/steps.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;
using shapes::Rect;

constexpr Colour STONE_SHADOW{0, 0, 0, 0.25f};
constexpr Colour STONE_BODY{0.47843137f, 0.4509804f, 0.41568628f, 1};
constexpr Colour STONE_OUTLINE{0.23529412f, 0.21960784f, 0.2f, 1};
constexpr Colour STONE_LIGHT{0.627451f, 0.59607846f, 0.54901963f, 1};

constexpr Colour BUSH_SHADOW{0, 0, 0, 0.26f};
constexpr Colour BUSH_RIM{0.105882354f, 0.24705882f, 0.15294118f, 1};
constexpr Colour BUSH_LEAVES{0.16470589f, 0.36862746f, 0.21176471f, 1};
constexpr Colour BUSH_LIGHT{0.24705882f, 0.49803922f, 0.2627451f, 1};
constexpr Colour BUSH_DOT{0.43529412f, 0.68235296f, 0.36078432f, 0.85f};
constexpr Colour BERRY{0.7607843f, 0.25490198f, 0.23137255f, 1};
// One row for each dot: the first salt places it across, the second down. Changing a salt moves
// that dot on the bushes already in the world. The berry table works alike.
constexpr std::array<std::array<std::uint32_t, 2>, 3> DOT_SALTS{
    {{0xc997a0af, 0x1f956830}, {0xdfc1c71e, 0x09c30f81}, {0xe53b6fcd, 0x3339a752}}};
constexpr std::array<std::array<std::uint32_t, 2>, 3> BERRY_SALTS{
    {{0x25816bb9, 0x7b7f333a}, {0x33d70c08, 0x6d29548b}, {0x092da4db, 0x57d3fc58}}};

constexpr Colour ROCK_RIM{0.09019608f, 0.08235294f, 0.05882353f, 1};
constexpr Colour ROCK_FILL{0.27058825f, 0.2509804f, 0.22745098f, 1};
constexpr Colour PATCH_LIGHT{0.37254903f, 0.34509805f, 0.3137255f, 0.32f};
constexpr Colour PATCH_DARK{0.14117648f, 0.12941177f, 0.11764706f, 0.32f};
constexpr Colour CRACK{0.14117648f, 0.12941177f, 0.11764706f, 0.9f};
constexpr Colour PEBBLE{0.52156866f, 0.4862745f, 0.4392157f, 0.45f};

constexpr Colour GRAVE_SHADOW{0.03137255f, 0.039215688f, 0.023529412f, 0.26f};
constexpr Colour MOUND_RIM{0.41568628f, 0.32156864f, 0.20392157f, 1};
constexpr Colour MOUND{0.5803922f, 0.45490196f, 0.2901961f, 1};
constexpr Colour GRAVE_PEBBLE{0.35686275f, 0.27450982f, 0.1882353f, 1};
constexpr Colour HEADSTONE{0.47843137f, 0.46666667f, 0.43529412f, 1};
constexpr Colour HEADSTONE_LIT{0.6392157f, 0.627451f, 0.5921569f, 1};
constexpr Colour CROSS{0.20392157f, 0.19607843f, 0.18039216f, 1};
constexpr Colour GLINT{0.8117647f, 0.8f, 0.7647059f, 1};
constexpr Colour INK_OUTLINE{0.09019608f, 0.08235294f, 0.05882353f, 1};
constexpr Colour TUFT{0.2509804f, 0.4117647f, 0.18431373f, 1};

// Tied to the 18 degree step in ellipse_ring: 20 * 18 = 360. Changing one without the other leaves
// the ring open or overlapping.
constexpr std::size_t ELLIPSE_POINTS = 20;

// The coordinates are widened to 32 bits first, so the products wrap in unsigned arithmetic, which
// is well defined.
std::uint32_t tile_hash(game::Tile t) {
  return (std::uint32_t{t.x} * 374761393u) ^ (std::uint32_t{t.y} * 668265263u);
}

// A NaN or a value above the line falls back to the line.
float not_above(float v, float line) { return (std::isnan(v) || v < line) ? line : v; }
// The mirror case for y growing downwards: NaN or a value under the line becomes the line.
float not_below(float v, float line) { return (std::isnan(v) || v > line) ? line : v; }

// The clip cuts from the top and keeps the bottom edge. With y = 10, height 20 and the line at 18,
// the result starts at 18 and is 12 high; with the line at 40 the height would be -10 and is held
// at 0.
void fill_rect_clipped(Rect r, std::optional<float> clip, const Colour& colour) {
  if (clip) {
    const float bottom = r.y + r.h;
    r.y = not_above(r.y, *clip);
    r.h = std::max(bottom - r.y, 0.0f);
  }
  shapes::fill_rect(r.x, r.y, r.w, r.h, colour);
}

// Fills one block whose outline depends on parts. A first entry of 2 means a plain rectangle.
// Otherwise a circle forms the rounded base, and bit 1 of an entry squares off one half: 0 upper,
// 1 lower, 2 right, 3 left. g widens the shape so that the same code paints the rim and the fill.
void block_piece(const Rect& box, const std::array<std::uint8_t, 4>& parts, float g, std::optional<float> clip,
                 const Colour& colour) {
  const float x = box.x, y = box.y, w = box.w, h = box.h;
  if (parts[0] == 2) {
    fill_rect_clipped({x - g, y - g, w + 2 * g, h + 2 * g}, clip, colour);
    return;
  }
  const float cx = x + w / 2;
  const float cy = y + h / 2;
  // Slightly more than half the width, so the round form bulges past the sides: a 48 pixel box
  // grown by 1.6 gets a radius of 30.4.
  const float r = 0.6f * w + g;
  if (!clip) {
    shapes::fill_circle(cx, cy, r, colour);
  } else {
    // A circle cannot be cut by a line directly, so it becomes a polygon whose points above the
    // line are pressed down onto it. The fan's centre is pressed down as well, or its triangles
    // would reach over the line.
    std::array<Point, 20> ring;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const float a = static_cast<float>(i * 18) * base::DEGREE;
      ring[i] = {cx + r * std::cos(a), not_above(cy + r * std::sin(a), *clip)};
    }
    shapes::fill_polygon_fan(cx, not_above(cy, *clip), ring, colour);
  }
  // The halves grow across their direction but not past the squared edge. In a 48 pixel box with g
  // = 1.6 the right half spans 24 to 48 across and -1.6 to 49.6 down, so it adds no rim on the
  // side it squares.
  if (parts[2] & 1) fill_rect_clipped({cx, y - g, w / 2, h + 2 * g}, clip, colour);
  if (parts[3] & 1) fill_rect_clipped({x, y - g, w / 2, h + 2 * g}, clip, colour);
  if (parts[1] & 1) fill_rect_clipped({x - g, cy, w + 2 * g, h / 2}, clip, colour);
  if (parts[0] & 1) fill_rect_clipped({x - g, y, w + 2 * g, h / 2}, clip, colour);
}

std::array<Point, ELLIPSE_POINTS> ellipse_ring(const ShadingPatch& p) {
  std::array<Point, ELLIPSE_POINTS> ring;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const float a = static_cast<float>(i * 18) * base::DEGREE;
    ring[i] = {p.cx + p.rx * std::cos(a), p.cy + p.ry * std::sin(a)};
  }
  return ring;
}

// Only the part of the patch below the line shows.
void fill_patch_below(const ShadingPatch& p, float line) {
  std::array<Point, ELLIPSE_POINTS> ring = ellipse_ring(p);
  for (Point& q : ring) q.y = not_above(q.y, line);
  // Points above the line collapse onto it and enclose no area. The centre has to follow them, or
  // the fan would spread above the line; a patch lying wholly above it vanishes.
  shapes::fill_polygon_fan(p.cx, not_above(p.cy, line), ring, p.colour);
}

// Only the part of the patch above the line shows.
void fill_patch_above(const ShadingPatch& p, float line) {
  std::array<Point, ELLIPSE_POINTS> ring = ellipse_ring(p);
  for (Point& q : ring) q.y = not_below(q.y, line);
  shapes::fill_polygon_fan(p.cx, not_below(p.cy, line), ring, p.colour);
}

// Adds the patches, and by chance a crack and a pebble, to one piece. The fractions depend on the
// tile's hash and a salt, so the marks stay with the tile when the view scrolls.
void draw_piece_details(const RockTopPiece& piece, float tile, float k) {
  // Held at 0.7 or more so that cracks remain visible when small: a 24 pixel tile would otherwise
  // give 0.6.
  const float lw = std::max(1.2f * k, 0.7f);
  const std::uint32_t h = tile_hash(piece.tile);
  const auto f = [h](std::uint32_t salt) { return hash_fraction(h, salt); };
  const Rect& b = piece.rect;
  const float bottom = b.y + b.h;
  for (const ShadingPatch& p : shading_patches(piece, tile)) {
    // With rock below, the patch stops at the piece's lower edge. The remainder is painted by
    // draw_rock_top_row from a row's continued pieces; both sides compute the same patches, so the
    // halves meet.
    if (piece.below_rock) {
      fill_patch_above(p, bottom);
    } else {
      shapes::fill_ellipse(p.cx, p.cy, p.rx, p.ry, p.colour);
    }
  }
  // About a third of the tiles get a crack. It starts between 0.15 and 0.85 of the width and runs
  // half a tile to the right in two steps, each with its own salt for the height. Both axes use
  // b.w, so a taller rect does not stretch the marks.
  if (f(0xc40a632f) < 0.35f) {
    const Point start{b.x + b.w * (0.15f + 0.7f * f(0x1a082ab0)), b.y + b.w * (0.15f + 0.7f * f(0x7005f231))};
    const std::array<Point, 3> crack{
        start, Point{start.x + 0.25f * tile, start.y + (f(0xc603b9b2) - 0.5f) * 0.3f * tile},
        Point{start.x + 0.5f * tile, start.y + (f(0x1c018133) - 0.5f) * 0.4f * tile}};
    shapes::stroke_polyline(crack, lw, CRACK);
  }
  if (f(0x1ff42e39) < 0.4f) {
    const float px = b.x + (0.2f + 0.6f * f(0x75f1f5ba)) * b.w;
    const float py = b.y + (0.2f + 0.6f * f(0xcbefbd3b)) * b.w;
    std::array<Point, 5> blob;
    // The blob's shape has its own seed from the tile, apart from the salts that place it.
    blob_points_into(blob, px, py, 0.1f * tile, 0.07f * tile,
                     std::uint32_t{piece.tile.y} + 7u * std::uint32_t{piece.tile.x});
    shapes::fill_polygon_fan(px, py, blob, PEBBLE);
  }
}

}  // namespace

// Shifts by the distance between the tile's centres in the two views. With the centre at 120 in
// the frame and 24 in the other view, x = 130 becomes 34. The offset from the centre is kept in
// pixels, so both views need the same tile size.
Point record_position(float x, float y, game::Tile tile, const SceneView& frame, const SceneView& view) {
  return {x + (column_centre_x(view, tile.x) - column_centre_x(frame, tile.x)),
          y + (row_centre_y(view, tile.y) - row_centre_y(frame, tile.y))};
}

void draw_scatter_stone(const ScatterStone& stone, Point at, float k) {
  const float s = stone.size;
  std::array<Point, 7> points;
  // One outline, flattened to 0.8 of its width, serves the shadow, body, edge and light, so they
  // match in form. It depends on the stone's seed and must not be drawn afresh for each layer.
  blob_points_into(points, at.x, at.y, s, 0.8f * s, stone.seed);
  std::array<Point, 7> moved;
  const Point drop{3 * k, 4 * k};
  for (std::size_t i = 0; i < points.size(); ++i) moved[i] = {points[i].x + drop.x, points[i].y + drop.y};
  shapes::fill_polygon_fan(at.x + drop.x, at.y + drop.y, moved, STONE_SHADOW);
  shapes::fill_polygon_fan(at.x, at.y, points, STONE_BODY);
  shapes::stroke_closed_polyline(points, 1.5f * k, STONE_OUTLINE);
  const Point light{at.x - 0.18f * s, at.y - 0.22f * s};
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The light is the outline shrunk to 60 percent about the stone's centre and then moved up and
    // to the left, opposite the shadow. moved is free for reuse here because the shadow has
    // already been filled.
    moved[i] = {(points[i].x - at.x) * 0.6f + light.x, (points[i].y - at.y) * 0.6f + light.y};
  }
  shapes::fill_polygon_fan(light.x, light.y, moved, STONE_LIGHT);
}

void draw_bush(const Bush& bush, Point at, float k) {
  const float px = at.x, py = at.y, u = bush.size;
  // Spreads the small seeds, which differ by 1 within a tile, before they are used for the dots
  // and berries.
  const std::uint32_t h = bush.seed * 668265263u;
  shapes::fill_ellipse(px + 0.2f * u, py + 0.6f * u, 1.1f * u, 0.4f * u, BUSH_SHADOW);
  const std::array<Point, 3> lobes{Point{px, py}, Point{px - 0.55f * u, py + 0.15f * u},
                                   Point{px + 0.55f * u, py + 0.15f * u}};
  const std::array<float, 3> radii{u, 0.7f * u, 0.7f * u};
  // The rims of the three lobes come before the leaves of any. Drawn lobe by lobe, a later rim
  // would cut a dark line across its neighbour.
  for (std::size_t i = 0; i < lobes.size(); ++i) shapes::fill_circle(lobes[i].x, lobes[i].y, radii[i] + 1.5f * k, BUSH_RIM);
  for (std::size_t i = 0; i < lobes.size(); ++i) shapes::fill_circle(lobes[i].x, lobes[i].y, radii[i], BUSH_LEAVES);
  shapes::fill_circle(px - 0.2f * u, py - 0.25f * u, 0.55f * u, BUSH_LIGHT);
  shapes::fill_circle(px - 0.75f * u, py - 0.1f * u, 0.385f * u, BUSH_LIGHT);
  shapes::fill_circle(px + 0.35f * u, py - 0.1f * u, 0.385f * u, BUSH_LIGHT);
  for (const auto& [s1, s2] : DOT_SALTS) {
    const float f1 = hash_fraction(h, s1), f2 = hash_fraction(h, s2);
    // For fractions from 0 to 1 the dots fall between -0.6 and 0.4 of the size across and -0.56
    // and 0.24 down, which favours the lit upper left.
    shapes::fill_circle(px + (f1 - 0.6f) * u, py + (f2 - 0.7f) * 0.8f * u, 1.3f * k, BUSH_DOT);
  }
  if (!bush.berries) return;
  for (const auto& [s1, s2] : BERRY_SALTS) {
    const float f1 = hash_fraction(h, s1), f2 = hash_fraction(h, s2);
    // Berries spread wider and lower than the dots: 0.7 of the size to either side, and from -0.24
    // to 0.56 down. They come last so that no leaf covers them.
    shapes::fill_circle(px + (f1 - 0.5f) * 1.4f * u, py + (f2 - 0.3f) * 0.8f * u, 1.5f * k, BERRY);
  }
}

void draw_block_piece(const Rect& box, const std::array<std::uint8_t, 4>& parts, float grow, const Colour& colour) {
  block_piece(box, parts, grow, std::nullopt, colour);
}

void draw_rock_top_piece(const RockTopPiece& piece, float grow, const Colour& colour) {
  // With rock above, the piece is cut at raised_top, so neither its bulge nor its grown rim paints
  // over that line. Other pieces keep their full outline.
  const std::optional<float> clip = piece.above_rock == 1 ? std::optional(piece.raised_top) : std::nullopt;
  block_piece(piece.rect, piece.edges, grow, clip, colour);
}

// Gives one light and one dark patch from nothing but the tile, the rect and the tile size. Two
// rows may ask for the same piece, so adding any other input would make the halves of a patch
// differ at the seam.
std::array<ShadingPatch, 2> shading_patches(const RockTopPiece& piece, float tile) {
  const std::uint32_t h = tile_hash(piece.tile);
  const Rect& b = piece.rect;
  const auto patch = [&](std::array<std::uint32_t, 4> salts, const Colour& colour) {
    std::array<float, 4> f;
    for (std::size_t i = 0; i < 4; ++i) f[i] = hash_fraction(h, salts[i]);
    // Radii run from 0.32 to 0.52 of a tile across and from 0.22 to 0.36 down, so a patch can
    // extend past its piece; hence the cutting by the callers.
    return ShadingPatch{b.x + b.w * f[0], b.y + b.w * f[1], (0.32f + 0.2f * f[2]) * tile,
                        (0.22f + 0.14f * f[3]) * tile, colour};
  };
  return {patch({0xc017b629, 0x16157daa, 0x68209825, 0x141c2727}, PATCH_LIGHT),
          patch({0x6c13452b, 0xc2110cac, 0xbe1e5fa6, 0x6a19eea8}, PATCH_DARK)};
}

void draw_rock_top_row(const RockTopRow& row, const SceneView& view) {
  const float tile = view.tile_size;
  const float k = tile / 48.0f;
  // Every rim of the row goes down before the first fill, so the fills cover the rims where pieces
  // join and only the outer edge stays dark. The rim is at least 1 pixel: a 24 pixel tile would
  // otherwise get 0.8.
  for (const RockTopPiece& piece : row.pieces) draw_rock_top_piece(piece, std::max(1.6f * k, 1.0f), ROCK_RIM);
  for (const RockTopPiece& piece : row.pieces) draw_rock_top_piece(piece, 0.0f, ROCK_FILL);
  // Below 16 pixels to a tile the row stays plain, which saves the patches, cracks and pebbles.
  if (tile < 16.0f) return;
  // Finishes patches that cross the lower edge of a continued piece, painting just the part under
  // that edge. This follows the fill, which would hide it, and precedes this row's own marks.
  for (const RockTopPiece& box : row.continued) {
    for (const ShadingPatch& p : shading_patches(box, tile)) fill_patch_below(p, box.rect.y + box.rect.h);
  }
  for (const RockTopPiece& piece : row.pieces) draw_piece_details(piece, tile, k);
}

// Painted from back to front: shadow, mound, pebbles, headstone, cross, then grass. Lengths follow
// the tile size, so the grave scales with the zoom.
void draw_grave(game::Tile tile, const SceneView& view) {
  const float t = view.tile_size;
  const float k = t / 48.0f;
  const float cx = column_centre_x(view, tile.x);
  const float cy = row_centre_y(view, tile.y);
  const float yb = cy + 0.16f * t;
  const float yt = cy - 0.36f * t;
  // The centre of the headstone's arch. With the radius 0.19 its top lies at -0.17 - 0.19 = -0.36
  // of a tile, which is yt.
  const float ay = cy - 0.17f * t;
  const float r = 0.19f * t;
  shapes::fill_ellipse(cx + 0.05f * t, cy + 0.23f * t, 0.3f * t, 0.1f * t, GRAVE_SHADOW);
  shapes::fill_ellipse(cx, cy + 0.19f * t, 0.27f * t + 1.3f * k, 0.1f * t + 1.3f * k, MOUND_RIM);
  shapes::fill_ellipse(cx, cy + 0.19f * t, 0.27f * t, 0.1f * t, MOUND);
  shapes::fill_circle(cx - 0.14f * t, cy + 0.21f * t, 1.4f * k, GRAVE_PEBBLE);
  shapes::fill_circle(cx + 0.09f * t, cy + 0.24f * t, 1.4f * k, GRAVE_PEBBLE);
  shapes::fill_circle(cx + 0.17f * t, cy + 0.19f * t, 1.4f * k, GRAVE_PEBBLE);

  std::array<Point, 15> stone;
  stone[0] = {cx - r, yb};
  // Thirteen points from 180 to 360 degrees in steps of 15. As y grows downwards, these angles
  // trace the upper half, from left to right between the two foot points.
  for (std::size_t i = 0; i < 13; ++i) {
    const float a = static_cast<float>(180 + 15 * i) * base::DEGREE;
    stone[1 + i] = {cx + r * std::cos(a), ay + r * std::sin(a)};
  }
  stone[14] = {cx + r, yb};
  shapes::fill_polygon_fan(cx, cy - 0.005f * t, stone, HEADSTONE);

  std::array<Point, 10> lit;
  const float inset = 2.6f * k;
  lit[0] = {cx - r + inset, yb - inset};
  // Seven points cover the left quarter of the arch, 180 to 270 degrees, moved inwards by the
  // inset. The last two points lead down a slant, so the light covers the left side of the stone.
  for (std::size_t i = 0; i < 7; ++i) {
    const float a = static_cast<float>(180 + 15 * i) * base::DEGREE;
    lit[1 + i] = {cx + (r - inset) * std::cos(a), ay + (r - inset) * std::sin(a)};
  }
  lit[8] = {cx - 0.03f * t, cy - 0.11f * t};
  lit[9] = {cx - 0.07f * t, yb - inset};
  shapes::fill_polygon_fan(cx - 0.6f * r, cy - 0.005f * t, lit, HEADSTONE_LIT);

  draw_capped_line(cx, yt + 0.1f * t, cx, yt + 0.34f * t, 2.8f * k, CROSS);
  draw_capped_line(cx - 0.08f * t, yt + 0.17f * t, cx + 0.08f * t, yt + 0.17f * t, 2.8f * k, CROSS);
  shapes::fill_circle(cx - 0.45f * r, yt + 0.55f * r, 1.5f * k, GLINT);
  // Stroked after the light and the cross so that the outline stays unbroken.
  shapes::stroke_closed_polyline(stone, 1.6f * k, INK_OUTLINE);
  // The tufts come last and sit on the foot of the stone, hiding parts of its straight lower
  // outline.
  const float yf = yb - 1.2f * k;
  shapes::fill_circle(cx - 0.12f * t, yf, 2.6f * k, TUFT);
  shapes::fill_circle(cx - 0.06f * t, yf, 2.0f * k, TUFT);
  shapes::fill_circle(cx + 0.11f * t, yf, 2.3f * k, TUFT);
}

}  // namespace dm::client

namespace dm::client {
namespace {

// Salts for the separate properties of one stone or bush. Sharing a salt between two of them would
// tie them together, for example making larger bushes lean to one side.
struct Streams {
  std::uint32_t x, y, size, variant;
};
// One row for each stone on a tile. The row number becomes the record's index and enters its seed,
// so reordering rows changes the stones. The variant salt is not read for stones and stays 0.
constexpr std::array<Streams, 3> STONE_STREAMS{{{0x11C40A9Bu, 0xB5DA3F91u, 0x6DADD5A5u, 0},
                                                {0x0BD80712u, 0x67C1D21Cu, 0xC3AB9D26u, 0},
                                                {0x61D5CE93u, 0xBDBF999Du, 0x19A964A7u, 0}}};
constexpr std::array<Streams, 3> BUSH_STREAMS{{{0x1F563FB3u, 0x7B400ABDu, 0xD729D5C7u, 0x3313A0D1u},
                                               {0x75540734u, 0xD13DD23Eu, 0x2D279D48u, 0x89116852u},
                                               {0xCB51CEB5u, 0x273B99BFu, 0x832564C9u, 0xDF0F2FD3u}}};

// Calls each in the order of tiles, so the records come out in that order, with those of one tile
// side by side. Tiles whose known ground is of another kind are skipped.
template <class Each>
void for_ground(const game::AreaList& map, std::span<const game::Tile> tiles, game::GroundKind kind, Each each) {
  for (const game::Tile& t : tiles)
    if (game::known_ground(map, t) == kind) each(t);
}

}  // namespace

std::vector<ScatterStone> scatter_stones(const game::AreaList& map, const SceneView& view,
                                         std::span<const game::Tile> tiles) {
  std::vector<ScatterStone> stones;
  const float t = view.tile_size;
  for_ground(map, tiles, game::GroundKind::Rock, [&](const game::Tile& tile) {
    const std::uint32_t h = tile_seed(tile.x, tile.y);
    const float cx = column_centre_x(view, tile.x), cy = row_centre_y(view, tile.y);
    for (std::uint32_t k = 0; k < STONE_STREAMS.size(); ++k) {
      const Streams& s = STONE_STREAMS[k];
      // At 48 pixels to a tile a stone lies up to 14.4 pixels from the centre on either axis and
      // measures 8.16 to 13.44. The position holds for this view alone, while the seed uses just
      // the tile and the row, so the form survives scrolling.
      stones.push_back({cx + (hash_fraction(h, s.x) - 0.5f) * 0.6f * t, cy + (hash_fraction(h, s.y) - 0.5f) * 0.6f * t,
                        (0.17f + 0.11f * hash_fraction(h, s.size)) * t, 31u * tile.x + 7u * tile.y + k, k, tile});
    }
  });
  return stones;
}

std::vector<Bush> scatter_bushes(const game::AreaList& map, const SceneView& view, std::span<const game::Tile> tiles) {
  std::vector<Bush> bushes;
  const float t = view.tile_size;
  for_ground(map, tiles, game::GroundKind::Bushes, [&](const game::Tile& tile) {
    const std::uint32_t h = tile_seed(tile.x, tile.y);
    const float cx = column_centre_x(view, tile.x), cy = row_centre_y(view, tile.y);
    for (std::uint32_t k = 0; k < BUSH_STREAMS.size(); ++k) {
      const Streams& s = BUSH_STREAMS[k];
      // The spread is a little flatter than it is wide: at 48 pixels to a tile, 10.8 across and
      // 9.6 down from the centre, with sizes from 9.6 to 13.44. The last field turns the variant
      // fraction into berries for about 35 percent of the bushes.
      bushes.push_back({cx + (hash_fraction(h, s.x) - 0.5f) * 0.45f * t, cy + (hash_fraction(h, s.y) - 0.5f) * 0.4f * t,
                        (0.2f + 0.08f * hash_fraction(h, s.size)) * t, 3u * tile.y + 7u * tile.x + k, k, tile,
                        hash_fraction(h, s.variant) < 0.35f});
    }
  });
  return bushes;
}

}  // namespace dm::client
