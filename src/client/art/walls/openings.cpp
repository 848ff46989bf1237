// Doorways, which may span several pieces, and fences with their gates.
#include <array>
#include <cmath>

#include "client/art/picture_parts.hpp"
#include "client/art/pictures.hpp"
#include "client/art/walls/band.hpp"
#include "client/art/walls/doors.hpp"
#include "client/art/walls/face.hpp"
#include "client/art/walls/fences.hpp"
#include "client/art/walls/rects.hpp"
#include "client/art/walls/wall_parts.hpp"
#include "shapes/prims.hpp"

namespace dm::client::wall_parts {
namespace {

using parts::with_alpha;
using shapes::Colour;
using shapes::Point;

constexpr Colour BEAM = rgb(74, 46, 28);
constexpr Colour TIMBER_JAMB = rgb(103, 70, 48);
constexpr Colour STONE_JAMB = rgb(170, 162, 147);

// The caller passes the top of the opening; adding the full wall height brings the jamb down to
// the base line.
void draw_jamb(const WallPiece& p, float left, float top, const Colour& colour) {
  const shapes::Rect jamb{left, top, 0.12f * p.tile, p.height_px};
  shapes::fill_rect(jamb.x, jamb.y, jamb.w, jamb.h, colour);
  stroke_outline_in_band(walls::corners(jamb), -BAND_INF, BAND_INF, heavy_line(p.tile), INK);
}

// Draws one tile's share of a doorway seen from the front. The head goes on after the jambs
// because it hangs below their tops and must cover them.
void draw_front_doorway(const WallPiece& p, Neighbours n) {
  const float t = p.tile, x = p.x, big_h = p.height_px;
  const float b = p.y + 0.1f * t, f = b - big_h;
  const bool stone = p.material != game::WallMaterial::Timber;
  // Only the pieces at the ends of a doorway carry its leaves and jambs.
  if (n.back == WallNeighbour::None && n.back_run == 0) draw_door(t, big_h, x + 0.14f * t, b, 0.22f * t);
  // Mirrors the left leaf: 1 - (0.14 + 0.22) = 0.64. A one-tile doorway with no neighbours gets
  // both leaves, with 0.28 tile clear between them.
  if (n.forward == WallNeighbour::None && n.forward_run == 0) draw_door(t, big_h, x + 0.64f * t, b, 0.22f * t);
  const Colour jamb = stone ? STONE_JAMB : TIMBER_JAMB;
  if (n.back_run == 0) draw_jamb(p, x, f, jamb);
  if (n.forward_run == 0) draw_jamb(p, x + 0.88f * t, f, jamb);

  // One head spans the whole doorway; each piece draws its own tile's slice.
  const float lx = x - static_cast<float>(n.back_run) * t;
  // The runs count the doorway pieces on either side. In the middle of three, both are 1 and the
  // head spans x - t to x + 2t, which is the same span its neighbours work out.
  const float rx = x + (1 + static_cast<float>(n.forward_run)) * t;
  if (stone) {
    // Starting 0.2 tile above f puts the underside of the arch's crown exactly at f, since 0.36 -
    // 0.16 = 0.2.
    draw_arch_over_door(t, lx, rx, x, x + t, f - 0.2f * t);
    return;
  }
  const std::array<Point, 4> lintel{Point{lx, f - 0.2f * t}, {rx, f - 0.2f * t}, {rx, f + 0.04f * t},
                                    {lx, f + 0.04f * t}};
  fill_polygon_in_band(lintel, x, x + t, BEAM);
  // The lit part is the top 0.072 of the beam's 0.24 tile, or 30 percent, and is laid before the
  // ink so the outline stays crisp.
  const std::array<Point, 4> lit{Point{lx, f - 0.2f * t}, {rx, f - 0.2f * t}, {rx, f - 0.128f * t},
                                 {lx, f - 0.128f * t}};
  fill_polygon_in_band(lit, x, x + t, with_alpha(TIMBER_JAMB, 0.6f));
  stroke_outline_in_band(lintel, x, x + t, heavy_line(t), INK);
  // Braces hang under both ends of the lintel. No test for end pieces is needed: on other tiles
  // the clip leaves nothing of them to fill.
  const std::array<Point, 3> left_knee{Point{lx, f + 0.04f * t}, {lx + 0.18f * t, f + 0.04f * t}, {lx, f + 0.2f * t}};
  const std::array<Point, 3> right_knee{Point{rx, f + 0.04f * t}, {rx - 0.18f * t, f + 0.04f * t}, {rx, f + 0.2f * t}};
  fill_polygon_in_band(left_knee, x, x + t, BEAM);
  fill_polygon_in_band(right_knee, x, x + t, BEAM);
}

// Here the wall runs down the screen, back at the top and forward at the bottom. The first piece
// draws the upper stub and the last one the lower stub with the door; a piece in between draws
// nothing.
void draw_edge_doorway(const WallPiece& p, Neighbours n) {
  const float t = p.tile, x = p.x, y = p.y, big_h = p.height_px;
  const float w = heavy_line(t);
  const auto sides = [&](float y0, float y1) {
    shapes::draw_line(x - 0.1f * t, y0, x - 0.1f * t, y1, w, INK);
    shapes::draw_line(x + 0.1f * t, y0, x + 0.1f * t, y1, w, INK);
  };
  const auto across = [&](float at) { shapes::draw_line(x - 0.1f * t, at, x + 0.1f * t, at, w, INK); };
  if (n.back_run == 0) {
    // The end face rises from the stub's lower end to y + 0.12 tile - big_h, which is where the
    // top strip stops, so the two meet without a gap.
    draw_wall_end_face(p, y + 0.12f * t);
    draw_wall_top_strip(p, y - big_h, y - big_h + 0.12f * t);
    sides(y - big_h, y + 0.12f * t);
    // The closing line is left out when something adjoins, as it would cut across a wall that
    // continues.
    if (n.back == WallNeighbour::None) across(y - big_h);
  }
  // Past this point only the last piece draws, so a wide doorway still gets a single door.
  if (n.forward_run != 0) return;
  const float top = y + 0.88f * t - big_h;
  // With nothing beyond, the stub runs 0.1 tile past the tile and shows its front face; otherwise
  // it stops at the tile edge for the neighbour to carry on.
  if (n.forward == WallNeighbour::None) {
    draw_wall_end_face(p, y + 1.1f * t);
    draw_wall_top_strip(p, top, y + 1.1f * t - big_h);
    sides(top, y + 1.1f * t);
  } else {
    draw_wall_top_strip(p, top, y + t - big_h);
    sides(top, y + t - big_h);
  }
  across(top);
  draw_door(t, big_h, x + 0.1f * t, y + 0.88f * t, 0.3f * t);
}

// Both pieces beside a post hash the post's own tile, so they agree on it.
void draw_post(const WallPiece& p, float x, float foot, std::uint32_t tile_x, std::uint32_t tile_y) {
  // A value of 0.5 makes the post 1.08 times the piece's height.
  const float u = wall_unit(tile_x, tile_y, 0x50F10925u);
  draw_fence_post(x, foot, (1.02f + 0.12f * u) * p.height_px, 0.13f * p.tile, p.tile);
}

// One salt per property, so that a rail's sag, its knot and the knot's place vary independently.
struct RailSalts {
  std::uint32_t sag, knot, knot_at;
};

void draw_front_rail(const WallPiece& p, float at, RailSalts salts) {
  const float t = p.tile;
  const float u1 = wall_unit(p, salts.sag), u2 = wall_unit(p, salts.knot), u3 = wall_unit(p, salts.knot_at);
  // With u1 = 0.5 the sag is 0.033 tile. A knot appears when u2 exceeds 0.55, and for u3 from 0 to
  // 1 it sits between 0.3 and 0.7 of the way along.
  draw_fence_rail(p.x, at, p.x + t, at, 0.08f * t, (0.6f + u1) * 0.03f * t, u2 > 0.55f, 0.3f + 0.4f * u3, t);
}

// Has no hashed part, so the posts of a gate match in height.
void draw_gate_post(const WallPiece& p, float x, float foot) {
  draw_fence_post(x, foot, 1.25f * p.height_px, 0.16f * p.tile, p.tile);
}

void draw_latch(const WallPiece& p, float left, float top) {
  shapes::fill_rounded_rect({left, top, 0.16f * p.tile, 0.06f * p.tile}, 0.02f * p.tile, INK);
}

}  // namespace

void draw_doorway(const WallPiece& piece, Neighbours near, bool edge_on) {
  if (edge_on)
    draw_edge_doorway(piece, near);
  else
    draw_front_doorway(piece, near);
}

void draw_fence(const WallPiece& p, bool edge_on) {
  const float t = p.tile, x = p.x, y = p.y, big_h = p.height_px;
  const std::uint32_t tx = p.tile_x, ty = p.tile_y;
  if (edge_on) {
    // Order gives depth: the upper post is behind the rails and the lower one, drawn last, in
    // front. The rails get no sag because they run straight down the screen.
    draw_post(p, x, y, tx, ty);
    draw_fence_rail(x, y - 0.8f * big_h, x, y + t - 0.8f * big_h, 0.08f * t, 0, wall_unit(p, 0x816B36C3u) > 0.6f, 0.5f,
                    t);
    draw_fence_rail(x, y - 0.36f * big_h, x, y + t - 0.36f * big_h, 0.08f * t, 0, wall_unit(p, 0xD768FE44u) > 0.6f,
                    0.5f, t);
    draw_post(p, x, y + t, tx, ty + 1);
    return;
  }
  const float foot = y + 0.06f * t;
  draw_front_rail(p, foot - 0.36f * big_h, {0x1165572Du, 0xACD8A605u, 0x5FDC7810u});
  draw_front_rail(p, foot - 0.8f * big_h, {0x67631EAEu, 0x02D66D86u, 0xB5DA3F91u});
  // Posts follow the rails to hide their ends. The right-hand post is hashed as tile tx + 1, the
  // tile on which the next piece begins.
  draw_post(p, x, foot, tx, ty);
  draw_post(p, x + t, foot, tx + 1, ty);
}

void draw_gateway(const WallPiece& p, bool edge_on) {
  const float t = p.tile, x = p.x, y = p.y, big_h = p.height_px;
  if (edge_on) {
    // The far post comes before the leaf and the near post after it, so the leaf passes between
    // them.
    draw_gate_post(p, x, y + 0.08f * t);
    draw_gate_leaf(x + 0.04f * t, y + 0.12f * t, x + 0.7f * t, y + 0.2f * t, big_h, t);
    draw_gate_post(p, x, y + 0.98f * t);
    // Half of the latch's 0.16 tile width is 0.08, so this centres it on the post at x.
    draw_latch(p, x - 0.08f * t, y + 0.95f * t - 0.62f * big_h);
    return;
  }
  // The leaf stands open towards the viewer.
  draw_gate_leaf(x + 0.12f * t, y + 0.06f * t, x + 0.8f * t, y + 0.36f * t, big_h, t);
  draw_gate_post(p, x + 0.06f * t, y + 0.06f * t);
  draw_gate_post(p, x + 0.94f * t, y + 0.06f * t);
  // The latch ends at 0.78 + 0.16 = 0.94 tile, the centre of the right post, and must be drawn
  // after that post to show on it.
  draw_latch(p, x + 0.78f * t, y + 0.03f * t - 0.62f * big_h);
}

}  // namespace dm::client::wall_parts
