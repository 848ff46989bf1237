#pragma once
// The colours the game screen's map window and commission sheet share.
#include "client/art/pictures.hpp"
#include "client/widgets/palette.hpp"

namespace dm::client::screen_colours {

inline constexpr shapes::Colour PARCHMENT = rgb(244, 230, 196);
inline constexpr shapes::Colour SHEET_INK = rgb(58, 42, 28);

}  // namespace dm::client::screen_colours
