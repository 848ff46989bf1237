/*
 * Places the five step buttons and names the part of the picker under a point; the tests run in
 * order and the first match wins.
 */
#include "client/panels/picker.hpp"

#include <array>

#include "client/widgets/button.hpp"

namespace dm::client {

shapes::Rect picker_step_button(const shapes::Rect& rect, int k) {
  // Takes off 16 at each side and four gaps of 5: a panel 232 wide leaves 180, so each button is
  // 36 wide.
  const float bw = (rect.w - 32 - 20) / 5;
  return {rect.x + 16 + static_cast<float>(k) * (bw + 5), rect.y + 120, bw, 26};
}

PickerHit hit_amount_picker(const PanelFrame& frame, const shapes::Rect& number_field, const shapes::Rect& confirm,
                            float x, float y) {
  using Kind = PickerHit::Kind;
  if (!over_panel(frame, x, y)) return {Kind::Outside};
  if (point_in_rect(frame.close, x, y)) return {Kind::Close};
  if (point_in_rect(frame.title_bar, x, y)) return {Kind::TitleBar};
  if (point_in_rect(confirm, x, y)) return {Kind::Confirm};
  if (point_in_rect(number_field, x, y)) return {Kind::NumberField};
  constexpr std::array<std::int8_t, 4> STEPS{-10, -1, 1, 10};
  for (int k = 0; k < 5; ++k) {
    if (!point_in_rect(picker_step_button(frame.rect, k), x, y)) continue;
    // The fifth button has no entry in STEPS, so it must return before the lookup.
    if (k == 4) return {Kind::Largest};
    return {Kind::Step, STEPS[static_cast<std::size_t>(k)]};
  }
  return {Kind::Inside};
}

}  // namespace dm::client
