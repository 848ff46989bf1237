/*
 * Builds the knife and the bundle of shafts from filled shapes and strokes in a turned frame,
 * where the first coordinate runs along the blade or shafts and the second across them. Later
 * calls cover earlier ones, so call order is depth order. Points are in design units, while line
 * widths are in pixels and so carry the scale.
 */
#include "client/art/items/knife_shafts.hpp"

#include "client/art/items/ramps.hpp"
#include "client/art/picture_parts.hpp"

namespace dm::client {

using namespace parts;
using shapes::Point;

void draw_item_knife(float x, float y, float scale, float angle) {
  const ArtPlacement f = ArtPlacement::at(x, y, angle, scale);
  const float s = scale;
  const auto blade = mapped(f, {Point{-2, -3}, {16, -3.2f}, {20, -1}, {14, 2.6f}, {-2, 2.6f}});
  fan(f, 9, 0, blade, BRONZE_RAMP[1]);
  fan(f, 8, -2, mapped(f, {Point{-2, -3}, {16, -3.2f}, {19, -1.5f}, {-2, -0.6f}}), BRONZE_RAMP[2]);
  shapes::stroke_closed_polyline(blade, 1.3f * s, INK);
  line(f, {1, -1.6f}, {13, -1.8f}, s, BRONZE_RAMP[3]);
  // The guard spans -3.5 to -1 along the knife, so painting it after the blade hides the blade's
  // square end at -2.
  const auto guard = mapped(f, {Point{-3.5f, -5}, {-1, -5}, {-1, 5}, {-3.5f, 5}});
  fan(f, -2.25f, 0, guard, BRONZE_RAMP[0]);
  shapes::stroke_closed_polyline(guard, s, INK);
  const auto handle = rounded_outline(f, 7.5f, 2.8f, 2.6f, -11.5f, 0);
  fan(f, -11.5f, 0, handle, rgb(138, 90, 48));
  shapes::stroke_closed_polyline(handle, 1.3f * s, INK);
  for (const float a : {-15.0f, -11.0f, -7.0f}) line(f, {a, -2.6f}, {a + 1.2f, 2.6f}, s, rgb(74, 47, 28));
}

void draw_item_arrow_shafts(float x, float y, float scale) {
  const ArtPlacement f = ArtPlacement::at(x, y, -0.7f, scale);
  const float s = scale;
  for (const float b : {-4.5f, 0.0f, 4.5f}) {
    const Point p = f.map(-18, b), q = f.map(18, b);
    // Shafts lie 4.5 apart and their ink is 4.8 wide, so neighbouring outlines overlap and leave
    // no gap.
    draw_capped_line(p.x, p.y, q.x, q.y, 4.8f * s, INK);
    draw_capped_line(p.x, p.y, q.x, q.y, 2.6f * s, rgb(168, 116, 60));
    // The gleam sits up and left on screen, not along the turned frame.
    const float off = -0.5f * s;
    draw_capped_line(0.9f * p.x + 0.1f * q.x + off, 0.9f * p.y + 0.1f * q.y + off, 0.2f * p.x + 0.8f * q.x + off,
                     0.2f * p.y + 0.8f * q.y + off, 1.04f * s, rgb(212, 160, 102));
  }
  const auto band = mapped(f, {Point{-3, -7.5f}, {3, -7.5f}, {3, 7.5f}, {-3, 7.5f}});
  shapes::fill_polygon_fan(x, y, band, rgb(122, 90, 58));
  shapes::stroke_closed_polyline(band, s, INK);
}

}  // namespace dm::client
