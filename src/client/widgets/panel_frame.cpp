/*
 * Lays out a panel's close button and title bar from its box and tells which of them a point is
 * on. The button and bar tests ignore the panel's area, so over_panel has to be asked as well, as
 * grabs_title_bar does.
 */
#include "client/widgets/panel_frame.hpp"

#include <cmath>

#include "client/widgets/button.hpp"

namespace dm::client {

PanelFrame panel_frame_at(const shapes::Rect& area, const shapes::Rect& box, float title_height) {
  PanelFrame f;
  f.area = area;
  f.rect = box;
  // A box 300 wide at x 0 has its button from 262 to 288 and its title bar from 0 to 258.
  f.close = {box.x + box.w - 38, box.y + 10, 26, 26};
  // fmax: a NaN width leaves the bar empty rather than NaN.
  f.title_bar = {box.x, box.y, std::fmax(f.close.x - 4 - box.x, 0.0f), title_height};
  return f;
}

bool over_panel(const PanelFrame& frame, float x, float y) {
  return point_in_rect(frame.area, x, y) && point_in_rect(frame.rect, x, y);
}

bool on_close_button(const PanelFrame& frame, float x, float y) { return point_in_rect(frame.close, x, y); }

bool on_title_bar(const PanelFrame& frame, float x, float y) { return point_in_rect(frame.title_bar, x, y); }

bool grabs_title_bar(const PanelFrame& frame, float x, float y) {
  return over_panel(frame, x, y) && on_title_bar(frame, x, y) && !on_close_button(frame, x, y);
}

}  // namespace dm::client
