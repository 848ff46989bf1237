/*
 * Draws the quest-complete scroll and the quest-points badge from shapes laid out on a grid 32
 * units across, scaled to the asked size about the given centre. Both are painted back to front,
 * so the order of the calls decides what covers what. The badge's geometry is worked out apart
 * from its drawing, and the drawing takes its radii and star from that result.
 */
#include "client/widgets/quest_card.hpp"

#include <fmt/format.h>

#include <array>
#include <span>

#include "client/art/pictures.hpp"
#include "client/text/amount.hpp"
#include "client/widgets/palette.hpp"
#include "game/content/tables.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

constexpr shapes::Colour PARCHMENT = palette::bytes(237, 220, 182);
constexpr shapes::Colour ROLL = palette::bytes(205, 174, 124);
constexpr shapes::Colour WRITING = palette::bytes(160, 131, 90);
constexpr shapes::Colour SEAL = palette::bytes(200, 52, 58);
constexpr shapes::Colour SEAL_SHINE = palette::bytes(233, 103, 95);
constexpr shapes::Colour STAR = palette::bytes(255, 243, 196);

// Outer tips and inner notches alternate, starting from the top tip, with y down. The furthest
// tips lie about 8.1 units from the centre, inside the badge's inner disc of radius 9.
constexpr std::array<shapes::Point, 10> STAR_POINTS{{{0, -7},
                                                     {2.1f, -2.2f},
                                                     {7.2f, -1.7f},
                                                     {3.4f, 1.7f},
                                                     {4.4f, 6.8f},
                                                     {0, 4.2f},
                                                     {-4.4f, 6.8f},
                                                     {-3.4f, 1.7f},
                                                     {-7.2f, -1.7f},
                                                     {-2.1f, -2.2f}}};

// Each rounded corner of the scroll is a curve of five points; the outlines
// are fixed, so they are written in place.
constexpr std::size_t CURVE_POINTS = 5;

// Fills exactly CURVE_POINTS entries from `at`; the callers' array sizes and indices count on
// that.
void write_curve(std::span<shapes::Point> out, std::size_t at, shapes::Point a, shapes::Point b, shapes::Point c) {
  shapes::bezier_points_into(out.subspan(at, CURVE_POINTS), a, b, c);
}

}  // namespace

void draw_quest_complete(float cx, float cy, float size) {
  const float u = size / 32.0f;
  auto at = [&](float dx, float dy) { return shapes::Point{cx + dx * u, cy + dy * u}; };

  // Fourteen points in outline order: two along the top, a curve at 2 to 6, the right and bottom
  // edges' ends at 7 and 8, and a curve at 9 to 13. A changed CURVE_POINTS moves the later indices
  // with it.
  std::array<shapes::Point, 4 + 2 * CURVE_POINTS> sheet{};
  sheet[0] = at(-9, -12);
  sheet[1] = at(7, -12);
  write_curve(sheet, 2, at(7, -12), at(10, -12), at(10, -9));
  sheet[2 + CURVE_POINTS] = at(10, 9);
  sheet[3 + CURVE_POINTS] = at(-6, 9);
  write_curve(sheet, 4 + CURVE_POINTS, at(-6, 9), at(-9, 9), at(-9, 6));
  // The fan's centre has to lie inside the outline with a clear line to each point; one unit above
  // the card's centre is near the middle of a sheet that runs from -12 to 9.
  shapes::fill_polygon_fan(cx, cy - u, sheet, PARCHMENT);
  shapes::stroke_closed_polyline(sheet, 1.3f * u, INK);

  // Twelve points: a curve at 0 to 4, a corner at 5, a curve at 6 to 10 and the closing corner at
  // 11. Its top edge runs along the sheet's bottom edge at y 9, so it must be drawn after the
  // sheet.
  std::array<shapes::Point, 2 + 2 * CURVE_POINTS> roll{};
  write_curve(roll, 0, at(-12, 8), at(-12, 12), at(-8, 12));
  roll[CURVE_POINTS] = at(7, 12);
  write_curve(roll, 1 + CURVE_POINTS, at(7, 12), at(10, 12), at(10, 9));
  roll[1 + 2 * CURVE_POINTS] = at(-6, 9);
  shapes::fill_polygon_fan(cx - u, cy + 10.5f * u, roll, ROLL);
  shapes::stroke_closed_polyline(roll, 1.3f * u, INK);

  const std::array<std::array<shapes::Point, 2>, 3> lines{
      {{at(-5, -7), at(6, -7)}, {at(-5, -3), at(6, -3)}, {at(-5, 1), at(3, 1)}}};
  for (const auto& line : lines) shapes::stroke_polyline(line, 1.6f * u, WRITING);

  // The ink disc is 0.7 units wider in radius than the seal over it, which leaves an even dark
  // ring.
  shapes::fill_circle(cx + 4.5f * u, cy + 5 * u, 3.7f * u, INK);
  shapes::fill_circle(cx + 4.5f * u, cy + 5 * u, 3.0f * u, SEAL);
  shapes::fill_circle(cx + 3.7f * u, cy + 4.2f * u, 0.9f * u, SEAL_SHINE);
}

QuestBadgeShape quest_points_badge_shape(float cx, float cy, float size) {
  const float u = size / 32.0f;
  QuestBadgeShape shape;
  // At size 64 a unit is 2, which gives radii of 25.3, 24 and 18.
  shape.radii = {12.65f * u, 12.0f * u, 9.0f * u};
  for (std::size_t i = 0; i < STAR_POINTS.size(); ++i)
    shape.star[i] = {cx + STAR_POINTS[i].x * u, cy + STAR_POINTS[i].y * u};
  return shape;
}

void draw_quest_points_badge(float cx, float cy, float size) {
  const QuestBadgeShape shape = quest_points_badge_shape(cx, cy, size);
  // Largest disc first: each smaller one leaves a ring of the one below, 0.65 units of ink and
  // then 3 of deep gold.
  shapes::fill_circle(cx, cy, shape.radii[0], INK);
  shapes::fill_circle(cx, cy, shape.radii[1], palette::GOLD_SHADE);
  shapes::fill_circle(cx, cy, shape.radii[2], palette::GOLD);
  // The star is not convex, but a fan from its own centre still fills it, as each edge is in plain
  // view from there.
  shapes::fill_polygon_fan(cx, cy, shape.star, STAR);
  shapes::stroke_closed_polyline(shape.star, 0.8f * size / 32.0f, palette::GOLD_SHADE);
}


}  // namespace dm::client
