/*
 * Works out the cape's geometry for one frame and paints it. cape_shape fills a CapeShape,
 * draw_cape paints it on the matching layer, and the clasps are a separate step so that they can
 * go on later. Shoulder points hang from the body anchor and follow its bob, while hem points hang
 * from the ground and just sway sideways. The outline lists the hem as one unbroken run, which
 * lets the gold trim be cut out by index.
 */
#include "client/art/pawns/cape/cape.hpp"

#include <cmath>
#include <span>

#include "client/art/draw.hpp"
#include "client/art/geometry.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Point;

constexpr shapes::Colour CAPE_DARK = rgb(74, 13, 18);
constexpr shapes::Colour CAPE_MID = rgb(158, 31, 40);
constexpr shapes::Colour CAPE_LIGHT = rgb(200, 64, 74);
constexpr shapes::Colour GOLD = rgb(211, 154, 34);
constexpr shapes::Colour GOLD_HIGHLIGHT = rgb(242, 201, 76);
constexpr shapes::Colour GOLD_SHINE = rgb(255, 243, 192);
constexpr shapes::Colour CLASP_CHAIN = rgb(122, 82, 18);
constexpr shapes::Colour CAPE_OUTLINE = rgb(23, 21, 15, 0.85f);

void clasp(const FigureFrame& f, Point at) {
  // The dark disc reaches 1.1 units past the gold one and so forms its rim.
  shapes::fill_circle(at.x, at.y, 2.54f * f.u, CAPE_OUTLINE);
  shapes::fill_circle(at.x, at.y, 1.44f * f.u, GOLD);
  const Point shine = f.at(at, -0.48f, -0.48f);
  shapes::fill_circle(shine.x, shine.y, 0.528f * f.u, GOLD_SHINE);
}

}  // namespace

CapeShape cape_shape(const FigureFrame& f, float phase, float time) {
  CapeShape out;
  out.view = f.view;
  out.turn = f.turn;
  out.size = f.size;
  const Point A = f.body, G = f.ground();
  // The sway is at most 1.2% of the figure's size, 0.576 at size 48, and swings about once in
  // three seconds.
  const float d = 0.012f * f.size * std::sin(2.1f * time + phase);
  const auto hem = [&](float dx, float dy, float sway) {
    const Point p = f.at(G, dx, dy);
    // The sway already scales with size, so it is added after f.at has scaled the offsets.
    return Point{p.x + sway, p.y};
  };
  switch (f.view) {
    case PawnView::Front: {
      out.layer = CapeLayer::Behind;
      // Points 0 and 1 are the shoulders and 2 to 8 the hem from right to left. The light panel
      // and the hem indices below rely on this order.
      out.outline = {f.at(A, -10.08f, 1.44f), f.at(A, 10.08f, 1.44f), hem(15.36f, 10.56f, d),
                     hem(10.24f, 11.184f, d), hem(5.12f, 10.144f, d),  hem(0, 10.944f, d),
                     hem(-5.12f, 10.144f, d), hem(-10.24f, 11.184f, d), hem(-15.36f, 10.56f, d)};
      out.count = 9;
      out.light = {out.outline[0], f.at(A, -7.68f, 3.36f), out.outline[7], out.outline[8]};
      out.light_count = 4;
      out.hem_first = 2;
      out.hem_count = 7;
      break;
    }
    case PawnView::Side: {
      // Multiplying x by the turn makes the cape trail away from the face: the hem's far corner
      // lies at -15.36 for turn 1 and at 15.36 for turn -1.
      const float t = f.turn;
      out.layer = CapeLayer::Behind;
      out.outline[0] = f.at(A, -0.96f * t, 0.48f);
      out.outline[1] = f.at(A, -6.24f * t, 1.44f);
      out.outline[2] = hem(-15.36f * t, 11.52f, d);
      // The sway shrinks from d to d / 2 to 0 towards the body, so the trailing corner swings
      // most.
      out.outline[3] = hem(-9.36f * t, 12.72f, d / 2);
      out.outline[4] = hem(-3.36f * t, 11.04f, 0);
      out.outline[5] = f.at(A, -1.92f * t, 7.2f);
      out.count = 6;
      // The fourth point is padding, kept out of the fill by a light_count of 3.
      out.light = {out.outline[0], out.outline[1], out.outline[2], {}};
      out.light_count = 3;
      out.hem_first = 2;
      out.hem_count = 3;
      break;
    }
    case PawnView::Back: {
      out.layer = CapeLayer::Front;
      out.outline = {f.at(A, -8.16f, 1.44f), f.at(A, 8.16f, 1.44f), hem(12, 12, d),
                     hem(8, 12.624f, d),     hem(4, 11.584f, d),    hem(0, 12.384f, d),
                     hem(-4, 11.584f, d),    hem(-8, 12.624f, d),   hem(-12, 12, d)};
      out.count = 9;
      const Point raised{out.outline[6].x, out.outline[6].y - 0.48f * f.u};
      out.light = {out.outline[0], f.at(A, -3.36f, 1.44f), raised, out.outline[8]};
      out.light_count = 4;
      out.hem_first = 2;
      out.hem_count = 7;
      // Each pair is one fold line. The lower ends come from hem points 5 and 3, so the folds sway
      // with the hem.
      out.folds = {f.at(A, 0, 3.84f), Point{out.outline[5].x, out.outline[5].y - 0.96f * f.u}, f.at(A, 4, 3.84f),
                   Point{out.outline[3].x, out.outline[3].y - 0.96f * f.u}};
      break;
    }
  }
  return out;
}

void draw_cape(const CapeShape& shape, CapeLayer layer) {
  // A figure can offer the same shape at both of its layer steps and have it painted once; a
  // default-built shape has count 0 and paints nothing.
  if (shape.count == 0 || layer != shape.layer) return;
  const float u = shape.size / 48.0f;
  const std::span<const Point> outline(shape.outline.data(), shape.count);
  const bool back = shape.view == PawnView::Back;
  const bool side = shape.view == PawnView::Side;
  // The outline is stroked first, and the fill then covers its inner half, leaving a rim of 1.5
  // units.
  shapes::stroke_closed_polyline(outline, 3 * u, CAPE_OUTLINE);
  fill_polygon(outline, back ? CAPE_MID : CAPE_DARK);
  fill_polygon(std::span<const Point>(shape.light.data(), shape.light_count), side ? CAPE_MID : CAPE_LIGHT);
  if (back) {
    const shapes::Colour fold = with_alpha(CAPE_DARK, 0.9f);
    draw_capped_line(shape.folds[0].x, shape.folds[0].y, shape.folds[1].x, shape.folds[1].y, 1.3f * u, fold);
    draw_capped_line(shape.folds[2].x, shape.folds[2].y, shape.folds[3].x, shape.folds[3].y, 1.3f * u, fold);
  }
  const std::span<const Point> hem = outline.subspan(shape.hem_first, shape.hem_count);
  shapes::stroke_polyline(hem, 3.2f * u, GOLD);
  // The hem is a slice of the nine-point outline, so nine slots are enough. Lifting it 1.2 units
  // lays the highlight along the upper edge of the gold.
  std::array<Point, 9> raised{};
  for (std::size_t i = 0; i < hem.size(); ++i) raised[i] = {hem[i].x, hem[i].y - 1.2f * u};
  shapes::stroke_polyline(std::span<const Point>(raised.data(), hem.size()), 1.1f * u, GOLD_HIGHLIGHT);
}

void draw_cape_clasps(const FigureFrame& f) {
  const Point A = f.body;
  switch (f.view) {
    case PawnView::Front: {
      clasp(f, f.at(A, -5.28f, 1.68f));
      clasp(f, f.at(A, 5.28f, 1.68f));
      // The chain spans -3.84 to 3.84, just where the gold discs end: 5.28 less their radius of
      // 1.44.
      const Point a = f.at(A, -3.84f, 1.92f), b = f.at(A, 3.84f, 1.92f);
      draw_capped_line(a.x, a.y, b.x, b.y, 1.4f * f.u, CLASP_CHAIN);
      return;
    }
    // One clasp shows, moved to the side the face turns to.
    case PawnView::Side: clasp(f, f.at(A, 2.88f * f.turn, 1.68f)); return;
    case PawnView::Back: return;
  }
}

}  // namespace dm::client
