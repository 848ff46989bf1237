/*
 * Draws two pelts from one constant outline, turned -0.12 rad for the cowhide and 0.1 rad for the
 * badger hide. Both fill the mapped outline, lay a smaller lit patch over its upper left, add
 * their own markings and stroke the edge last so that the ink stays on top. The patch is picked
 * from the same outline, so a change to the outline alters both hides and their light.
 */
#include "client/art/items/loot/hides.hpp"

#include <array>

#include "client/art/picture_parts.hpp"

namespace dm::client {
namespace {

using namespace parts;
using shapes::Point;

// The corners run clockwise on screen and keep turning one way round (0, 0), so a fan from the
// centre fills even this concave outline without spilling. Moved corners must keep that order.
constexpr std::array<Point, 18> HIDE{{{-14, -9},
                                      {-9, -11},
                                      {-11, -16},
                                      {-5, -12},
                                      {5, -12},
                                      {11, -16},
                                      {9, -11},
                                      {14, -9},
                                      {12, 0},
                                      {15, 9},
                                      {9, 10},
                                      {11, 16},
                                      {4, 12},
                                      {-4, 12},
                                      {-11, 16},
                                      {-9, 10},
                                      {-15, 9},
                                      {-12, 0}}};

// Dark patches: turned centres, upright radii.
struct Spot {
  Point centre;
  float rx, ry;
};
constexpr Spot COW_SPOTS[] = {{{-5, -3}, 5, 4}, {{6, 4}, 4, 3.2f}, {{7, -6}, 3, 2.4f}};

struct Grain {
  Point centre;
  float size;
};
constexpr Grain GRIT[] = {{{-6, -2}, 1.6f},  {{-2, 3}, 1.3f}, {{3, -4}, 1.5f},
                          {{6.5f, 3}, 1.2f}, {{1, 6}, 1.0f},  {{-4, -7}, 1.1f}};

// The outline's points up and left of (4, 4), drawn smaller towards the
// upper left: the lit part of the pelt.
std::array<Point, 5> lit_patch(const ArtPlacement& f) {
  std::array<Point, 5> patch;
  std::size_t n = 0;
  for (const Point p : HIDE) {
    // Five corners pass, (-14, -9), (-9, -11), (-11, -16), (-5, -12) and (-12, 0), which fills the
    // array exactly. An edited outline must still yield five, because slots past the last hit are
    // not written here.
    if (p.x < 4 && p.y < 4 && n < patch.size()) patch[n++] = f.map(0.6f * p.x - 2, 0.6f * p.y - 2);
  }
  return patch;
}

}  // namespace

void draw_item_cowhide(float x, float y, float scale) {
  const ArtPlacement f = ArtPlacement::at(x, y, -0.12f, scale);
  const auto outline = mapped(f, HIDE);
  shapes::fill_polygon_fan(x, y, outline, rgb(233, 229, 220));
  const auto patch = lit_patch(f);
  shapes::fill_polygon_fan(patch[1].x, patch[1].y, patch, rgb(248, 246, 240));
  for (const Spot& spot : COW_SPOTS) {
    const Point p = f.map(spot.centre);
    shapes::fill_ellipse(p.x, p.y, spot.rx * scale, spot.ry * scale, rgb(38, 35, 31));
  }
  shapes::stroke_closed_polyline(outline, 1.3f * scale, INK);
}

void draw_item_badger_hide(float x, float y, float scale, Palette ramp) {
  const ArtPlacement f = ArtPlacement::at(x, y, 0.1f, scale);
  const auto outline = mapped(f, HIDE);
  shapes::fill_polygon_fan(x, y, outline, slot(ramp, 1));
  const auto patch = lit_patch(f);
  shapes::fill_polygon_fan(patch[1].x, patch[1].y, patch, slot(ramp, 2));
  // Grit: its offsets stay upright, only the centres turn with the hide.
  for (const Grain& grain : GRIT) {
    const float s = grain.size;
    const Point c = f.map(grain.centre);
    const ArtPlacement g{c.x, c.y, 1, 0, scale};
    fan(g, 0, 0, mapped(g, {Point{-s, 0}, {-0.2f * s, -s}, {s, -0.2f * s}, {0.3f * s, 0.7f * s}}), slot(ramp, 0));
    // The frame scales the grain's points, but the disc takes its radius in pixels, so only the
    // radius is multiplied by scale.
    disc(g, -0.3f * s, -0.3f * s, 0.35f * s * scale, slot(ramp, 3));
  }
  shapes::stroke_closed_polyline(outline, 1.3f * scale, INK);
}

}  // namespace dm::client
