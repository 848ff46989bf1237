/*
 * Draws one of five objects, picked by variant, about a common centre. Three are built here from
 * design points that TalkerFrame scales and moves to the screen; the sigil stone and the carved
 * wall are handed to their own functions. Each piece is painted over the one before, ink first and
 * colour on top, so the statements run from back to front. Line widths follow the size but have a
 * floor of one pixel or a multiple of it, which keeps outlines visible on small pictures.
 */
#include "client/art/peoples/mine_talkers.hpp"

#include <algorithm>
#include <array>

#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/peoples/carved_wall.hpp"
#include "client/art/peoples/people_parts.hpp"
#include "client/art/peoples/sigil_stone.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

const Colour GRATE_STONE = rgb(108, 102, 95);
const Colour GRATE_BEVEL = rgb(148, 141, 132);
const Colour GRATE_THROAT = rgb(56, 52, 47);
const Colour IRON = rgb(133, 141, 151);
const Colour IRON_LIGHT = rgb(194, 200, 207);
const Colour RIVET = rgb(59, 64, 71);
const Colour BLOCK_TOP = rgb(191, 184, 174);
const Colour COPPER_ORE = rgb(201, 104, 44), COPPER_GLINT = rgb(242, 168, 98);
const Colour TIN_ORE = rgb(138, 144, 150), TIN_GLINT = rgb(195, 200, 204);
const Colour BOX_WOOD = rgb(107, 90, 74);
const Colour BOX_SEAM = rgb(51, 42, 34);
const Colour BOX_LID = rgb(138, 119, 99);
const Colour PAPER = rgb(244, 230, 196);
const Colour LEDGER_INK = rgb(138, 106, 58);
const Colour INK_POT = rgb(59, 47, 41);
const Colour QUILL = rgb(241, 239, 230);

// Design points in units of the size about the centre.
struct TalkerFrame {
  float x, y, s;
  Point map(Point p) const { return {x + p.x * s, y + p.y * s}; }
  // Only the points are scaled: width is in pixels already, so callers multiply by s themselves
  // and can add an ink margin to it.
  void capped(Point a, Point b, float width, const Colour& colour) const {
    const Point p = map(a), q = map(b);
    draw_capped_line(p.x, p.y, q.x, q.y, width, colour);
  }
  // The radius is in pixels, unlike the radii of ellipse, which are design units.
  void circle(Point c, float r, const Colour& colour) const {
    const Point p = map(c);
    shapes::fill_circle(p.x, p.y, r, colour);
  }
  void ellipse(Point c, float rx, float ry, const Colour& colour) const {
    const Point p = map(c);
    fill_ellipse_polygon(p.x, p.y, rx * s, ry * s, 0, colour);
  }
};

// Corners run round the edge in order, as a closed outline needs; top is the smaller number
// because y grows downwards.
std::array<Point, 4> box(float left, float top, float right, float bottom) {
  return {Point{left, top}, Point{right, top}, Point{right, bottom}, Point{left, bottom}};
}

// Stroked closed in ink first, the fill laid over it.
template <std::size_t N>
void talker_outlined(const TalkerFrame& f, const std::array<Point, N>& design, float width, const Colour& fill) {
  // The fill hides the inner half of the stroke, so a width of 2 * w leaves an edge of w showing.
  const auto points = parts::mapped(f, design);
  shapes::stroke_closed_polyline(points, width, INK);
  fill_polygon(points, fill);
}

void draw_air_grate(const TalkerFrame& f) {
  // Gives 1.4 pixels at size 48 and 2.8 at 96; the floor of one pixel takes over below about 34.
  const float s = f.s, w = std::max(1.4f * s / 48, 1.0f);
  talker_outlined(f, box(-0.44f, -0.30f, 0.44f, 0.42f), 2 * w, GRATE_STONE);
  // The top and left bevels share the slanted edge from (-0.44, -0.30) to (-0.36, -0.22), which
  // makes a mitred corner. Move that edge in both lists or a gap opens.
  fill_polygon(
      parts::mapped(f, std::array<Point, 4>{{{-0.44f, -0.30f}, {0.44f, -0.30f}, {0.36f, -0.22f}, {-0.36f, -0.22f}}}),
      GRATE_BEVEL);
  fill_polygon(
      parts::mapped(f, std::array<Point, 4>{{{-0.44f, -0.30f}, {-0.36f, -0.22f}, {-0.36f, 0.34f}, {-0.44f, 0.42f}}}),
      GRATE_BEVEL);
  // Ink is the fill here too, so the whole opening turns dark before the throat and bars are laid
  // into it.
  talker_outlined(f, box(-0.35f, -0.21f, 0.35f, 0.33f), 2 * w, INK);
  fill_polygon(parts::mapped(f, box(-0.35f, -0.21f, 0.35f, -0.12f)), GRATE_THROAT);
  for (float bx : {-0.23f, -0.077f, 0.077f, 0.23f}) {
    f.capped({bx, -0.21f}, {bx, 0.33f}, 0.085f * s + 2 * w, INK);
    f.capped({bx, -0.21f}, {bx, 0.33f}, 0.085f * s, IRON);
    f.capped({bx - 0.015f, -0.19f}, {bx - 0.015f, 0.31f}, 0.025f * s, IRON_LIGHT);
  }
  // The crossbar follows the upright bars, so it passes in front of them. Its rivets sit at 0.39,
  // on the stone between the opening's edge at 0.35 and the outer edge at 0.44.
  f.capped({-0.35f, 0.07f}, {0.35f, 0.07f}, 0.06f * s + 2 * w, INK);
  f.capped({-0.35f, 0.07f}, {0.35f, 0.07f}, 0.06f * s, IRON);
  f.circle({-0.39f, 0.07f}, 0.04f * s, RIVET);
  f.circle({0.39f, 0.07f}, 0.04f * s, RIVET);
}

void draw_tidy_heap(const TalkerFrame& f) {
  const float w = std::max(1.3f * f.s / 48, 1.0f);
  f.ellipse({0.08f, 0.38f}, 0.5f, 0.12f, peoples::GROUND_SHADOW);
  for (unsigned r = 0; r < 4; ++r) {
    const float cy = 0.3f - 0.2f * static_cast<float>(r);
    const bool copper = r < 2;
    for (unsigned i = 0; i < 4 - r; ++i) {
      // Centres each row on x = 0: four blocks stand at -0.3375, -0.1125, 0.1125 and 0.3375, three
      // at -0.225, 0 and 0.225. The division must stay in floats, or the rows with an even count
      // would move half a block sideways.
      const float cx = (static_cast<float>(i) - static_cast<float>(3 - r) / 2) * 0.225f;
      const float top = cy - 0.094f;
      talker_outlined(f, box(cx - 0.1045f, top, cx + 0.1045f, cy + 0.094f), 2 * w, GRATE_STONE);
      fill_polygon(parts::mapped(f, std::array<Point, 4>{{{cx - 0.1045f, top},
                                                          {cx + 0.1045f, top},
                                                          {cx + 0.0745f, top + 0.045f},
                                                          {cx - 0.0745f, top + 0.045f}}}),
                   BLOCK_TOP);
      f.circle({cx + 0.01f, cy + 0.025f}, 0.042f * f.s, copper ? COPPER_ORE : TIN_ORE);
      f.circle({cx - 0.002f, cy + 0.013f}, 0.018f * f.s, copper ? COPPER_GLINT : TIN_GLINT);
    }
  }
}

void draw_assay_ledger(const TalkerFrame& f) {
  const float s = f.s, w = std::max(1.3f * s / 48, 1.0f);
  f.ellipse({0.05f, 0.4f}, 0.42f, 0.1f, peoples::GROUND_SHADOW);
  talker_outlined(f, box(-0.34f, -0.02f, 0.34f, 0.38f), 2 * w, BOX_WOOD);
  for (float yy : {0.11f, 0.24f}) f.capped({-0.32f, yy}, {0.32f, yy}, 0.7f * w, BOX_SEAM);
  talker_outlined(f, std::array<Point, 4>{{{-0.38f, -0.2f}, {0.38f, -0.2f}, {0.34f, -0.02f}, {-0.34f, -0.02f}}}, 2 * w,
                  BOX_LID);
  // The page points have negative x, so side = 1 draws the left page and -1 mirrors it to the
  // right.
  for (float side : {1.0f, -1.0f}) {
    talker_outlined(f,
                    std::array<Point, 4>{{{0, -0.17f}, {side * -0.29f, -0.24f}, {side * -0.27f, -0.05f}, {0, -0.04f}}},
                    1.6f * w, PAPER);
    const Point lines[3][2] = {{{-0.04f, -0.17f}, {-0.21f, -0.18f}},
                               {{-0.04f, -0.125f}, {-0.18f, -0.135f}},
                               {{-0.04f, -0.08f}, {-0.15f, -0.09f}}};
    for (const auto& l : lines) f.capped({side * l[0].x, l[0].y}, {side * l[1].x, l[1].y}, 0.5f * w, LEDGER_INK);
  }
  // Follows both pages, so one clean line covers the edge where their outlines meet.
  f.capped({0, -0.17f}, {0, -0.04f}, 0.9f * w, INK);
  f.circle({0.3f, -0.24f}, 0.06f * s + w, INK);
  f.circle({0.3f, -0.24f}, 0.06f * s, INK_POT);
  f.capped({0.3f, -0.27f}, {0.42f, -0.5f}, 1.4f * w, INK);
  // Shorter but wider than the ink stroke beneath, so the ink shows only at the nib and the tip.
  f.capped({0.32f, -0.3f}, {0.41f, -0.48f}, 2.2f * w, QUILL);
}

}  // namespace

void draw_mine_talker(MineTalkerVariant variant, float x, float y, float size, float time) {
  const TalkerFrame f{x, y, size};
  // There is no default case, so a new variant draws nothing until it gets a case of its own.
  switch (variant) {
    case MineTalkerVariant::AirGrate:
      draw_air_grate(f);
      break;
    case MineTalkerVariant::TidyHeap:
      draw_tidy_heap(f);
      break;
    case MineTalkerVariant::WaysideSigil:
      // The fixed seed gives the mine's stone its own lichen.
      draw_sigil_stone(x - 0.5f * size, y - 0.5f * size, size, 3);
      break;
    case MineTalkerVariant::AssayLedger:
      draw_assay_ledger(f);
      break;
    case MineTalkerVariant::CarvedWall:
      draw_carved_wall(x, y, size, time);
      break;
  }
}

}  // namespace dm::client
