#pragma once
// The last layers of the world view: health bars over heads, and damage
// numbers on splats that pop in and fade out.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "client/art/world/scene.hpp"

namespace dm::client {

// How far above its point a bar sits, in units: by the creature's kind, or
// 0.7 of a tile and 9 units for a person or an unknown key.
float health_bar_rise(std::optional<std::string_view> creature, float tile_size);
// Tiles above the point where a damage number sits.
float hit_number_lift(std::optional<std::string_view> creature);
// The text size nearest 14 s, the smaller on a tie.
std::uint16_t hit_number_size(float s);
// 1 until the last fifth of the life, then down to 0 at age 1.
float hit_number_alpha(float age);

void draw_health_bars(std::span<const HealthBar> bars, const SceneView& view);
// Numbers whose age lies outside 0..1 are not drawn.
void draw_hit_numbers(std::span<const HitNumber> numbers, const SceneView& view);

}  // namespace dm::client
