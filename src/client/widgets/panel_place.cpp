/*
 * Clamps a panel's box twice over: a default position is first held inside the world view, and
 * each position, dragged or default, then goes through the screen clamp.
 */
#include "client/widgets/panel_place.hpp"

#include <cmath>

namespace dm::client {
namespace {

// IEEE minNum and maxNum: a NaN operand is ignored.
float place_min(float a, float b) { return std::fmin(a, b); }
float place_max(float a, float b) { return std::fmax(a, b); }

}  // namespace

shapes::Point keep_on_screen(const PanelSpace& s, shapes::Point p, float w, float h) {
  // The near edge is applied last, so a box larger than the screen keeps its left and top edges
  // visible. On a screen 800 wide from 0, a 300 wide box asked for at 700 lands at 500.
  return {place_max(s.screen.x, place_min(p.x, s.screen.x + s.screen.w - w)),
          place_max(s.screen.y, place_min(p.y, s.screen.y + s.screen.h - h))};
}

shapes::Point place_panel(const PanelSpace& s, PanelKind kind, float w, float h, shapes::Point fallback) {
  shapes::Point p;
  if (const std::optional<shapes::Point>& dragged = s.places.positions[static_cast<std::size_t>(kind)]) {
    p = *dragged;
  } else {
    // Only the default is held to the world view; a dragged panel may stand over the other
    // regions.
    const shapes::Rect& v = s.world;
    p = {place_max(v.x, place_min(fallback.x, v.x + v.w - w)), place_max(v.y, place_min(fallback.y, v.y + v.h - h))};
  }
  return keep_on_screen(s, p, w, h);
}

PanelFrame frame_at(const PanelSpace& s, shapes::Point p, float w, float h, float title_height) {
  return panel_frame_at(s.screen, {p.x, p.y, w, h}, title_height);
}

shapes::Point centred(const shapes::Rect& v, float half_w, float half_h) {
  return {v.x + v.w / 2 - half_w, v.y + v.h / 2 - half_h};
}

}  // namespace dm::client
