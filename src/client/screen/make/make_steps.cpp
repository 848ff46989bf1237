/*
 * Hands the panel's passes to the make dialog's press, drawing and tooltip code, and moves the
 * recipe list's scroll itself. The wheel and scroll_make_list_by share one limit taken from the
 * laid-out block. They write to the dialog, not to the block, so the cards move once the dialog is
 * laid out again.
 */
#include "client/screen/make/make_steps.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "client/screen/make/cards.hpp"
#include "client/screen/make/draw_make.hpp"
#include "client/screen/make/make_press.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/wheel.hpp"

namespace dm::client {
namespace {

// One short card and its gap, 64 + 8, so a notch moves the list by one row.
constexpr float MAKE_STEP = 72;

float scroll_limit(const MakeLayout& block) {
  return make_list_scroll_limit(block.list_mode == MakeListMode::Rows, block.card_count, block.columns,
                                block.frame.rect.h);
}

void scroll_make_list(MakeDialog& dialog, const MakeLayout& block, const WheelFrame& f) {
  const shapes::Rect& p = block.frame.rect;
  const float limit = scroll_limit(block);
  // Runs even when the wheel is still, since the limit may have shrunk. NaN needs its own case
  // because std::min would hand it back.
  dialog.scroll = std::isnan(dialog.scroll) ? limit : std::min(dialog.scroll, limit);
  // The same visible band that hit_make_dialog accepts for cards.
  const shapes::Rect cards{p.x + 1, p.y + 86, p.w - 2, std::max(0.0f, make_list_viewport(block))};
  if (f.turned && point_in_rect(cards, f.x, f.y) && point_in_rect(p, f.x, f.y) && !f.covered) {
    scroll_down_list(f, dialog.wheel_remainder, dialog.scroll, limit, MAKE_STEP);
  }
}

}  // namespace

bool scroll_make_list_by(MakeDialog& dialog, const MakeLayout& block, float notches) {
  const float limit = scroll_limit(block);
  if (limit <= 0.0f) return false;
  // With a limit of 138, one notch from 100 stops at 138 and two back stop at 0. The test above
  // also keeps the clamp's bounds in order.
  dialog.scroll = std::clamp(dialog.scroll + notches * MAKE_STEP, 0.0f, limit);
  return true;
}

ClickOutcome MakeDialogSteps::press(const PanelPressAt& at, const MakeLayout& dialog) {
  return click_make_dialog(at.state, dialog, at.p.x, at.p.y);
}

void MakeDialogSteps::draw(const PanelDrawing& d, const MakeLayout& dialog) {
  draw_make_dialog(dialog, d.state, d.pointer);
}

bool MakeDialogSteps::tooltip(const PanelTooltip& t, const MakeLayout& dialog) {
  // Over the panel the answer is true even when there is no inventory view and so nothing to show.
  if (!over_panel(dialog.frame, t.p.x, t.p.y)) return false;
  const SessionState& state = t.state;
  std::optional<InventoryView> made;
  if (const InventoryView* view = current_view(state, made))
    make_tooltip(dialog, state.make_dialog ? &*state.make_dialog : nullptr, state.make_quantity_choice,
                 skill_experience(state.world->header), *view, t.p.x, t.p.y);
  return true;
}

void MakeDialogSteps::wheel(const PanelWheel& w, const MakeLayout& dialog) {
  if (w.state.make_dialog) scroll_make_list(*w.state.make_dialog, dialog, w.f);
}

}  // namespace dm::client
