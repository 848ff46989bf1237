#include "client/screen/menu/entry_layout.hpp"

#include <string>


namespace dm::client {

std::vector<MenuPiece> menu_row_pieces(const OptionLabel& label) {
  std::vector<MenuPiece> pieces;
  for (const TextPiece& piece : menu_entry_pieces(label)) pieces.push_back({std::string(piece.text), piece.colour});
  return pieces;
}

std::vector<shapes::Rect> lay_out_menu_entry(const OptionLabel& label, bool bold, float left, float right,
                                            float baseline) {
  return menu_entry_boxes(menu_row_pieces(label), bold, left, right, baseline);
}

}  // namespace dm::client
