/*
 * Paints a pair of logs, a metal bar and a compass by laying flat shapes over one another, back to
 * front. The logs use two turned frames and one shared outline, while the bar and compass use
 * upright frames whose corners are written out as numbers. Colours come from the caller, apart
 * from ink and a few fixed tones. Widths and disc radii are in pixels, so they are multiplied by
 * the scale, unlike points.
 */
#include "client/art/items/logs_bar_compass.hpp"

#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/picture_parts.hpp"

namespace dm::client {
namespace {

using namespace parts;
using shapes::Colour;
using shapes::Point;

// Along a log, rising to the right at 0.6 rad.
constexpr float LOG_COS = 0.825335622f, LOG_SIN = -0.564642489f;

// 16 points of an ellipse about (cx, 0) of the log's frame, from its +t end.
std::array<Point, 16> log_ellipse(const ArtPlacement& f, float cx, float rt, float rn) {
  std::array<Point, 16> points;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Sixteen steps of 22.5 degrees make a full turn, so the last point stops one step short of
    // the first and the closed stroke joins them.
    const float a = static_cast<float>(i) * 22.5f * base::DEGREE;
    points[i] = f.map(cx + rt * std::cos(a), rn * std::sin(a));
  }
  return points;
}

void draw_log(const ArtPlacement& f, std::span<const Point, 20> body, const Colour& bark, const Colour& bark_shadow,
              const Colour& cut_face) {
  fan(f, 0, 0, body, bark);
  shapes::stroke_closed_polyline(body, 1.5f * f.scale, INK);
  line(f, {-11, -1.5f}, {5, -1.5f}, 1.5f * f.scale, bark_shadow);
  line(f, {-6, 2.5f}, {8, 2.5f}, 1.5f * f.scale, bark_shadow);
  const auto face = log_ellipse(f, 13, 3.6f, 5.5f);
  fan(f, 13, 0, face, cut_face);
  shapes::stroke_closed_polyline(face, 1.2f * f.scale, INK);
  shapes::stroke_closed_polyline(log_ellipse(f, 13, 1.8f, 2.8f), f.scale, rgb(148, 106, 62));
}

}  // namespace

void draw_item_logs(float x, float y, float scale, const Colour& bark, const Colour& bark_shadow,
                    const Colour& cut_face) {
  const ArtPlacement back{x + 4 * scale, y - 5 * scale, LOG_COS, LOG_SIN, scale};
  const ArtPlacement front{x - 4 * scale, y + 5 * scale, LOG_COS, LOG_SIN, scale};
  // One capsule outline serves both logs: the front one is the back one moved.
  std::array<Point, 20> body = rounded_outline(back, 15, 5.5f, 5.5f, 0, 0);
  draw_log(back, body, bark, bark_shadow, cut_face);
  // The body is already in screen pixels, and front minus back is (-4 - 4, 5 + 5) = (-8, 10)
  // units. Changing either origin above means changing this shift too, or the front outline parts
  // from its grain and cut face.
  for (Point& p : body) p = {p.x - 8 * scale, p.y + 10 * scale};
  draw_log(front, body, bark, bark_shadow, cut_face);
}

void draw_item_bar(float x, float y, float scale, Palette ramp) {
  const ArtPlacement f{x, y, 1, 0, scale};
  const auto front = mapped(f, {{-16.25f, 13.44f}, {19.03f, 6.28f}, {13.52f, -0.76f}, {-13.92f, 4.8f}});
  // Each fan centre is the mean of its corners, here (-16.25 + 19.03 + 13.52 - 13.92) / 4 = 0.6
  // across. A moved corner also has to move in the neighbouring face, the centres and the
  // silhouette.
  fan(f, 0.6f, 5.94f, front, slot(ramp, 1));
  fan(f, 13.58f, 3.31f, mapped(f, {{8.62f, 0.23f}, {13.52f, -0.76f}, {19.03f, 6.28f}, {13.15f, 7.48f}}),
      slot(ramp, 0));
  fan(f, -0.89f, -1.41f, mapped(f, {{-13.92f, 4.8f}, {13.52f, -0.76f}, {9.19f, -7.03f}, {-12.37f, -2.65f}}),
      slot(ramp, 2));
  line(f, {-13.92f, 4.8f}, {13.52f, -0.76f}, 1.1f * scale, slot(ramp, 0));
  const auto silhouette = mapped(f, {{-16.25f, 13.44f}, {19.03f, 6.28f}, {13.52f, -0.76f}, {9.19f, -7.03f},
                                     {-12.37f, -2.65f}, {-13.92f, 4.8f}});
  shapes::stroke_closed_polyline(silhouette, 1.5f * scale, INK);
  line(f, {-8.93f, -0.8f}, {1.85f, -2.99f}, 1.8f * scale, slot(ramp, 3));
}

void draw_item_compass(float x, float y, float scale, Palette ramp) {
  const ArtPlacement f{x, y, 1, 0, scale};
  const float s = scale;
  disc(f, 0, -15, 4.6f * s, INK);
  disc(f, 0, -15, 3.4f * s, slot(ramp, 0));
  disc(f, 0, -15, 1.6f * s, INK);
  // The case reaches up to 2.5 - 16.5 = -14, so painted after the ring at -15 it hides the ring's
  // lower part.
  disc(f, 0, 2.5f, 16.5f * s, INK);
  disc(f, 0, 2.5f, 15 * s, slot(ramp, 0));
  disc(f, -0.8f, 1.5f, 13.4f * s, slot(ramp, 1));
  disc(f, -4.5f, -3, 3 * s, slot(ramp, 2));
  disc(f, -5.5f, -4, 1.2f * s, slot(ramp, 3));
  disc(f, 0, 2.5f, 12 * s, INK);
  disc(f, 0, 2.5f, 11 * s, rgb(244, 230, 196));
  // East, south, west, north.
  constexpr Point DIRECTIONS[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (const Point d : DIRECTIONS) {
    const Point a = f.map(10.2f * d.x, 2.5f + 10.2f * d.y), b = f.map(7.6f * d.x, 2.5f + 7.6f * d.y);
    draw_capped_line(a.x, a.y, b.x, b.y, 1.2f * s, rgb(138, 106, 58));
  }
  // The two halves mirror each other through the pivot (0, 2.5), so the tip (2.35, -6.71) answers
  // to (-2.35, 11.7).
  fan(f, 0.74f, -0.41f, mapped(f, {{2.35f, -6.71f}, {2.33f, 3.09f}, {-2.33f, 1.91f}}), rgb(217, 80, 63));
  fan(f, -0.74f, 5.41f, mapped(f, {{-2.35f, 11.7f}, {-2.33f, 1.91f}, {2.33f, 3.09f}}), INK);
  shapes::stroke_closed_polyline(mapped(f, {{2.35f, -6.71f}, {2.33f, 3.09f}, {-2.35f, 11.7f}, {-2.33f, 1.91f}}),
                                 0.9f * s, INK);
  disc(f, 0, 2.5f, 1.8f * s, INK);
  disc(f, 0, 2.5f, 0.9f * s, rgb(255, 250, 240));
}

}  // namespace dm::client
