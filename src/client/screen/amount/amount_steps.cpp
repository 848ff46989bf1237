/*
 * Connects the amount picker to the panel passes: it computes the block of rectangles, then
 * presses and drawing work from that block, so what is drawn and what is hit agree. There is no
 * block while the prompt is not live, and keys follow the same test. Edits and hit rules are left
 * to amount_prompt.cpp and picker.cpp.
 */
#include "client/screen/amount/amount_steps.hpp"

#include <algorithm>
#include <cstdint>

#include "client/screen/amount/amount_prompt.hpp"
#include "client/screen/amount/picker.hpp"
#include "client/session/closers.hpp"
#include "client/session/market/price.hpp"
#include "client/session/motion/pending_current_bank_view.hpp"

namespace dm::client {

std::optional<AmountPickerLayout> AmountPickerSteps::lay_out(const PanelSpace& s, const SessionState& state) {
  if (!amount_prompt_live(state)) return std::nullopt;
  const shapes::Rect& v = s.world;
  AmountPickerLayout block;
  if (state.amount_prompt.kind == AmountPromptKind::OrderPrice) {
    // One cost line is reserved even without a breakdown, which makes the panel at least 282 high.
    std::uint64_t c = 1;
    if (std::optional<CostBreakdown> lines = order_cost_lines(state, current_bank_view(state)); lines)
      c = std::max<std::uint64_t>(lines->lines.size(), 1);
    const float cf = static_cast<float>(c);
    const float w = 418;
    const float h = 20 * cf + 262;
    // 209 is half the width, but 161 is half the height for three cost lines only (20 * 3 + 262 =
    // 322); more lines extend the panel downwards from the same proposed top.
    const shapes::Point p = place_panel(s, PanelKind::AmountPicker, w, h, {v.x + v.w / 2 - 209, v.y + v.h / 2 - 161});
    block.price = PricePromptBox{{p.x + 16, p.y + 156, 386, 20 * cf + 48}, c};
    block.frame = frame_at(s, p, w, h, 42);
    block.picture = {p.x + 16, p.y + 46, 44, 44};
    block.number_field = {p.x + 72, p.y + 48, 330, 40};
    // Starts 10 below the cost box. With three lines the box spans 156 to 264 and the button 274
    // to 306, leaving 16 to the bottom edge at 322.
    block.confirm = {p.x + 16, p.y + 166 + 20 * cf + 48, 386, 32};
  } else {
    const float w = 300;
    const float h = 206;
    // The plain prompt has a fixed size, so both offsets are exact halves.
    const shapes::Point p = place_panel(s, PanelKind::AmountPicker, w, h, {v.x + v.w / 2 - 150, v.y + v.h / 2 - 103});
    block.frame = frame_at(s, p, w, h, 42);
    block.picture = {p.x + 16, p.y + 46, 44, 44};
    block.number_field = {p.x + 72, p.y + 48, 212, 40};
    block.confirm = {p.x + 16, p.y + 158, 268, 32};
  }
  return block;
}

ClickOutcome AmountPickerSteps::press(const PanelPressAt& at, const AmountPickerLayout& picker) {
  const PickerHit hit = hit_amount_picker(picker.frame, picker.number_field, picker.confirm, at.p.x, at.p.y);
  if (hit.kind == PickerHit::Kind::TitleBar)
    return click_outcome::StartTitleDrag{PanelKind::AmountPicker, picker.frame};
  // The caret needs the field's rectangle and the pointer's x, which a PickerHit does not carry,
  // so this hit bypasses the general handler.
  if (hit.kind == PickerHit::Kind::NumberField) place_amount_caret(at.state, picker.number_field, at.p.x);
  else handle_amount_picker_input(at.state, hit);
  return click_outcome::Done{};
}

void AmountPickerSteps::draw(const PanelDrawing& d, const AmountPickerLayout& picker) {
  const PickerPlaces places{picker.frame, picker.picture, picker.number_field, picker.confirm,
                            picker.price ? std::optional(picker.price->cost_box) : std::nullopt};
  draw_amount_picker(places, d.state, d.seen.x, d.seen.y);
}

// The prompt has the keyboard only while the panel it serves is open.
bool AmountPickerSteps::takes_keys(const SessionState& state) { return amount_prompt_live(state); }

void AmountPickerSteps::typed_keys(const PanelKeys& k) { type_into_amount_prompt(k.state, k.keys); }

}  // namespace dm::client
