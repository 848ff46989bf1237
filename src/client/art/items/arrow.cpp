/*
 * Draws an arrow from shaft to fletching to head, each over the last, with positions measured from
 * the length l. For l = 12 the shaft runs from -12 to 8 and the tip lies at 17, so the head covers
 * the shaft's end.
 */
#include "client/art/items/arrow.hpp"

#include "client/art/picture_parts.hpp"

namespace dm::client {

using namespace parts;
using shapes::Point;

void draw_arrow(const ArtPlacement& pose, float w, Palette head, float length) {
  const float l = length;
  const Point a = pose.map(-l, 0), b = pose.map(l - 4, 0);
  draw_capped_line(a.x, a.y, b.x, b.y, 4 * w, INK);
  draw_capped_line(a.x, a.y, b.x, b.y, 1.8f * w, rgb(168, 116, 60));
  // The highlight sits up and left on screen whichever way the arrow points.
  const float off = -0.5f * w;
  // The highlight runs from a tenth to eight tenths of the shaft; the offset is added after
  // mapping, in pixels.
  const Point h0{0.9f * a.x + 0.1f * b.x + off, 0.9f * a.y + 0.1f * b.y + off};
  const Point h1{0.2f * a.x + 0.8f * b.x + off, 0.2f * a.y + 0.8f * b.y + off};
  draw_capped_line(h0.x, h0.y, h1.x, h1.y, 0.72f * w, rgb(212, 160, 102));

  const auto light = mapped(pose, {{1 - l, 0}, {-2 - l, -3.6f}, {6 - l, -3.4f}, {8 - l, 0}});
  fan(pose, 3 - l, -1.5f, light, rgb(247, 244, 236));
  shapes::stroke_closed_polyline(light, 0.9f * w, INK);
  const auto shaded = mapped(pose, {{1 - l, 0}, {-2 - l, 3.6f}, {6 - l, 3.4f}, {8 - l, 0}});
  fan(pose, 3 - l, 1.5f, shaded, rgb(217, 210, 194));
  shapes::stroke_closed_polyline(shaded, 0.9f * w, INK);

  const auto point = mapped(pose, {{l + 5, 0}, {l - 5, -4.5f}, {l - 3.5f, 0}, {l - 5, 4.5f}});
  fan(pose, l - 2, 0, point, slot(head, 1));
  // The first three points are the tip, the -y barb and the notch, which is half the head.
  fan(pose, l - 1, -1.5f, std::span(point).first(3), slot(head, 2));
  shapes::stroke_closed_polyline(point, 1.1f * w, INK);
}

}  // namespace dm::client
