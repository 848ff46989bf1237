#pragma once
// The market's colours. Buying, wanted orders and coins received are green;
// selling, orders for sale, fees and coins paid are salmon.
#include "client/widgets/palette.hpp"

namespace dm::client::market_colours {

inline constexpr shapes::Colour BUY = palette::bytes(143, 212, 122);
inline constexpr shapes::Colour ROW_BAND{1.0f, 1.0f, 1.0f, 0.025f};

}  // namespace dm::client::market_colours
