#pragma once
// The market's colours. Buying, wanted orders and coins received are green;
// selling, orders for sale, fees and coins paid are salmon.
#include "client/widgets/palette.hpp"

namespace dm::client::market_colours {

inline constexpr shapes::Colour BRIGHT = palette::LIGHT_TEXT;  // (235, 231, 220)
inline constexpr shapes::Colour DIM = palette::PALE_TEXT;      // (154, 160, 166)
inline constexpr shapes::Colour FAINT = palette::DIM_TEXT;     // (108, 114, 122)
inline constexpr shapes::Colour GOLD = palette::GOLD;
inline constexpr shapes::Colour RULE = palette::RULE;
inline constexpr shapes::Colour BUY = palette::bytes(143, 212, 122);
inline constexpr shapes::Colour SELL = palette::bytes(255, 154, 118);
inline constexpr shapes::Colour WELL = palette::PANEL_BODY;  // (18, 20, 24)
inline constexpr shapes::Colour TILE = palette::FIELD_RIM;   // (42, 46, 53)
inline constexpr shapes::Colour CHIP_RIM = palette::RIM_DARK;
inline constexpr shapes::Colour CHIP_BODY = palette::FACE;
inline constexpr shapes::Colour CHIP_HOVER = palette::FACE_HOVER;
inline constexpr shapes::Colour ROW_BAND{1.0f, 1.0f, 1.0f, 0.025f};
inline constexpr shapes::Colour DOT_RING = palette::bytes(23, 21, 15);

}  // namespace dm::client::market_colours
