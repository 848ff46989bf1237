#pragma once
// The amount picker's block of the screen layout; a market order's price
// prompt adds a box of cost lines.
#include <cstdint>
#include <optional>

#include "client/widgets/panel_frame.hpp"
#include "shapes/list.hpp"

namespace dm::client {

struct PricePromptBox {
  shapes::Rect cost_box;
  std::uint64_t cost_lines = 0;
};

struct AmountPickerLayout {
  std::optional<PricePromptBox> price;  // none for the plain amount prompt
  PanelFrame frame;
  shapes::Rect picture;
  shapes::Rect number_field;
  shapes::Rect confirm;
};

}  // namespace dm::client
