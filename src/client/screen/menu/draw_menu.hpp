#pragma once
// The right-click menu: a titled box of option rows, the row under the
// pointer highlighted, each row's text in pieces coloured by what they name.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/widgets/colour_class.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// One text piece of a menu row; a piece of ListEnd ends the row.
struct MenuPiece {
  std::string text;
  ColourClass colour_class = ColourClass::Plain;
};

shapes::Colour menu_piece_colour(ColourClass colour_class);

// One box a piece, each starting where the previous piece's laid-out text
// ended (shortened with "…" at the right end). Draws nothing.
std::vector<shapes::Rect> menu_entry_boxes(std::span<const MenuPiece> pieces, bool bold, float left, float right,
                                           float baseline);

// The menu's rows: 22 tall, the first 24 below the box's top, 4 in from
// either side; the box is 30 taller than its rows.
shapes::Rect menu_row_box(const shapes::Rect& box, std::size_t row);
float menu_box_height(std::size_t rows);

// The row under the pointer, if any: only between the box's inner 4-unit
// margins, the upper row on a shared border.
std::optional<std::size_t> hovered_menu_row(const shapes::Rect& box, std::size_t rows, float x, float y);

// Each row is the pieces of one entry's label.
void draw_context_menu(const shapes::Rect& box, std::span<const std::vector<MenuPiece>> rows, float pointer_x,
                       float pointer_y);

// Equal when the bytes match after lower-casing A to Z; texts of different
// lengths are never equal.
bool eq_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace dm::client
