#pragma once
// The catch and its cooked forms, centred on (x, y) in design units of
// `scale` pixels.
#include <cstdint>

#include "client/art/items/item_art.hpp"

namespace dm::client {

// A whole fish of the payload's size, colours and marks.
void draw_item_fish(float x, float y, float scale, const FishArt& fish);
// sub_kind 0 raw, 1 cooked: only the highlights differ.
void draw_item_shrimp(float x, float y, float scale, Palette ramp, std::uint8_t sub_kind);
void draw_item_cooked_salmon(float x, float y, float scale);

}  // namespace dm::client
