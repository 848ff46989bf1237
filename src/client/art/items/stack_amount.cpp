/*
 * Writes a compact amount twice, first as a black shadow and then in the colour of its tier, so it
 * stays readable over the picture below.
 */
#include "client/art/items/stack_amount.hpp"

#include "client/text/amount.hpp"
#include "client/art/pictures.hpp"
#include "client/art/text.hpp"

namespace dm::client {

// From the bytes: 0.894 of a channel would truncate to 227, not 228.
shapes::Colour stack_amount_colour(std::uint8_t tier) {
  switch (tier) {
    case 0:
    case 1:
      return rgb(255, 228, 77);
    case 2:
      return rgb(255, 255, 255);
    default:
      return rgb(124, 242, 162);
  }
}

void draw_stack_amount(const shapes::Rect& cell, std::uint64_t amount) {
  constexpr std::uint16_t size = 12;
  const CompactAmount compact = format_compact_amount(amount);
  // The width loses 10, so the margin of 5 on the left is matched on the right.
  const shapes::Rect box = measure_text_line(cell.x + 5, cell.y + 16, cell.w - 10, size, true);
  // One unit right and down; drawn first, so the coloured text covers all but its edge.
  const shapes::Rect shadow{box.x + 1, box.y + 1, box.w, box.h};
  draw_text_in_box(shadow, compact.text, TextStyle{{0, 0, 0, 1}, size, true}, TextAlign::Left);
  draw_text_in_box(box, compact.text, TextStyle{stack_amount_colour(compact.tier), size, true}, TextAlign::Left);
}

}  // namespace dm::client
