#pragma once
// An empty worn slot shows a faint picture of what belongs there.
#include <array>
#include <cstdint>
#include <string_view>

#include "shapes/list.hpp"

namespace dm::client {

// By slot, in the order of the equipment parts.
inline constexpr std::array<std::string_view, 8> PLACEHOLDER_ITEMS{
    "bronze_sword",     "bronze_kiteshield", "bronze_full_helm", "bronze_platebody",
    "bronze_platelegs", "bronze_gauntlets",  "bronze_boots",     "bronze_arrows"};

// The slot's placeholder picture under the panel's colour at alpha 0.8.
void draw_skill_icon_box(std::uint8_t slot, const shapes::Rect& rect, const shapes::Colour& background);

}  // namespace dm::client
