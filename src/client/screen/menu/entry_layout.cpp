/*
 * Converts an option's label into owned menu pieces and measures where they land in a row.
 */
#include "client/screen/menu/entry_layout.hpp"

#include <cmath>
#include <string>

#include "client/art/text.hpp"


namespace dm::client {

std::vector<MenuPiece> menu_row_pieces(const OptionLabel& label, float reach) {
  std::vector<MenuPiece> pieces;
  for (const TextPiece& piece : menu_entry_pieces(label)) {
    // An infinite reach skips the cut and keeps the whole text.
    const std::string_view text = std::isinf(reach) ? piece.text : text_that_can_show(piece.text, reach, LABEL_SIZE);
    // The text is copied because a TextPiece only borrows from the label, while the returned
    // pieces may outlive it.
    pieces.push_back({std::string(text), piece.colour});
  }
  return pieces;
}

std::vector<shapes::Rect> lay_out_menu_entry(const OptionLabel& label, bool bold, float left, float right,
                                            float baseline) {
  return menu_entry_boxes(menu_row_pieces(label), bold, left, right, baseline);
}

}  // namespace dm::client
