#include "client/screen/menu/entry_layout.hpp"

#include <string>

#include "client/screen/menu/draw_menu.hpp"

namespace dm::client {

std::vector<shapes::Rect> lay_out_menu_entry(const OptionLabel& label, bool bold, float left, float right,
                                            float baseline) {
  std::vector<MenuPiece> pieces;
  for (const TextPiece& piece : menu_entry_pieces(label))
    pieces.push_back({std::string(piece.text), static_cast<std::uint8_t>(piece.colour)});
  return menu_entry_boxes(pieces, bold, left, right, baseline);
}

}  // namespace dm::client
