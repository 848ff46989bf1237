#pragma once
// The amount picker's hit test: close, title bar, confirm, the number field
// and the row of step buttons under it; and its drawing, which shows what
// the typed amount means without ever refusing it.
#include <cstdint>
#include <optional>
#include <string>

#include "client/session/session_state.hpp"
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

// The rectangles the layout gives the dialog; `cost_box` only for a price
// editor with room for its cost lines.
struct PickerPlaces {
  PanelFrame frame;
  shapes::Rect picture;
  shapes::Rect number_field;
  shapes::Rect confirm;
  std::optional<shapes::Rect> cost_box;
};

// The title's line at `size`: from 16 in to the frame's title limit, 28
// below the top.
[[nodiscard]] shapes::Rect picker_title_line(const PanelFrame& frame, std::uint16_t size);

// The line under the field: the example while the text reads as no amount,
// else what the amount (at most the prompt's largest) comes to.
enum class PreviewTone : std::uint8_t { Plain = 0, HeldToLargest = 1, NoAmount = 2 };
struct AmountPreview {
  std::string text;
  PreviewTone tone = PreviewTone::Plain;
  friend bool operator==(const AmountPreview&, const AmountPreview&) = default;
};
[[nodiscard]] AmountPreview amount_preview(const AmountPrompt& prompt);

// "Withdraw", "Offer", "Remove", "Deposit", "Set price" or "Take".
[[nodiscard]] std::string_view amount_prompt_verb(AmountPromptKind kind);

// Draws the open prompt; nothing without one.
void draw_amount_picker(const PickerPlaces& places, const SessionState& state, float pointer_x, float pointer_y);

}  // namespace dm::client
