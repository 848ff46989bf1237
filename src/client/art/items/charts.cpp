/*
 * Paints one of several paper items, picked by a numeric kind: loose sheets, a bound book and a
 * sealed packet are built here, while two kinds go to a shared folded-map routine. Shapes are
 * given in design units about the origin and pass through one ArtPlacement, which turns them into
 * pixels. Later calls paint over earlier ones, so the order inside a picture decides what lies on
 * top. Colours are fixed except in the book, which takes them from the caller's ramps.
 */
#include "client/art/items/charts.hpp"

#include <array>
#include <span>

#include "client/art/geometry.hpp"
#include "client/art/items/item_parts.hpp"
#include "client/art/items/item_pieces.hpp"
#include "client/art/picture_parts.hpp"

namespace dm::client {
namespace {

using namespace parts;
using shapes::Colour;
using shapes::Point;

const Colour PAPER = rgb(244, 230, 196);
const Colour PALE_PAPER = rgb(255, 250, 240);
const Colour OLD_PAPER = rgb(230, 210, 164);
const Colour INK_BROWN = rgb(58, 42, 28);
const Colour SEAL_RED = rgb(184, 40, 46);
const Colour SEAL_LIGHT = rgb(224, 85, 90);
// The fourth argument is opacity, so this colour tints what is already painted instead of hiding
// it.
const Colour SHADOW = rgb(138, 106, 58, 0.35f);

void sheet(const ArtPlacement& f, const std::array<Point, 4>& corners, const Colour& fill) {
  // Mapping scales the corners but not the line width, which has to be multiplied by the scale
  // here.
  item_parts::outlined(mapped(f, corners), 2.6f * f.scale, fill);
}

// The glint is a point of its own, not an offset from c, so moving a seal means moving both.
void seal(const ArtPlacement& f, Point c, float r, Point glint) {
  disc(f, c.x, c.y, r * f.scale, INK);
  // One unit less than the ink disc leaves a one-unit rim: r = 5.6 gives a red disc of 4.6. The
  // radius must stay above 1.
  disc(f, c.x, c.y, (r - 1) * f.scale, SEAL_RED);
  disc(f, glint.x, glint.y, 1.8f * f.scale, SEAL_LIGHT);
}

void survey_sheet(const ArtPlacement& f) {
  sheet(f, {{{-18.49f, -16.58f}, {13.19f, -21.05f}, {18.49f, 16.58f}, {-13.19f, 21.05f}}}, PAPER);
  // The hub of the fan is the mean of the three corners, (-7.45, 11.65), and has to be worked out
  // again if a corner moves.
  fan(f, -7.45f, 11.65f, mapped(f, {Point{-10.63f, 14.12f}, {-8.01f, 7.69f}, {-3.7f, 13.15f}}), INK_BROWN);
  fan(f, 6.74f, -9.53f, mapped(f, {Point{3.55f, -7.06f}, {6.18f, -13.49f}, {10.48f, -8.04f}}), INK_BROWN);
  for (const Point p :
       {Point{-5.36f, 9.08f}, {-3.39f, 5.64f}, {-1.53f, 1.43f}, {0.46f, -1.85f}, {2.63f, -3.83f}, {4.78f, -6.02f}}) {
    disc(f, p.x, p.y, 1.1f * f.scale, INK_BROWN);
  }
}

void fair_copy(const ArtPlacement& f) {
  sheet(f, {{{-13.43f, -20.14f}, {16.47f, -17.74f}, {13.43f, 20.14f}, {-16.47f, 17.74f}}}, PALE_PAPER);
  shapes::stroke_closed_polyline(
      mapped(f, {Point{-10.22f, -16.37f}, {12.7f, -14.53f}, {10.22f, 16.37f}, {-12.7f, 14.53f}}), f.scale, INK_BROWN);
  const std::array<Point, 4> route{{{-10.48f, -6.86f}, {-2.27f, -9.21f}, {4.23f, -2.67f}, {11.44f, -5.1f}}};
  // Testing i + 1 joins four points with three strokes and never reads past the last one.
  for (std::size_t i = 0; i + 1 < route.size(); ++i)
    item_parts::capped(f, route[i], route[i + 1], 1.2f * f.scale, INK_BROWN);
  seal(f, {5.02f, 12.44f}, 5.6f, {3.82f, 11.24f});
}

void atlas(const ArtPlacement& f, const ChartArt& chart) {
  const ColourRamp& cover = chart.cover;
  sheet(f, {{{-15.53f, -14.52f}, {15.32f, -17.62f}, {18.81f, 17.21f}, {-12.03f, 20.3f}}}, OLD_PAPER);
  // The cover is the page block moved by about (-3.28, -2.69), which leaves the pages showing
  // along the right and bottom edges.
  sheet(f, {{{-18.81f, -17.21f}, {12.03f, -20.3f}, {15.53f, 14.52f}, {-15.32f, 17.62f}}}, cover[1]);
  fill_polygon(mapped(f, {Point{-18.81f, -17.21f}, {-14.83f, -17.61f}, {-11.34f, 17.22f}, {-15.32f, 17.62f}}),
               cover[0]);
  fill_polygon(mapped(f, {Point{-13.64f, -15.72f}, {10.24f, -18.11f}, {10.49f, -15.63f}, {-13.39f, -13.23f}}),
               cover[2]);
  fan(f, -0.1f, -4, mapped(f, {Point{-0.1f, -9.49f}, {2.1f, -0.99f}, {-2.3f, -0.99f}}), cover[3]);
  fan(f, 2.9f, -0.99f, mapped(f, {Point{8.4f, -0.99f}, {-0.1f, 1.21f}, {-0.1f, -3.19f}}), cover[3]);
  fan(f, -0.1f, 2, mapped(f, {Point{-0.1f, 7.5f}, {-2.3f, -0.99f}, {2.1f, -0.99f}}), cover[3]);
  fan(f, -3.1f, -0.99f, mapped(f, {Point{-8.6f, -0.99f}, {-0.1f, -3.19f}, {-0.1f, 1.21f}}), cover[3]);
  // Covers the spot where the four star points meet.
  disc(f, -0.1f, -0.99f, 1.6f * f.scale, cover[0]);
  // The clasp starts on the cover and runs past its right edge over the pages, so it must follow
  // both sheets.
  const auto clasp = mapped(f, {Point{10.65f, -4.08f}, {18.11f, -4.83f}, {18.71f, 1.14f}, {11.24f, 1.89f}});
  item_parts::outlined(clasp, 2 * f.scale, chart.clasp[1]);
  disc(f, 14.93f, -1.5f, 1.4f * f.scale, chart.clasp[3]);
}

void commission(const ArtPlacement& f) {
  sheet(f, {{{-16.32f, -7.67f}, {17.51f, -4.27f}, {15.02f, 20.6f}, {-18.81f, 17.21f}}}, PAPER);
  for (const Point p : {Point{-13.34f, 12.73f}, {-9.46f, 11.61f}, {-5.58f, 10.5f}, {-1.69f, 9.38f}, {2.19f, 8.26f}}) {
    disc(f, p.x, p.y, 1.1f * f.scale, INK_BROWN);
  }
  item_parts::capped(f, {4.66f, 4.26f}, {11.86f, 11.46f}, 1.9f * f.scale, SEAL_RED);
  item_parts::capped(f, {11.86f, 4.26f}, {4.66f, 11.46f}, 1.9f * f.scale, SEAL_RED);
  // The flap goes over the top of the lower sheet, so that sheet and its marks are painted first.
  sheet(f, {{{-15.02f, -20.6f}, {18.81f, -17.21f}, {15.12f, -0.49f}, {-14.73f, -3.49f}}}, OLD_PAPER);
  fill_polygon(mapped(f, {Point{-14.48f, -5.97f}, {15.37f, -2.98f}, {15.12f, -0.49f}, {-14.73f, -3.49f}}), SHADOW);
  // The seal straddles the flap's lower edge and therefore comes last.
  seal(f, {0.4f, -3.98f}, 5.8f, {-0.9f, -5.28f});
}

}  // namespace

void draw_item_chart(float x, float y, float scale, const ChartArt& chart) {
  // The pair 1, 0 leaves the drawing unturned; the slant of the sheets is already in their corner
  // numbers.
  const ArtPlacement f{x, y, 1, 0, scale};
  switch (chart.kind) {
    case 0:
      survey_sheet(f);
      break;
    case 1:
      draw_folded_map(x, y, scale, 3, false);
      break;
    case 2:
      draw_folded_map(x, y, scale, 4, true);
      break;
    case 3:
      fair_copy(f);
      break;
    case 4:
      atlas(f, chart);
      break;
    case 5:
      commission(f);
      break;
    default:
      break;
  }
}

}  // namespace dm::client
