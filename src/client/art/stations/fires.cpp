// The two cooking stations: a campfire of crossed logs in a stone ring, and
// a hearth with its chimney breast, mantel and a steaming pot over the fire.
#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/draw.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/stations/pieces.hpp"
#include "client/art/stations/station_pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using namespace parts;
using namespace station_colours;
using shapes::Colour;
using shapes::Point;

// The fill of the smaller ellipse that draw_campfire lays inside the SOOT one, so a dark rim is
// left round it.
constexpr Colour ASH = rgb(58, 48, 42);
constexpr Colour LIT_STONE = rgb(148, 141, 132);

// One log, `f` placing it: the fire's centre, turned by the log's angle.
void draw_log(const ArtPlacement& f, float t) {
  // The outlines go through f and are already in pixels when stroked, so the line widths need
  // their own factor u. It matches the t / 48 that draw_campfire puts into f, and the two must
  // stay equal or the ink would not scale with the log.
  const float u = t / 48;
  const auto body = rounded_outline(f, 13, 3.4f, 3.4f, 0, 0);
  fan(f, 0, 0, body, station_colours::WOOD);
  shapes::stroke_closed_polyline(body, 1.2f * u, INK);
  fan(f, 0, 0, rounded_outline(f, 6, 3.4f, 2.5f, 0, 0), SOOT);
  // Sixteen directions 22.5 degrees apart, worked out on the first call and kept, since they
  // depend on neither the log nor the tile.
  static const std::array<Point, 16> end_turns =
      unit_turns<16>([](std::size_t k) { return 22.5f * static_cast<float>(k) * base::DEGREE; });
  // Each cut end is an ellipse 1.8 by 3 units centred 11 units along the log. It is mapped point
  // by point so that it turns with the log, while fan takes its centre in design units, hence the
  // plain e and 0.
  for (const float e : {-11.0f, 11.0f}) {
    std::array<Point, 16> end;
    for (std::size_t k = 0; k < 16; ++k) end[k] = f.map(e + 1.8f * end_turns[k].x, 3 * end_turns[k].y);
    fan(f, e, 0, end, WOOD_LIGHT);
    shapes::stroke_closed_polyline(end, u, INK);
  }
}

// The closed outline of an axis-aligned rectangle.
void outline_rect(float x, float y, float w, float h, float width) {
  // The corners run round the rectangle in order, and the closed stroke supplies the fourth side.
  const std::array<Point, 4> corners{{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}};
  shapes::stroke_closed_polyline(corners, width, INK);
}

// The average of four corners lies inside a convex shape, which makes it a sound hub for the
// triangle fans of the chimney breast and its lit part.
Point mean(const std::array<Point, 4>& p) {
  return {(p[0].x + p[1].x + p[2].x + p[3].x) / 4, (p[0].y + p[1].y + p[2].y + p[3].y) / 4};
}

}  // namespace

// Painted from back to front: the far stones, the soot and ash, the logs, the flames, then the
// near stones over the flames' feet. Moving the fire outside the two draw_stone_ring calls would
// lose the look of flames standing inside the ring.
void draw_campfire(float x, float y, float t, float time, float flash) {
  // station_flicker stays within 0..1, so the glow's alpha moves between 0.1 and 0.15 at rest and
  // reaches at most 0.37 at a flash of 1.
  shapes::fill_ellipse(x, y + 0.15f * t, 0.48f * t, 0.21f * t,
                       with_alpha(FIRE_GLOW, 0.1f + 0.05f * station_flicker(time) + 0.22f * flash));
  draw_stone_ring(x, y, t, true);
  shapes::fill_ellipse(x, y + 0.12f * t, 0.25f * t, 0.11f * t, SOOT);
  shapes::fill_ellipse(x, y + 0.12f * t, 0.17f * t, 0.07f * t, ASH);
  // The same log twice, turned 0.45 radians each way about one centre, gives the cross; the second
  // lies on top.
  for (const float angle : {-0.45f, 0.45f}) draw_log(ArtPlacement::at(x, y + 0.11f * t, angle, t / 48), t);
  draw_station_fire(x, y + 0.13f * t, 0.34f * t, 0.5f * t, time, flash);
  draw_stone_ring(x, y, t, false);
  draw_station_smoke(x + 0.02f * t, y - 0.3f * t, t, time);
}

void draw_hearth(float x, float y, float t, float time, float flash) {
  const float u = t / 48;
  // yb is the floor line from which all heights are measured upwards, and F is the outer edge of
  // the left jamb. The right jamb ends at x + 0.46t, so the front is symmetrical about x.
  const float yb = y + 0.35f * t, F = x - 0.46f * t;
  // However small the tile, the lines stay visible.
  const float w1 = std::max(1.4f * u, 0.8f), w2 = std::max(u, 0.6f);
  const Colour mortar = with_alpha(MORTAR, 0.7f);
  const auto mortar_line = [&](float x0, float x1, float ly) { shapes::draw_line(x0, ly, x1, ly, w2, mortar); };

  shapes::fill_ellipse(x, yb + 0.18f * t, 0.5f * t, 0.18f * t,
                       with_alpha(FIRE_GLOW, 0.08f + 0.05f * station_flicker(time) + 0.12f * flash));

  const std::array<Point, 4> breast{{{x - 0.41f * t, yb - 0.78f * t},
                                     {x + 0.41f * t, yb - 0.78f * t},
                                     {x + 0.25f * t, yb - 1.45f * t},
                                     {x - 0.25f * t, yb - 1.45f * t}}};
  const Point bc = mean(breast);
  shapes::fill_polygon_fan(bc.x, bc.y, breast, STONE);
  // Shares the breast's left side but stops at a vertical edge just left of the middle. It goes on
  // before the mortar lines so that they stay sharp across it.
  const std::array<Point, 4> lit{{{x - 0.41f * t, yb - 0.78f * t},
                                  {x - 0.05f * t, yb - 0.78f * t},
                                  {x - 0.05f * t, yb - 1.45f * t},
                                  {x - 0.25f * t, yb - 1.45f * t}}};
  const Point lc = mean(lit);
  shapes::fill_polygon_fan(lc.x, lc.y, lit, with_alpha(LIT_STONE, 0.55f));
  // The breast narrows upwards, so each line is shorter than the one below. At 0.95t its
  // half-width is about 0.37t and the line's is 0.32t, which leaves roughly 0.05t clear at each
  // side.
  mortar_line(x - 0.32f * t, x + 0.32f * t, yb - 0.95f * t);
  mortar_line(x - 0.28f * t, x + 0.28f * t, yb - 1.12f * t);
  mortar_line(x - 0.24f * t, x + 0.24f * t, yb - 1.29f * t);
  shapes::stroke_closed_polyline(breast, w1, INK);

  // The opening reaches from x - 0.32t to x + 0.32t, 0.01t under each jamb, so no gap can show
  // where they meet.
  shapes::fill_rect(F + 0.14f * t, yb - 0.62f * t, 0.64f * t, 0.62f * t, SOOT);
  // flame_scale is capped at 1.5, so a tip rises at most 0.04t + 1.5 * 0.42t = 0.67t above the
  // floor line, below the mantel's lower edge at 0.71t.
  draw_station_fire(x, yb - 0.04f * t, 0.44f * t, 0.42f * t, time, flash);

  for (const float jx : {F, x + 0.31f * t}) {
    shapes::fill_rect(jx, yb - 0.72f * t, 0.15f * t, 0.72f * t, STONE);
    shapes::fill_rect(jx, yb - 0.72f * t, 0.05f * t, 0.72f * t, with_alpha(LIT_STONE, 0.6f));
    // Three joints 0.18t apart cut the 0.72t jamb into four equal courses.
    for (const float k : {0.18f, 0.36f, 0.54f}) mortar_line(jx, jx + 0.15f * t, yb - k * t);
    outline_rect(jx, yb - 0.72f * t, 0.15f * t, 0.72f * t, w1);
  }

  // Drawn after the breast and jambs because it hides the bottom edge of the one and the tops of
  // the others.
  shapes::fill_rect(F - 0.03f * t, yb - 0.84f * t, 0.98f * t, 0.13f * t, WOOD_LIGHT);
  outline_rect(F - 0.03f * t, yb - 0.84f * t, 0.98f * t, 0.13f * t, w1);
  // Both jars end at yb - 0.84t, the mantel's top edge, so they must move with it.
  shapes::fill_rounded_rect({F + 0.1f * t, yb - 0.98f * t, 0.08f * t, 0.14f * t}, 0.03f * t, rgb(176, 118, 52));
  shapes::fill_rounded_rect({F + 0.72f * t, yb - 0.98f * t, 0.08f * t, 0.14f * t}, 0.03f * t, rgb(226, 174, 104));

  shapes::draw_line(x, yb - 0.71f * t, x, yb - 0.44f * t, std::max(1.3f * u, 0.8f), rgb(34, 38, 43));

  const Point p{x, yb - 0.36f * t};
  std::array<Point, 13> bowl;
  // From 0 to 180 degrees the sine is positive and y grows downwards, so the points run from the
  // right rim under the pot to the left rim. The ellipses that follow cover the flat top.
  for (int k = 0; k <= 12; ++k) {
    const float theta = 15.0f * static_cast<float>(k) * base::DEGREE;
    bowl[k] = {x + 0.2f * t * std::cos(theta), p.y + 0.18f * t * std::sin(theta)};
  }
  shapes::fill_polygon_fan(p.x, p.y, bowl, rgb(32, 34, 36));
  shapes::fill_ellipse(p.x, p.y, 0.2f * t, 0.06f * t, rgb(58, 61, 66));
  shapes::fill_ellipse(x, p.y + 0.005f * t, 0.16f * t, 0.045f * t, rgb(154, 122, 58));
  shapes::draw_ellipse_outline(x, p.y, 0.2f * t, 0.06f * t, w2, INK);
  shapes::fill_circle(x - 0.12f * t, p.y + 0.08f * t, 0.02f * t, IRON_LIGHT);

  for (int k = 0; k < 3; ++k) {
    const float fk = static_cast<float>(k);
    // A puff lives two seconds and the three are a third of a life apart. At time 1, puff 1 has
    // age 0.5 + 0.33 = 0.83, so it has climbed about 0.42t, has a radius of 0.09t and an alpha
    // near 0.05. Alpha reaches 0 as the age wraps, which hides the jump back to the pot.
    float age = std::fmod(0.5f * time + fk / 3, 1.0f);
    // fmod keeps the sign of its input, so a negative time would otherwise give a negative age.
    if (age < 0) age += 1;
    shapes::fill_circle(x + 0.06f * t * std::sin(time + 2 * fk), yb - 0.42f * t - 0.5f * t * age,
                        (0.04f + 0.06f * age) * t, rgb(244, 241, 234, 0.28f * (1 - age)));
  }
}

}  // namespace dm::client
