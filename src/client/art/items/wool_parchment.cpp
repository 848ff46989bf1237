/*
 * Builds both items from flat shapes painted back to front. The wool is a set of overlapping discs
 * drawn in passes of rim, body and highlights; the parchment is one sheet drawn twice, each time
 * with its own offset and turn.
 */
#include "client/art/items/wool_parchment.hpp"

#include <array>

#include "client/art/picture_parts.hpp"

namespace dm::client {
namespace {

using namespace parts;
using shapes::Point;

struct Puff {
  float x, y, r;
};
constexpr std::array<Puff, 6> PUFFS{{{-9, 3, 8}, {-2, -4, 9}, {7, -2, 8.5f}, {10, 6, 7}, {0, 7, 8.5f}, {-10, 9, 6}}};

}  // namespace

void draw_item_wool(float x, float y, float scale) {
  const ArtPlacement f{x, y, 1, 0, scale};
  // All rims first, so the puffs merge into one outlined cloud.
  for (const Puff& p : PUFFS) disc(f, p.x, p.y, (p.r + 1.3f) * scale, INK);
  for (const Puff& p : PUFFS) disc(f, p.x, p.y, p.r * scale, rgb(203, 189, 156));
  // Offset and radius follow the puff: r = 8 gives a highlight of radius 4.4, moved 2.4 left and
  // 2.8 up.
  for (const Puff& p : PUFFS) disc(f, p.x - 0.3f * p.r, p.y - 0.35f * p.r, 0.55f * p.r * scale, rgb(230, 219, 192));
  for (const Point g : {Point{-3, -7}, Point{5, -5}, Point{-11, 1}})
    disc(f, g.x, g.y, 1.6f * scale, rgb(248, 242, 226));
}

void draw_item_parchment(float x, float y, float scale) {
  struct Sheet {
    Point c;
    float angle;
  };
  // The second sheet covers part of the first, so the order decides which lies on top.
  for (const Sheet& s : {Sheet{{3, -2}, 0.22f}, Sheet{{-2, 1.5f}, -0.14f}}) {
    const ArtPlacement f = ArtPlacement::at(x + s.c.x * scale, y + s.c.y * scale, s.angle, scale);
    const auto outline = mapped(f, {Point{-11, -14}, {11, -14}, {11, 8}, {5, 14}, {-11, 14}});
    fan(f, 0, 0, outline, rgb(230, 210, 164));
    fan(f, 0, -11.5f, mapped(f, {Point{-11, -14}, {11, -14}, {11, -9}, {-11, -9}}), rgb(244, 230, 196));
    // The fold joins both ends of the cut corner, (11, 8) and (5, 14), to a point inside the
    // sheet.
    const auto fold = mapped(f, {Point{11, 8}, {5, 14}, {6, 8.5f}});
    shapes::fill_triangle(fold[0].x, fold[0].y, fold[1].x, fold[1].y, fold[2].x, fold[2].y, rgb(138, 106, 58));
    shapes::stroke_closed_polyline(outline, 1.1f * scale, INK);
  }
}

}  // namespace dm::client
