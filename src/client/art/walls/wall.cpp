/*
 * Paints one placed wall as filled shapes and ink lines. draw_wall finds the art by the
 * definition's address, packs place, size, time and look into a WallPiece and hands it to the
 * drawer for that material, opening and direction, with the unpacked neighbours unless it is a
 * fence. The drawers paint from back to front, so body, window, folded leaves, cap and outlines
 * must keep their order. Screen y grows downwards, so heights are subtracted from the foot. Varied
 * details come from a hash of tile and salt, so they stay the same from frame to frame.
 */
#include "client/art/walls/wall.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "base/numeric.hpp"
#include "client/art/geometry.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/pictures.hpp"
#include "client/art/walls/band.hpp"
#include "client/art/walls/doors.hpp"
#include "client/art/walls/face.hpp"
#include "client/art/walls/rects.hpp"
#include "client/art/walls/wall_parts.hpp"
#include "game/content/catalog.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

using namespace wall_parts;
using parts::with_alpha;
using shapes::Colour;
using shapes::Point;

namespace defs = game::walls;

// Rows are matched by the address of the definition, so a copy of a definition finds nothing. A
// new row needs WALL_ART_ENTRIES raised with it; a row too few would leave an entry with a null
// definition.
constexpr std::array<WallArt, WALL_ART_ENTRIES> TABLE{{
    {&defs::stone_wall, game::WallMaterial::Stone, WallOpening::None},
    {&defs::stone_window, game::WallMaterial::Stone, WallOpening::Window},
    {&defs::stone_doorway, game::WallMaterial::Stone, WallOpening::Doorway},
    {&defs::bank_window, game::WallMaterial::Stone, WallOpening::BankWindow},
    {&defs::timber_wall, game::WallMaterial::Timber, WallOpening::None},
    {&defs::timber_window, game::WallMaterial::Timber, WallOpening::Window},
    {&defs::timber_doorway, game::WallMaterial::Timber, WallOpening::Doorway},
    {&defs::fence_wall, game::WallMaterial::Fence, WallOpening::None},
    {&defs::fence_doorway, game::WallMaterial::Fence, WallOpening::Doorway},
}};


constexpr Colour STONE_CAP = rgb(170, 162, 147);
constexpr Colour TIMBER_CAP = rgb(103, 70, 48);
constexpr Colour BEAM = rgb(74, 46, 28);
constexpr Colour PLASTER = rgb(232, 220, 192);
constexpr std::array<Colour, 5> FLOWERS{rgb(243, 239, 224), rgb(217, 80, 106), rgb(242, 208, 74),
                                        rgb(199, 106, 217), rgb(232, 128, 58)};

// The foot lies a tenth of a tile below the tile's top edge. With a cap 0.2 tiles deep, that
// centres the wall's thickness on the edge.
float foot_of(const WallPiece& p) { return p.y + 0.1f * p.tile; }

// The widths of the leaves a neighbouring doorway folds back against this
// wall, 0 where there is none.
struct FoldedLeaves {
  float back = 0, forward = 0;
  bool any() const { return back > 0 || forward > 0; }
};

FoldedLeaves folded_leaves(const WallPiece& p, Neighbours n) {
  // The leaf grows with the run of doorway pieces up to a cap: at 48 pixels per tile a run of 1
  // gives 14.4 pixels, 2 gives 28.8, and 3 or more give 29.76.
  const auto width = [&](std::uint16_t run) { return std::min(0.3f * static_cast<float>(run), 0.62f) * p.tile; };
  FoldedLeaves leaves;
  if (n.back == WallNeighbour::Doorway && n.back_run >= 1) leaves.back = width(n.back_run);
  if (n.forward == WallNeighbour::Doorway && n.forward_run >= 1) leaves.forward = width(n.forward_run);
  return leaves;
}

void draw_timber_body(const WallPiece& p, Neighbours n, bool leaf_folded) {
  const float t = p.tile, x = p.x, big_h = p.height_px;
  const float b = foot_of(p), f = b - big_h;
  // The stone plinth takes the lowest 24% of the height and the plaster the rest, so f + plaster
  // and plinth are the same line: a 100 pixel wall has 76 pixels of plaster.
  const float plaster = big_h - 0.24f * big_h;
  const float plinth = b - 0.24f * big_h;
  // The floor takes over below 16 pixels per tile, where 0.075 of a tile is thinner than 1.2
  // pixels.
  const float beam = std::max(0.075f * t, 1.2f);
  draw_wall_face(p, x, x + t, b, 0.24f * p.height_tiles);
  shapes::fill_rect(x, f, t, plaster, PLASTER);
  if (t >= 20) {
    shapes::fill_rect(x, f, 0.55f * t, plaster / 2, rgb(242, 233, 212, 0.6f));
    if (wall_unit(p, 0x7B400ABDu) < 0.35f) {
      const float u1 = wall_unit(p, 0xD13DD23Eu), u2 = wall_unit(p, 0x273B99BFu);
      shapes::fill_ellipse(x + u1 * t, f + (0.3f + 0.4f * u2) * big_h, 0.08f * t, 0.05f * t, rgb(179, 162, 127, 0.3f));
    }
  }
  shapes::fill_rect(x, plinth - 1.3f * beam, t, 1.3f * beam, BEAM);
  shapes::fill_rect(x, plinth, t, 0.05f * t, with_alpha(INK, 0.35f));
  const float rail = f + plaster / 2 - beam / 2;
  shapes::fill_rect(x, rail, t, beam, BEAM);
  shapes::fill_rect(x, rail + beam, t, 0.04f * t, with_alpha(INK, 0.25f));
  shapes::fill_rect(x, f, t, beam, BEAM);
  shapes::fill_rect(x, f, beam, plaster, BEAM);
  // The next piece's left post stands where this one's right post would.
  if (n.forward == WallNeighbour::None) shapes::fill_rect(x + t - beam, f, beam, plaster, BEAM);
  // Braces fill the panel between the middle rail and the top beam, where a folded leaf would
  // stand in front of them. A hash of 0.2 gives a cross, 0.5 a single diagonal and 0.8 a short
  // centre post.
  if (t >= 20 && !leaf_folded) {
    const float u = wall_unit(p, 0x7D396140u);
    const float w = 0.8f * beam;
    if (u < 0.33f) {
      shapes::draw_line(x + beam, rail, x + t, f + beam, w, BEAM);
      shapes::draw_line(x + beam, f + beam, x + t, rail, w, BEAM);
    } else if (u < 0.66f) {
      shapes::draw_line(x + beam, rail, x + t - beam / 2, f + beam, w, BEAM);
    } else {
      shapes::draw_line(x + t / 2, f + beam, x + t / 2, rail, w, BEAM);
    }
  }
  shapes::fill_rect(x, f + 0.2f * beam, t, 0.3f * beam, with_alpha(TIMBER_CAP, 0.6f));
}

void draw_window(const WallPiece& p, float cx) {
  const float t = p.tile, s = t / 48, big_h = p.height_px;
  const bool stone = p.material != game::WallMaterial::Timber;
  const float gt = foot_of(p) - 0.72f * big_h;
  // A low wall shrinks the pane; otherwise it is 0.3 tiles high. At 48 pixels per tile and a 96
  // pixel wall, 30.72 is cut to 14.4. The lower edge stays at least 0.4 of the height above the
  // foot.
  const float gh = std::min(0.32f * big_h, 0.3f * t);
  const float gb = gt + gh;
  const Colour frame = stone ? rgb(74, 68, 60) : BEAM;
  if (stone) shapes::fill_rect(cx - 0.2f * t, gt - 0.06f * t, 0.4f * t, 0.06f * t, STONE_CAP);
  shapes::fill_rect(cx - 0.15f * t - 1.5f * s, gt - 1.5f * s, 0.3f * t + 3 * s, gh + 3 * s, frame);
  // The glow swings between 0.12 and 0.28, and the tile's x shifts the phase so that windows along
  // a row do not pulse in step.
  const float k = 0.2f + 0.08f * std::sin(static_cast<float>(p.tile_x) + 2 * p.time);
  const Colour lit{(255 - k * 13) / 255, (179 - k * 45) / 255, (71 - k * 25) / 255, 1};
  // Timber windows are lit whatever the hash gives. Time has no part in the choice, so a dark
  // stone window stays dark.
  const bool is_lit = !stone || wall_unit(p, 0xC488B429u) < 0.3f;
  shapes::fill_rect(cx - 0.15f * t, gt, 0.3f * t, gh, is_lit ? lit : rgb(43, 38, 34));
  const float bar = std::max(0.035f * t, 1.0f);
  shapes::draw_line(cx, gt, cx, gb, bar, frame);
  shapes::draw_line(cx - 0.15f * t, gt + 0.45f * gh, cx + 0.15f * t, gt + 0.45f * gh, bar, frame);
  if (t < 20) return;

  const Colour paint = stone ? rgb(79, 122, 69) : rgb(154, 68, 54);
  // The shutters start 0.02 tiles outside the pane and are drawn after the frame, whose outer edge
  // they cover.
  for (const float left : {cx - 0.3f * t, cx + 0.17f * t}) {
    const shapes::Rect shutter{left, gt - 0.01f * t, 0.13f * t, gh + 0.02f * t};
    shapes::fill_rect(shutter.x, shutter.y, shutter.w, shutter.h, paint);
    shapes::draw_line(left + 0.065f * t, gt, left + 0.065f * t, gb, plain_line(t), with_alpha(INK, 0.4f));
    stroke_outline_in_band(walls::corners(shutter), -BAND_INF, BAND_INF, plain_line(t), INK);
  }
  shapes::fill_rect(cx - 0.19f * t, gb, 0.38f * t, 0.05f * t, stone ? STONE_CAP : TIMBER_CAP);
  if (wall_unit(p, 0x6E8AECA8u) >= 0.55f) return;
  shapes::fill_rect(cx - 0.2f * t, gb + 0.04f * t, 0.4f * t, 0.08f * t, rgb(122, 78, 40));
  // The hash picks the first colour and the loop steps on from it, so the five flowers differ: a
  // hash of 0.5 gives start 2 and the order 2, 3, 4, 0, 1.
  const auto start = base::saturate_cast<std::uint32_t>(std::floor(5 * wall_unit(p, 0x1A867BAAu)));
  for (std::uint32_t i = 0; i < 5; ++i) {
    const float fi = static_cast<float>(i);
    shapes::fill_circle(cx - 0.15f * t + (0.4f + fi) * 0.3f * t / 4.6f, gb + 0.035f * t, 0.035f * t, rgb(74, 145, 70));
    shapes::fill_circle(cx - 0.15f * t + (0.5f + fi) * 0.3f * t / 4.6f, gb + 0.02f * t, 0.03f * t,
                        FLOWERS[(start + i) % FLOWERS.size()]);
  }
}

// Twice the signed area of the triangle o, a, b; the sign tells on which side of the line from o
// to a the point b lies.
float cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The part of the segment inside a convex polygon of either winding; none
// when no stretch of it lies inside.
std::optional<std::pair<Point, Point>> clip_to_convex(Point a, Point b, std::span<const Point> polygon) {
  float area = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) area += cross({0, 0}, polygon[i], polygon[(i + 1) % polygon.size()]);
  const float winding = area < 0 ? -1.0f : 1.0f;
  // These bound the stretch still inside, as fractions of the way from a to b. Crossing an edge
  // inwards raises enter, crossing one outwards lowers leave. From (-1, 1) to (3, 1) against the
  // square from (0, 0) to (2, 2) they end at 0.25 and 0.75, which gives (0, 1) to (2, 1).
  float enter = 0, leave = 1;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point p = polygon[i], q = polygon[(i + 1) % polygon.size()];
    // Inside where winding × cross(p, q, point) ≥ 0, along a + u (b − a).
    const float at_a = winding * cross(p, q, a);
    const float along = winding * cross(p, q, b) - at_a;
    // A segment parallel to this edge is either wholly outside it, which settles the answer, or
    // sets no limit here.
    if (along == 0) {
      if (at_a < 0) return std::nullopt;
    } else if (along > 0) {
      enter = std::max(enter, -at_a / along);
    } else {
      leave = std::min(leave, -at_a / along);
    }
  }
  // Equal bounds mean that the segment merely touches the polygon, which counts as no stretch.
  if (!(enter < leave)) return std::nullopt;
  const auto at = [&](float u) { return Point{a.x + u * (b.x - a.x), a.y + u * (b.y - a.y)}; };
  return std::pair{at(enter), at(leave)};
}

void draw_bank_window(const WallPiece& p, float cx) {
  const float t = p.tile, big_h = p.height_px;
  const float bt = foot_of(p) - 0.82f * big_h;
  const float gb = bt + 0.62f * big_h;
  const std::array<Point, 5> glass{Point{cx - 0.16f * t, gb}, {cx - 0.16f * t, bt + 0.192f * t}, {cx, bt - 0.048f * t},
                                   {cx + 0.16f * t, bt + 0.192f * t}, {cx + 0.16f * t, gb}};
  // The surround is the glass stretched about the middle of its height, so a half width of 0.16
  // tiles becomes 0.208. Filled before the glass, it shows as a stone rim.
  const Point pivot{cx, bt + 0.31f * big_h};
  std::array<Point, 5> surround;
  for (std::size_t i = 0; i < glass.size(); ++i)
    surround[i] = {pivot.x + 1.3f * (glass[i].x - pivot.x), pivot.y + 1.12f * (glass[i].y - pivot.y)};
  fill_polygon(surround, STONE_CAP);
  stroke_outline_in_band(surround, -BAND_INF, BAND_INF, plain_line(t), with_alpha(INK, 0.6f));
  const float k = 0.12f + 0.05f * std::sin(static_cast<float>(p.tile_x) + 0.8f * p.time);
  fill_polygon(glass, {(58 + 184 * k) / 255, (90 + 111 * k) / 255, (110 - 34 * k) / 255, 1});
  if (t >= 20) {
    const Colour lead = rgb(242, 201, 76, 0.55f);
    // Seven positions with two slopes each make the lattice. The outermost lines reach 0.39 tiles
    // from the centre while the glass ends at 0.16, so each is cut to the pane first.
    for (int j = -3; j <= 3; ++j) {
      const float cj = cx + 0.08f * t * static_cast<float>(j);
      for (const float dir : {1.0f, -1.0f}) {
        const Point from{cj - dir * 0.15f * t, gb}, to{cj + dir * 0.15f * t, bt + 0.032f * t};
        if (const auto cut = clip_to_convex(from, to, glass))
          shapes::draw_line(cut->first.x, cut->first.y, cut->second.x, cut->second.y, light_line(t), lead);
      }
    }
  }
  stroke_outline_in_band(glass, -BAND_INF, BAND_INF, heavy_line(t), INK);
  shapes::fill_rect(cx - 0.22f * t, gb, 0.44f * t, 0.06f * t, STONE_CAP);
}

void draw_front_wall(const WallPiece& p, Neighbours n) {
  const float t = p.tile, x = p.x, big_h = p.height_px;
  const float b = foot_of(p), f = b - big_h;
  const FoldedLeaves leaves = folded_leaves(p, n);
  if (p.material == game::WallMaterial::Timber) {
    draw_timber_body(p, n, leaves.any());
  } else {
    draw_wall_face(p, x, x + t, b, p.height_tiles);
    // Corner stones go on free ends; at a joined end they would appear in the middle of a run.
    if (n.back == WallNeighbour::None) draw_quoins(p, x, b, 1);
    if (n.forward == WallNeighbour::None) draw_quoins(p, x + t, b, -1);
  }

  // A window stays centred between the leaves folded against the wall.
  float cx = x + 0.5f * t;
  // The leaf stands 0.02 tiles in from the side, so the free space loses its width plus that
  // margin and the centre moves by half the sum: 7.68 pixels for a 14.4 pixel leaf at 48 pixels
  // per tile. Equal leaves on both sides cancel out.
  if (leaves.back > 0) cx += (leaves.back + 0.02f * t) / 2;
  if (leaves.forward > 0) cx -= (leaves.forward + 0.02f * t) / 2;
  if (p.opening == WallOpening::Window) draw_window(p, cx);
  if (p.opening == WallOpening::BankWindow) draw_bank_window(p, cx);
  if (leaves.back > 0) draw_door(t, big_h, x + 0.02f * t, b, leaves.back);
  if (leaves.forward > 0) draw_door(t, big_h, x + 0.98f * t - leaves.forward, b, leaves.forward);

  // The cap sits above the face, so the wall covers 0.2 tiles more of the screen than height_px.
  shapes::fill_rect(x, f - 0.2f * t, t, 0.2f * t, p.material == game::WallMaterial::Timber ? TIMBER_CAP : STONE_CAP);
  shapes::fill_rect(x, f - 0.2f * t, t, std::max(0.07f * t, 1.0f), Colour{1, 1, 1, 0.14f});
  shapes::draw_line(x, f - 0.2f * t, x + t, f - 0.2f * t, heavy_line(t), INK);
  shapes::draw_line(x, b, x + t, b, heavy_line(t), with_alpha(INK, 0.8f));
  shapes::draw_line(x, f, x + t, f, plain_line(t), with_alpha(INK, 0.5f));
  if (n.back == WallNeighbour::None) shapes::draw_line(x, f - 0.2f * t, x, b, heavy_line(t), INK);
  if (n.forward == WallNeighbour::None) shapes::draw_line(x + t, f - 0.2f * t, x + t, b, heavy_line(t), INK);
}

void draw_edge_wall(const WallPiece& p, Neighbours n) {
  const float t = p.tile, x = p.x, y = p.y, big_h = p.height_px;
  const float w = heavy_line(t);
  // A wall that ends on this tile shows its end face and reaches a little
  // further down.
  const float bottom = n.forward == WallNeighbour::None ? y + 1.1f * t : y + t;
  if (n.forward == WallNeighbour::None) draw_wall_end_face(p, bottom);
  draw_wall_top_strip(p, y - big_h, bottom - big_h);
  // Where the wall goes on, the side lines stop with the raised top strip; at an end they run down
  // to the ground and enclose the end face.
  const float line_end = n.forward == WallNeighbour::None ? bottom : bottom - big_h;
  shapes::draw_line(x - 0.1f * t, y - big_h, x - 0.1f * t, line_end, w, INK);
  shapes::draw_line(x + 0.1f * t, y - big_h, x + 0.1f * t, line_end, w, INK);
  if (n.back == WallNeighbour::None) shapes::draw_line(x - 0.1f * t, y - big_h, x + 0.1f * t, y - big_h, w, INK);
  if (p.opening == WallOpening::Window || p.opening == WallOpening::BankWindow)
    draw_side_window(p, y - big_h, p.opening == WallOpening::BankWindow);
}

}  // namespace

std::span<const WallArt, WALL_ART_ENTRIES> wall_art_table() { return TABLE; }

const WallArt* wall_art_of(const game::WallDef* wall) {
  // The result points into the static table, so it stays valid and the caller does not own it.
  const auto it = std::ranges::find(TABLE, wall, &WallArt::wall);
  return wall != nullptr && it != TABLE.end() ? &*it : nullptr;
}

void draw_wall(const game::PlacedWall& wall, std::uint64_t context, float x, float y, float tile, float time) {
  if (wall.wall == nullptr) return;
  const WallArt* art = wall_art_of(wall.wall);
  // The height counts tenths of a tile: 25 is 2.5 tiles, or 120 pixels at 48 per tile.
  const float h = static_cast<float>(wall.wall->height) / 10;
  const WallPiece piece{.x = x,
                        .y = y,
                        .tile = tile,
                        .height_tiles = h,
                        .height_px = h * tile,
                        .time = time,
                        .tile_x = wall.tile.x,
                        .tile_y = wall.tile.y,
                        .level = wall.tile.level,
                        .material = art != nullptr ? art->material : game::WallMaterial::Stone,
                        .opening = art != nullptr ? art->opening : WallOpening::None};
  const bool edge_on = wall.side != 0;
  const Neighbours near = neighbours_of(context);
  // Material is tested before opening because a fence with a doorway is drawn as a gate and must
  // not reach draw_doorway.
  if (piece.material == game::WallMaterial::Fence) {
    if (piece.opening == WallOpening::Doorway)
      draw_gateway(piece, edge_on);
    else
      draw_fence(piece, edge_on);
  } else if (piece.opening == WallOpening::Doorway) {
    draw_doorway(piece, near, edge_on);
  } else if (edge_on) {
    draw_edge_wall(piece, near);
  } else {
    draw_front_wall(piece, near);
  }
}

}  // namespace dm::client
