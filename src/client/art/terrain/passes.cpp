/*
 * Paints the ground one numbered pass at a time, from the background and the water through shores,
 * grass and the other kinds of ground up to the bridges. draw_terrain_pass is the switch that maps
 * a number to a helper, and callers must go through the numbers in ascending order because later
 * passes paint over earlier ones. Details such as tufts, stones and cracks are placed by fractions
 * hashed from the tile's coordinates, so they need no stored state and come out alike in each
 * frame. Only the waves and the surf read the clock, which is what allows the other passes to be
 * recorded.
 */
#include "client/art/terrain/passes.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/pictures.hpp"
#include "client/art/world/stones.hpp"
#include "game/engine/steps.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using game::GroundKind;
using shapes::Colour;
using shapes::Point;
using shapes::Rect;

// The distance between the hash keys of repeated items. Adding it once per item gives each one
// fractions of its own, and the unsigned sum may wrap. The key tables below follow the same step
// from row to row.
constexpr std::uint32_t STEP = 0x55FDC781u;

constexpr Colour DEEP_WATER = rgb(29, 74, 128);

// A bridge counts as water, so the water is painted under its deck and the land passes leave it
// out.
bool water_like(GroundKind k) { return k == GroundKind::Water || k == GroundKind::Bridge; }

// The seeded fractions of one record's tile.
struct Seeded {
  std::uint32_t seed;
  float operator()(std::uint32_t k) const { return hash_fraction(seed, k); }
};
Seeded seeded(const TerrainTile& r) { return {tile_seed(r.x, r.y)}; }

// The flags may be missing; edge_bytes turns that case into a value of its own. Rim passes hand in
// a positive margin, and the body pass that follows covers the inside with margin 0.
void patch(const TerrainTile& r, const std::optional<SideFlags>& flags, float margin, const Colour& colour) {
  draw_block_piece(r.rect, edge_bytes(flags), margin, colour);
}

template <class Each>
void for_kind(std::span<const TerrainTile> records, GroundKind kind, Each each) {
  for (const TerrainTile& r : records)
    if (r.kind == kind) each(r);
}
template <class Each>
void for_kind_with_edges(std::span<const TerrainTile> records, GroundKind kind, Each each) {
  for (const TerrainTile& r : records)
    if (r.kind == kind && r.edges) each(r);
}

// The radius is 0.95 tiles while a tile's corner lies about 0.71 from its centre, so discs overlap
// their neighbours and blend the depths without hard tile borders. What spills onto land is
// covered by the land passes later.
void water_disc(std::span<const TerrainTile> records, std::uint8_t depth, float t, const Colour& colour) {
  for (const TerrainTile& r : records) {
    if (!water_like(r.kind) || r.water_depth != depth) continue;
    shapes::fill_circle(r.rect.x + r.rect.w / 2, r.rect.y + r.rect.h / 2, 0.95f * t, colour);
  }
}

// Two short strokes per water tile. Both movements start from the tile's own phase, so
// neighbouring tiles do not move in step.
void waves(std::span<const TerrainTile> records, float t, float s, float c) {
  struct Wave {
    std::uint32_t x, y, a, p;
  };
  constexpr std::array<Wave, 2> WAVES{{{0xE53A5BD9u, 0x9135EADBu, 0x3D3179DDu, 0x393ECCD7u},
                                       {0x3B38235Au, 0xE733B25Cu, 0x932F415Eu, 0x8F3C9458u}}};
  for (const TerrainTile& r : records) {
    if (!water_like(r.kind)) continue;
    const Seeded u = seeded(r);
    for (const Wave& w : WAVES) {
      const float phi = u(w.p) * base::TWO_PI;
      // Half the width of the stroke, between 3 and 7 pixels at scale 1.
      const float a = (u(w.a) * 8 + 6) * s * 0.5f;
      // The sideways drift is at most 3 pixels at scale 1 and repeats after about 10.5 seconds,
      // while the opacity below swings between 0.1 and 0.26 in about 3.7 seconds.
      const float wx = r.rect.x + (u(w.x) * 0.7f + 0.15f) * t + 3 * s * std::sin(0.6f * c + phi);
      const float wy = r.rect.y + (u(w.y) * 0.7f + 0.15f) * t;
      std::array<Point, 5> curve;
      shapes::bezier_points_into(curve, {wx - a, wy}, {wx, wy - 2.5f * s}, {wx + a, wy});
      const float alpha = (std::sin(phi + 1.7f * c) * 0.5f + 0.5f) * 0.16f + 0.1f;
      shapes::stroke_polyline(curve, 2 * s, rgb(228, 241, 247, alpha));
    }
  }
}

void grass(const TerrainPassContext& ctx, std::span<const TerrainTile> records) {
  const float t = ctx.tile, s = ctx.scale;
  static const game::AreaList NO_MAP;
  const game::AreaList& map = ctx.map ? *ctx.map : NO_MAP;
  for (const TerrainTile& r : records) {
    if (r.kind != GroundKind::Grass) continue;
    const Seeded u = seeded(r);
    const float L = r.rect.x, T = r.rect.y;
    const float cx = L + r.rect.w / 2, cy = T + r.rect.h / 2;
    const game::Tile tile{r.x, r.y, r.level};
    // The two soft discs can reach 0.2 + 0.46 = 0.66 tiles from the centre, which is past the edge
    // at 0.5. They are therefore drawn only where the three row checks find no other ground next
    // to the tile.
    if (!row_has_non_grass(map, tile, -1) && !row_has_non_grass(map, tile, 0) && !row_has_non_grass(map, tile, 1)) {
      shapes::fill_circle(cx + (u(0xEB265F62u) - 0.5f) * 0.4f * t, cy + (u(0x9721EE64u) - 0.5f) * 0.4f * t,
                          (u(0x431D7D66u) * 0.18f + 0.28f) * t, rgb(64, 105, 47, 0.14f));
      shapes::fill_circle(cx + (u(0x412426E3u) - 0.5f) * 0.4f * t, cy + (u(0xED1FB5E5u) - 0.5f) * 0.4f * t,
                          (u(0x991B44E7u) * 0.18f + 0.28f) * t, rgb(108, 154, 73, 0.14f));
    }
    // Tufts and flowers would show around a thing standing here, so a marked tile stops after the
    // soft discs. This is why the chunk cache records a chunk again when it gains a marked tile.
    if (ctx.marked_tiles && ctx.marked_tiles->contains(tile)) continue;
    // The dark copies of all three blades, shifted by one scaled pixel, are drawn before the light
    // ones, so no shadow crosses a lit blade.
    const auto tuft = [&](Point base) {
      const std::array<Point, 3> tips{Point{-3 * s, -5 * s}, Point{0.5f * s, -7 * s}, Point{3.5f * s, -4.5f * s}};
      for (const Point& d : tips) {
        shapes::draw_line(base.x + s, base.y + s, base.x + s + d.x, base.y + s + d.y, 1.6f * s, rgb(54, 89, 42));
      }
      for (const Point& d : tips) shapes::draw_line(base.x, base.y, base.x + d.x, base.y + d.y, 1.6f * s, rgb(122, 168, 82));
    };
    // Each of the two tufts appears on about 70 percent of tiles, by separate keys: roughly 49
    // percent get both and 9 percent get none.
    if (!(u(0xF11262EBu) > 0.7f)) tuft({L + (u(0x9D0DF1EDu) * 0.6f + 0.2f) * t, T + (u(0x490980EFu) * 0.6f + 0.3f) * t});
    if (!(u(0x47102A6Cu) > 0.7f)) tuft({L + (u(0xF30BB96Eu) * 0.6f + 0.2f) * t, T + (u(0x9F074870u) * 0.6f + 0.3f) * t});
    if (u(0xF5050FF1u) < 0.14f) {
      const float fx = L + (u(0x4B02D772u) * 0.5f + 0.25f) * t;
      const float fy = T + (u(0xA1009EF3u) * 0.5f + 0.25f) * t;
      // Five points on a circle of radius 2.3, 72 degrees apart. The petal radius of 1.7 makes
      // them overlap, and the centre is drawn last to cover the middle.
      constexpr std::array<Point, 5> PETALS{
          {{2.3f, 0}, {0.7107f, 2.1874f}, {-1.8607f, 1.3519f}, {-1.8607f, -1.3519f}, {0.7107f, -2.1874f}}};
      const Colour petal = u(0xF6FE6674u) < 0.5f ? rgb(243, 239, 224) : rgb(242, 208, 74);
      for (const Point& p : PETALS) shapes::fill_circle(fx + p.x * s, fy + p.y * s, 1.7f * s, petal);
      shapes::fill_circle(fx, fy, 1.4f * s, rgb(224, 154, 42));
    }
  }
}

// Each street tile gets one faint ellipse, four small dots in alternating colours and, on about 22
// percent of tiles, a larger pale stone.
void street(std::span<const TerrainTile> records, float t, float s) {
  struct Cobble {
    std::uint32_t r, x, y;
  };
  constexpr std::array<Cobble, 4> COBBLES{{{0x7B400ABDu, 0xD729D5C7u, 0x2D279D48u},
                                           {0xD13DD23Eu, 0x832564C9u, 0xD9232C4Au},
                                           {0x273B99BFu, 0x2F20F3CBu, 0x851EBB4Cu},
                                           {0x7D396140u, 0xDB1C82CDu, 0x311A4A4Eu}}};
  for_kind(records, GroundKind::Street, [&](const TerrainTile& r) {
    const Seeded u = seeded(r);
    const float L = r.rect.x, T = r.rect.y, W = r.rect.w;
    shapes::fill_ellipse(L + (u(0x75540734u) * 0.6f + 0.2f) * W, T + (u(0xCB51CEB5u) * 0.6f + 0.2f) * W, 0.34f * t,
                         0.2f * t, u(0x1F563FB3u) < 0.5f ? rgb(222, 197, 151, 0.22f) : rgb(160, 131, 90, 0.22f));
    for (std::size_t i = 0; i < COBBLES.size(); ++i) {
      const Cobble& c = COBBLES[i];
      shapes::fill_circle(L + (u(c.x) * 0.8f + 0.1f) * W, T + (u(c.y) * 0.8f + 0.1f) * W, (u(c.r) * 1.1f + 0.8f) * s,
                          i % 2 == 0 ? rgb(160, 131, 90, 0.6f) : rgb(184, 153, 106, 0.6f));
    }
    if (u(0x3313A0D1u) < 0.22f) {
      const Point centre{L + (u(0x89116852u) * 0.4f + 0.3f) * W, T + (u(0xDF0F2FD3u) * 0.4f + 0.3f) * W};
      std::array<Point, 7> stone;
      // The outline's seed mixes the coordinates separately from the tile's fractions, so the
      // stone keeps its shape from frame to frame.
      blob_points_into(stone, centre.x, centre.y, 0.17f * t, 0.12f * t, 31u * r.x + r.y);
      shapes::fill_polygon_fan(centre.x, centre.y, stone, rgb(237, 220, 182));
      const Point lit{centre.x - 0.02f * t, centre.y - 0.02f * t};
      // Reuses the points once the full stone is drawn: they shrink to 70 percent about the centre
      // and move 0.02 tiles up and left. The fan's centre, lit, moves by the same amount and so
      // stays in the middle.
      for (Point& p : stone) p = {centre.x + (p.x - centre.x) * 0.7f - 0.02f * t, centre.y + (p.y - centre.y) * 0.7f - 0.02f * t};
      shapes::fill_polygon_fan(lit.x, lit.y, stone, rgb(242, 235, 221));
    }
  });
}

void yard(std::span<const TerrainTile> records, float s) {
  constexpr std::array<Colour, 3> COLOURS{rgb(58, 47, 36, 0.7f), rgb(115, 96, 74, 0.6f), rgb(38, 36, 38, 0.55f)};
  for_kind(records, GroundKind::Yard, [&](const TerrainTile& r) {
    const Seeded u = seeded(r);
    const float L = r.rect.x, T = r.rect.y, W = r.rect.w;
    for (std::uint32_t i = 0; i < 7; ++i) {
      // x and y take alternate steps from one base key: i = 0 uses base - STEP and base, i = 1
      // uses base + STEP and base + 2 * STEP. No coordinate repeats another's key.
      const std::uint32_t y = 0x40E4FE66u + 2u * i * STEP;
      const std::uint32_t x = y - STEP;
      shapes::fill_circle(L + (u(x) * 0.8f + 0.1f) * W, T + (u(y) * 0.8f + 0.1f) * W,
                          (u(0x8EFD6BDBu + i * STEP) * 1.1f + 0.7f) * s, COLOURS[i % 3]);
    }
  });
}

void marble(std::span<const TerrainTile> records, float t, float s) {
  for_kind(records, GroundKind::Marble, [&](const TerrainTile& r) {
    const Seeded u = seeded(r);
    const float L = r.rect.x, T = r.rect.y, W = r.rect.w, H = r.rect.h;
    // A chequerboard on map coordinates, so the pattern stays fixed to the ground while the view
    // scrolls. Tile (3, 4) is odd and dark; its four side neighbours are even and light.
    const bool odd = ((std::uint32_t{r.x} + r.y) & 1u) != 0;
    const Colour c1 = odd ? rgb(46, 51, 59) : rgb(165, 157, 143);
    const Colour c2 = odd ? rgb(79, 88, 100) : rgb(214, 207, 194);
    const Colour c3 = odd ? rgb(106, 116, 128) : rgb(232, 226, 214);
    // The full-size fill survives only as a frame 0.03 tiles wide; the last two strips light the
    // top and left sides of the slab.
    shapes::fill_rect(L, T, W, H, c1);
    shapes::fill_rect(L + 0.03f * t, T + 0.03f * t, W - 0.06f * t, H - 0.06f * t, c2);
    shapes::fill_rect(L + 0.03f * t, T + 0.03f * t, W - 0.06f * t, 0.07f * t, c3);
    shapes::fill_rect(L + 0.03f * t, T + 0.03f * t, 0.07f * t, H - 0.06f * t, c3);
    if (!odd && u(0x46D101EFu) < 0.6f) {
      shapes::draw_line(L + 0.2f * t, T + (u(0x9CCEC970u) * 0.4f + 0.3f) * t, L + 0.85f * t,
                        T + (u(0xF2CC90F1u) * 0.6f + 0.2f) * t, 0.9f * s, rgb(165, 157, 143, 0.5f));
    }
    // The stud sits on the tile's top left corner and so overlaps four tiles. With tiles going
    // left to right and top to bottom, the other three are already painted and cannot cover it.
    shapes::fill_circle(L, T, 0.05f * t, rgb(242, 201, 76));
    shapes::fill_circle(L - 0.01f * t, T - 0.01f * t, 0.02f * t, rgb(255, 251, 230));
  });
}

void boards(std::span<const TerrainTile> records, float t, float s) {
  for_kind(records, GroundKind::Boards, [&](const TerrainTile& r) {
    const Seeded u = seeded(r);
    const float L = r.rect.x, T = r.rect.y, W = r.rect.w, p = r.rect.h / 4;
    for (std::uint32_t i = 0; i < 4; ++i) {
      // Four planks share the tile's height. The fraction v splits them into three browns at about
      // 30, 40 and 30 percent.
      const float top = T + static_cast<float>(i) * p;
      const float v = u(i * STEP - 0x5D453307u);
      const Colour plank = v < 0.3f ? rgb(122, 80, 48)
                           : v < 0.7f ? Colour{0.5127451f, 0.3439216f, 0.2088235f, 1}
                                      : Colour{0.4447059f, 0.2901961f, 0.1701961f, 1};
      shapes::fill_rect(L, top, W, p, plank);
      // The least thickness keeps the light and dark edges visible on small tiles: at 16 pixels a
      // plank is 4 high, and 0.48 is raised to 0.6.
      shapes::fill_rect(L, top, W, std::max(0.12f * p, 0.6f), rgb(147, 102, 63, 0.45f));
      const float d = std::max(0.1f * p, 0.7f);
      shapes::fill_rect(L, T + static_cast<float>(i + 1) * p - d, W, d, rgb(79, 50, 25));
      // The key follows the plank's row number on the map, 4 * y + i, modulo 7, so tile y = 3 with
      // i = 2 gives row 14 and uses key 0. About two thirds of the planks get a joint with a nail
      // on either side; tiles under 16 pixels get none.
      if (t >= 16 && u(0xFEA49803u + ((4u * r.y + i) % 7u) * STEP) < 0.66f) {
        const float jx = L + (u(0x5A8E630Du + i * STEP) * 0.7f + 0.15f) * t;
        shapes::draw_line(jx, top, jx, T + static_cast<float>(i + 1) * p, std::max(1.1f * s, 0.7f), rgb(79, 50, 25));
        const float ny = T + (static_cast<float>(i) + 0.5f) * p;
        shapes::fill_circle(jx - 2.2f * s, ny, 0.9f * s, rgb(23, 21, 15, 0.6f));
        shapes::fill_circle(jx + 2.2f * s, ny, 0.9f * s, rgb(23, 21, 15, 0.6f));
      }
    }
  });
}

void cave_floor(std::span<const TerrainTile> records, float t, float s) {
  for_kind(records, GroundKind::CaveFloor, [&](const TerrainTile& r) {
    const Seeded u = seeded(r);
    const float L = r.rect.x, T = r.rect.y, W = r.rect.w, H = r.rect.h;
    shapes::fill_rect(L, T, W, H, rgb(107, 93, 76));
    shapes::fill_ellipse(L + (u(0x3AB9D260u) * 0.6f + 0.2f) * W, T + (u(0x90B799E1u) * 0.6f + 0.2f) * W, 0.36f * t,
                         0.22f * t, u(0xE4BC0ADFu) < 0.5f ? rgb(129, 113, 93, 0.3f) : rgb(59, 51, 43, 0.3f));
    // The specks are left out below 16 pixels, and the pool further down below 24, where they
    // would be too small to read.
    if (t >= 16) {
      for (std::uint32_t i = 0; i < 5; ++i) {
        const std::uint32_t y = 0xF28D6874u + 2u * i * STEP;
        const std::uint32_t x = y - STEP;
        shapes::fill_circle(L + (u(x) * 0.8f + 0.1f) * W, T + (u(y) * 0.8f + 0.1f) * W,
                            (u(0x40A5D5E9u + i * STEP) * 1.2f + 0.7f) * s,
                            i % 2 == 0 ? rgb(59, 51, 43, 0.7f) : rgb(160, 141, 116, 0.7f));
      }
    }
    if (u(0x54633707u) < 0.3f) {
      const Point p0{L + (u(0xAA60FE88u) * 0.6f + 0.2f) * W, T + (u(0x005EC609u) * 0.6f + 0.2f) * W};
      // The crack starts between 0.2 and 0.8 of the width and runs 0.4 tiles to the right, so it
      // can end 0.2 tiles past the edge. If the tile there is cave floor drawn later, its base
      // fill covers that end.
      const Point p2{p0.x + 0.4f * t, p0.y + (u(0x565C8D8Au) - 0.5f) * 0.12f * t};
      const Point p1{(p0.x + p2.x) / 2, (p0.y + p2.y) / 2 + (u(0xAC5A550Bu) - 0.5f) * 0.12f * t};
      std::array<Point, 5> crack;
      shapes::bezier_points_into(crack, p0, p1, p2);
      shapes::stroke_polyline(crack, std::max(1.1f * s, 0.7f), rgb(59, 51, 43, 0.85f));
    }
    if (t >= 24 && u(0xB04D0211u) < 0.1f) {
      // The centre stays within 0.35 to 0.65 and the half width is 0.22, so the pool spans at most
      // 0.13 to 0.87 and no neighbour's fill can cut it.
      const Point p{L + (u(0x064AC992u) * 0.3f + 0.35f) * W, T + (u(0x5C489113u) * 0.3f + 0.35f) * W};
      shapes::fill_ellipse(p.x, p.y, 0.22f * t, 0.1f * t, rgb(43, 42, 44));
      shapes::fill_ellipse(p.x - 0.02f * t, p.y - 0.01f * t, 0.17f * t, 0.07f * t, rgb(58, 61, 68));
      const Point g{p.x - 0.1f * t, p.y - 0.03f * t};
      shapes::draw_line(g.x, g.y, g.x + 0.12f * t, g.y - 0.01f * t, 1.2f * s, rgb(184, 196, 207, 0.7f));
    }
  });
}

void cliff_faces(std::span<const TerrainTile> records, float t, float s) {
  // Written as a negation so that a tile size that is not a number is turned away as well.
  if (!(t >= 20)) return;
  for (const TerrainTile& r : records) {
    // Flag 1 decides about the bottom side, where the strata are drawn: when it is set, or when
    // the record has no edges, the tile shows no face.
    if (r.kind != GroundKind::CaveRock || !r.edges || (*r.edges)[1]) continue;
    const Seeded u = seeded(r);
    const float L = r.rect.x, B = r.rect.y + r.rect.h;
    // For each stratum, its height near the bottom edge and the fraction that places its bend. The
    // base heights are 0.08 and 0.18 tiles and the jitter is at most 0.015 either way, so the two
    // lines cannot meet.
    const std::array<std::array<float, 2>, 2> strata{
        {{B - 0.08f * t + (u(0x0C36CD1Bu) - 0.5f) * 0.03f * t, u(0x0E30239Eu)},
         {B - 0.18f * t + (u(0x6234949Cu) - 0.5f) * 0.03f * t, u(0x642DEB1Fu)}}};
    for (const auto& [yk, xk] : strata) {
      const std::array<Point, 3> line{Point{L + 0.08f * t, yk}, Point{L + (xk * 0.3f + 0.35f) * t, yk + 0.025f * t},
                                      Point{L + 0.92f * t, yk - 0.01f * t}};
      shapes::stroke_polyline(line, std::max(s, 0.6f), rgb(46, 42, 38, 0.85f));
    }
    shapes::fill_rect(L, B - 0.02f * t, r.rect.w, 0.04f * t, rgb(109, 102, 93, 0.25f));
  }
}

// A bridge deck in its own frame: `along` the way it is crossed, `across`
// the other way; screen rectangles are made by swapping for east-west.
struct DeckFrame {
  bool along_y;
  // The a values run along the crossing and the c values across it. rect(0, 48, 10, 38) gives x
  // 10, y 0, 28 x 48 when along_y is set, and x 0, y 10, 48 x 28 when it is not.
  Rect rect(float a0, float a1, float c0, float c1) const {
    return along_y ? Rect{c0, a0, c1 - c0, a1 - a0} : Rect{a0, c0, a1 - a0, c1 - c0};
  }
  void line(float a0, float c0, float a1, float c1, float width, const Colour& colour) const {
    if (along_y) {
      shapes::draw_line(c0, a0, c1, a1, width, colour);
    } else {
      shapes::draw_line(a0, c0, a1, c1, width, colour);
    }
  }
};

void fill(const Rect& r, const Colour& colour) { shapes::fill_rect(r.x, r.y, r.w, r.h, colour); }

// A deck of `length` needs about length / step planks; the count is bounded
// so that a broken tile size cannot loop for ever.
constexpr int PLANK_LIMIT = 64;

// Each bridge tile draws its own piece of deck and looks at its neighbours to decide where the
// deck widens, overlaps the bank or ends.
void bridges(const TerrainPassContext& ctx, std::span<const TerrainTile> records) {
  static const game::AreaList NO_MAP;
  const game::AreaList& map = ctx.map ? *ctx.map : NO_MAP;
  const float s = ctx.scale;
  const Colour deck_colour = rgb(156, 106, 56);
  const Colour rail = rgb(74, 48, 24);
  const Colour ink_line = rgb(23, 21, 15, 0.7f);
  for (const TerrainTile& r : records) {
    if (r.kind != GroundKind::Bridge) continue;
    const game::Tile tile{r.x, r.y, r.level};
    const bool along_y = bridge_runs_along_y(map, tile);
    const DeckFrame f{along_y};
    // Looks up the ground da tiles along and dc tiles across. The sum is made in 64 bits, so a
    // step off the map at 0 or 65535 yields none instead of wrapping to the far side.
    const auto kind_at = [&](int da, int dc) -> std::optional<GroundKind> {
      const std::int64_t x = std::int64_t{r.x} + (along_y ? dc : da);
      const std::int64_t y = std::int64_t{r.y} + (along_y ? da : dc);
      if (x < 0 || x > 65535 || y < 0 || y > 65535) return std::nullopt;
      return game::known_ground(map, {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), r.level});
    };
    // True when the neighbour across is a bridge crossed the same way, so both belong to one wide
    // deck. The narrowing casts are sound because kind_at has already turned away positions off
    // the map.
    const auto continues = [&](int dc) {
      const std::optional<GroundKind> k = kind_at(0, dc);
      if (k != GroundKind::Bridge) return false;
      const std::int64_t x = std::int64_t{r.x} + (along_y ? dc : 0);
      const std::int64_t y = std::int64_t{r.y} + (along_y ? 0 : dc);
      return bridge_runs_along_y(map, {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), r.level}) == along_y;
    };
    const auto land_at = [&](int da) {
      const std::optional<GroundKind> k = kind_at(da, 0);
      return k && !water_like(*k);
    };
    const auto bridge_at = [&](int da) { return kind_at(da, 0) == GroundKind::Bridge; };
    const float w = r.rect.w;
    const float a_start = along_y ? r.rect.y : r.rect.x;
    const float a_end = a_start + (along_y ? r.rect.h : r.rect.w);
    const float c_start = along_y ? r.rect.x : r.rect.y;
    const bool near = continues(-1), far = continues(1);
    // A free side stays 0.2 tiles inside the tile, while a side shared with another deck goes
    // right to the border and leaves no gap.
    const float c0 = c_start + (near ? 0.0f : 0.2f * w);
    const float c1 = c_start + (far ? w : 0.8f * w);
    // The deck runs 0.15 tiles onto known land at either end, which is 7.2 pixels on a 48-pixel
    // tile. Unknown ground does not count as land.
    const float a0 = a_start - (land_at(-1) ? 0.15f * w : 0.0f);
    const float a1 = a_end + (land_at(1) ? 0.15f * w : 0.0f);
    Rect shadow = f.rect(a0, a1, c0, c1);
    shadow.x += 3 * s;
    shadow.y += 5 * s;
    fill(shadow, {0, 0, 0, 0.25f});
    fill(f.rect(a0, a1, c0, c1), deck_colour);
    const float step = 0.16f * w;
    // On a wide deck the count starts from the coordinate along the crossing, which side-by-side
    // tiles share, so their plank colours line up. A single deck starts from x + y.
    std::uint32_t counter = (near || far) ? (along_y ? r.y : r.x) : std::uint32_t{r.x} + r.y;
    const float deck = a1 - a0;
    const float wanted = std::ceil(deck / step);
    // A tile of size zero makes the quotient not a number; the test turns that into no planks,
    // since casting such a value to int is undefined.
    const int planks = std::isfinite(wanted) && wanted > 0 ? static_cast<int>(std::min<float>(wanted, PLANK_LIMIT)) : 0;
    for (int i = 0; i < planks; ++i, ++counter) {
      const float at = a0 + static_cast<float>(i) * step;
      // The last plank is cut at the deck's end and 1.5 scaled pixels are left as a gap. With w =
      // 48 and land at both ends the deck is 62.4 long and asks for 9 planks; the ninth has 0.96
      // left, comes out negative and is skipped.
      const float length = std::min(step, a1 - at) - 1.5f * s;
      if (!(length > 0)) continue;
      fill(f.rect(at, at + length, c0, c1), (counter & 1u) ? rgb(185, 135, 76) : deck_colour);
    }
    const auto rail_at = [&](float edge) {
      fill(f.rect(a0, a1, edge - 2 * s, edge + 2 * s), rail);
      // The posts are placed from the tile's own start, not from the lengthened deck, so their
      // spacing is the same with or without land at the ends.
      for (const float q : {a_start + 0.1f * w, a_start + 0.9f * w}) fill(f.rect(q - 3 * s, q + 2 * s, edge - 3 * s, edge + 3 * s), rail);
      f.line(a0, edge, a1, edge, 1.2f * s, ink_line);
    };
    if (!near) rail_at(c0);
    if (!far) rail_at(c1);
    // The closing line is drawn only where no bridge tile follows, so a long deck shows no seams
    // between its tiles.
    if (!bridge_at(-1)) f.line(a0, c0, a0, c1, 1.2f * s, ink_line);
    if (!bridge_at(1)) f.line(a1, c0, a1, c1, 1.2f * s, ink_line);
  }
}

}  // namespace

// A first byte of 2 stands for missing flags, which keeps that case apart from four flags that are
// all clear.
std::array<std::uint8_t, 4> edge_bytes(const std::optional<SideFlags>& flags) {
  if (!flags) return {2, 0, 0, 0};
  return {std::uint8_t{(*flags)[0]}, std::uint8_t{(*flags)[1]}, std::uint8_t{(*flags)[2]}, std::uint8_t{(*flags)[3]}};
}

// band is the numeric value of a GroundKind, so renumbering that enum changes what passes 11, 14
// and 17 draw. Sand and path have details of their own; another kind gets the grey flecks of the
// last branch.
void draw_terrain_band(std::span<const TerrainTile> records, std::uint8_t band, float s) {
  const auto kind = static_cast<GroundKind>(band);
  for_kind(records, kind, [&](const TerrainTile& r) {
    const Seeded u = seeded(r);
    const float L = r.rect.x, T = r.rect.y, W = r.rect.w;
    if (kind == GroundKind::Sand) {
      for (std::uint32_t k = 0; k < 6; ++k) {
        // S is the key for the radius, and two fixed offsets from it give the keys for x and y.
        // One step of k therefore moves all three together.
        const std::uint32_t S = 0x2C4A8645u + k * STEP;
        shapes::fill_circle(L + u(S + 0x482C69ECu) * W, T + u(S - 0x5BE9CB0Au) * W, (u(S) + 0.8f) * s,
                            rgb(196, 168, 116, 0.8f));
      }
    } else if (kind == GroundKind::Path) {
      constexpr std::array<std::array<std::uint32_t, 3>, 4> STONES{{{0x8834514Fu, 0xE41E1C59u, 0x4007E763u},
                                                                    {0xDE3218D0u, 0x3A1BE3DAu, 0x9605AEE4u},
                                                                    {0x342FE051u, 0x9019AB5Bu, 0xEC037665u},
                                                                    {0x8A2DA7D2u, 0xE61772DCu, 0x42013DE6u}}};
      for (std::size_t i = 0; i < STONES.size(); ++i) {
        const auto& [x, y, rr] = STONES[i];
        shapes::fill_circle(L + (u(x) * 0.8f + 0.1f) * W, T + (u(y) * 0.8f + 0.1f) * W, (u(rr) * 1.2f + 1.2f) * s,
                            i % 2 == 0 ? rgb(91, 70, 48, 0.7f) : rgb(184, 153, 106, 0.7f));
      }
    } else {
      for (std::uint32_t i = 0; i < 5; ++i) {
        const std::uint32_t S = 0x188D2527u + i * STEP;
        shapes::fill_circle(L + u(S + 0x482C69ECu) * W, T + u(S - 0x5BE9CB0Au) * W, (u(S) + 1.2f) * s,
                            i % 2 == 0 ? rgb(148, 141, 132, 0.55f) : rgb(56, 52, 47, 0.55f));
      }
    }
  });
}

// Draws one pass and keeps nothing for the next. The background reads tiles and the other passes
// read records, so the waves and the surf can be called with an empty tile list.
void draw_terrain_pass(std::uint8_t pass, const TerrainPassContext& ctx, std::span<const game::Tile> tiles,
                       std::span<const TerrainTile> records) {
  const float t = ctx.tile, s = ctx.scale, c = ctx.clock;
  using K = GroundKind;
  const auto land = [&](auto each) {
    for (const TerrainTile& r : records)
      if (!water_like(r.kind)) each(r);
  };
  const auto shore_land = [&](auto each) {
    for (const TerrainTile& r : records)
      if (!water_like(r.kind) && r.shore) each(r);
  };
  const auto rim = [&](K kind, float margin, const Colour& colour) {
    for_kind_with_edges(records, kind, [&](const TerrainTile& r) { patch(r, r.edges, margin, colour); });
  };
  // Takes records without edges too, unlike rim, so such a tile still gets its ground colour.
  const auto body = [&](K kind, const Colour& colour) {
    for_kind(records, kind, [&](const TerrainTile& r) { patch(r, r.edges, 0, colour); });
  };
  switch (pass) {
    case 0: {
      static const game::AreaList NO_MAP;
      const game::AreaList& map = ctx.map ? *ctx.map : NO_MAP;
      // Goes over the tiles rather than the records because tiles of unknown ground have no record
      // and would otherwise stay unpainted. With the alternative palette those get the cave colour
      // instead of deep water.
      for (const game::Tile& tile : tiles) {
        const float x = tile_left(ctx.view, tile.x), y = tile_top(ctx.view, tile.y);
        const bool unknown = ctx.alt_palette && !game::known_ground(map, tile);
        shapes::fill_rect(x, y, tile_left(ctx.view, std::int64_t{tile.x} + 1) - x,
                          tile_top(ctx.view, std::int64_t{tile.y} + 1) - y, unknown ? CAVE_BACKGROUND : DEEP_WATER);
      }
      return;
    }
    // Depth 3 is painted first and depth 1 last, so the lighter shallows lie over the edges of the
    // deeper discs.
    case 1: return water_disc(records, 3, t, rgb(42, 98, 160, 0.3f));
    case 2: return water_disc(records, 2, t, rgb(42, 98, 160, 0.6f));
    case 3: return water_disc(records, 1, t, rgb(75, 141, 198, 0.55f));
    case PASS_WAVES: return waves(records, t, s, c);
    case PASS_SURF:
      return shore_land([&](const TerrainTile& r) {
        // The margin swings between 4.2 and 7.8 scaled pixels in about 4.2 seconds, each tile at
        // its own phase. Pass 6 then lays its fixed 2.5 band on top.
        const float m = (std::sin(seeded(r)(0x952897E1u) * base::TWO_PI + 1.5f * c) * 1.8f + 6.0f) * s;
        patch(r, r.shore, m, rgb(139, 183, 219));
      });
    case 6:
      return shore_land([&](const TerrainTile& r) {
        patch(r, r.shore, 2.5f * s, r.kind == K::Sand ? rgb(179, 154, 99) : rgb(92, 75, 44));
      });
    // Land of each kind gets this green base, and the passes after it paint sand, paths, rock and
    // the rest over it.
    case 7: return land([&](const TerrainTile& r) { patch(r, r.shore, 0, rgb(85, 128, 60)); });
    case 8: return grass(ctx, records);
    case 9: return rim(K::Sand, 1.5f * s, rgb(183, 157, 102));
    case 10: return body(K::Sand, rgb(220, 196, 144));
    case 11: return draw_terrain_band(records, 4, s);
    case 12: return rim(K::Path, 2.5f * s, rgb(106, 82, 52));
    case 13: return body(K::Path, rgb(148, 116, 74));
    case 14: return draw_terrain_band(records, 3, s);
    case 15: return rim(K::Rock, 3 * s, rgb(58, 52, 45));
    case 16: return body(K::Rock, rgb(98, 90, 80));
    case 17: return draw_terrain_band(records, 2, s);
    case 18: return rim(K::Street, 2.5f * s, rgb(160, 131, 90));
    case 19: return body(K::Street, rgb(205, 174, 124));
    case 20: return street(records, t, s);
    case 21: return rim(K::Yard, 2.5f * s, rgb(58, 47, 36));
    case 22: return body(K::Yard, rgb(93, 75, 55));
    case 23: return yard(records, s);
    case 24: return marble(records, t, s);
    case 25: return boards(records, t, s);
    case 26: return cave_floor(records, t, s);
    case 27:
      // Fills the whole tile with a dark colour before the outline and the body, so none of the
      // green from pass 7 can show through around the rock.
      return for_kind(records, K::CaveRock, [&](const TerrainTile& r) { fill(r.rect, rgb(59, 51, 43)); });
    case 28: {
      // Never thinner than one pixel: at 24-pixel tiles the scale is 0.5, and 0.8 is raised to 1.
      const float m = std::max(1.6f * s, 1.0f);
      return for_kind(records, K::CaveRock, [&](const TerrainTile& r) { patch(r, r.edges, m, INK); });
    }
    case 29: return body(K::CaveRock, rgb(86, 80, 74));
    case 30: return cliff_faces(records, t, s);
    case 31: return bridges(ctx, records);
    default: return;
  }
}

}  // namespace dm::client
