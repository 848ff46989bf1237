#pragma once
// Where the pieces of a menu row go, measured and not drawn.
#include <limits>
#include <vector>

#include "client/screen/menu/draw_menu.hpp"
#include "client/screen/menu/option_label.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The pieces a menu row of the label is drawn from, each cut past what a
// line of `reach` units shows of it.
[[nodiscard]] std::vector<MenuPiece> menu_row_pieces(const OptionLabel& label,
                                                     float reach = std::numeric_limits<float>::infinity());

// The box of each piece at size 14, from `left` to `right` on the baseline,
// each piece starting where the previous one's laid-out text ended.
[[nodiscard]] std::vector<shapes::Rect> lay_out_menu_entry(const OptionLabel& label, bool bold, float left, float right,
                                                           float baseline);

}  // namespace dm::client
