#pragma once
// The amount picker's hit test: close, title bar, confirm, the number field
// and the row of step buttons under it.
#include <cstdint>

#include "client/widgets/panel_frame.hpp"
#include "shapes/list.hpp"

namespace dm::client {

struct PickerHit {
  enum class Kind : std::uint8_t {
    Close = 0,
    TitleBar = 1,
    NumberField = 2,
    Step = 3,     // with its step: -10, -1, +1 or +10
    Largest = 4,  // the largest allowed amount
    Confirm = 5,
    Inside = 6,
    Outside = 7,
  };
  Kind kind = Kind::Outside;
  std::int8_t step = 0;
  friend bool operator==(const PickerHit&, const PickerHit&) = default;
};

// Button k of the five under the number field.
shapes::Rect picker_step_button(const shapes::Rect& rect, int k);

PickerHit hit_amount_picker(const PanelFrame& frame, const shapes::Rect& number_field, const shapes::Rect& confirm,
                            float x, float y);

}  // namespace dm::client
