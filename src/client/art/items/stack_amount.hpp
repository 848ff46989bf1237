#pragma once
// The amount of an item stack, written small in its cell's top left corner
// over the picture the caller has already drawn; its colour tells the order
// of magnitude at a glance.
#include <cstdint>

#include "shapes/list.hpp"

namespace dm::client {

// The label's colour for a `CompactAmount` tier: yellow below a million,
// white for millions, green from a billion.
shapes::Colour stack_amount_colour(std::uint8_t tier);

// Draws the label only, never the picture.
void draw_stack_amount(const shapes::Rect& cell, std::uint64_t amount);

}  // namespace dm::client
