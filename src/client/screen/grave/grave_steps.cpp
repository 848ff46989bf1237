/*
 * Connects the panel passes to the grave's own functions by unpacking the session, point and
 * layout from each pass's argument.
 */
#include "client/screen/grave/grave_steps.hpp"

#include <optional>
#include <variant>

#include "client/screen/grave/draw_grave.hpp"
#include "client/screen/grave/grave_press.hpp"

namespace dm::client {

ClickOutcome GraveSteps::press(const PanelPressAt& at, const GraveLayout& grave) {
  return click_grave(at.state, grave, at.p.x, at.p.y);
}

void GraveSteps::draw(const PanelDrawing& d, const GraveLayout& grave) {
  std::optional<std::uint64_t> menu_pile;
  // The first Take option in the open menu names the pile to light. Without one, only hovering
  // lights a cell.
  for (const MenuOption& option : d.drag.menu) {
    if (const auto* take = std::get_if<menu_option::Take>(&option)) {
      menu_pile = take->index;
      break;
    }
  }
  draw_grave_window(d.state, grave, d.seen, menu_pile);
}

bool GraveSteps::tooltip(const PanelTooltip& t, const GraveLayout& grave) {
  // True means the pointer is over the window, even where no tooltip lines were drawn.
  if (hit_grave(grave, t.p.x, t.p.y).tag == GraveHit::Tag::Outside) return false;
  grave_tooltip(grave, t.state, t.p.x, t.p.y);
  return true;
}

}  // namespace dm::client
