/*
 * Compile-time colours, each built from three channel bytes by the palette's helper and declared
 * inline so that several source files can include them.
 */
#pragma once
// The colours the quest list and the quest sheet share.
#include "client/widgets/palette.hpp"
#include "shapes/list.hpp"

namespace dm::client::quest_colours {

// Separate from palette::GOLD, which the quest list itself draws with; changing one leaves the
// other as it was.
inline constexpr shapes::Colour GOLD = palette::bytes(242, 201, 76);
inline constexpr shapes::Colour GREY = palette::bytes(154, 160, 166);
inline constexpr shapes::Colour BRIGHT = palette::bytes(235, 231, 220);
inline constexpr shapes::Colour DIM = palette::bytes(108, 114, 122);
inline constexpr shapes::Colour GREEN = palette::bytes(90, 160, 74);
inline constexpr shapes::Colour ALERT = palette::bytes(255, 140, 102);
inline constexpr shapes::Colour BUTTON_FACE = palette::bytes(42, 47, 55);
inline constexpr shapes::Colour BUTTON_HOVER = palette::bytes(54, 60, 70);
inline constexpr shapes::Colour CHECK_INK = palette::bytes(27, 30, 35);

}  // namespace dm::client::quest_colours
