#pragma once
// The wardrobe gallery's foothills panel: the three foothills creatures
// standing, walking, fighting and fading, and a person in steel struck by
// the cairn, right of the yard and the fight.
#include <optional>
#include <vector>

#include "game/figures.hpp"
#include "game/state/sketch.hpp"

namespace dm::client {

// The panel's map: 10 x 13 tiles of grass.
game::Sketch heights_sketch();

// The panel's tile size on a logical screen beside yard tiles of
// `yard_tile` pixels; none below 21 pixels.
std::optional<float> heights_tile(float yard_tile, float width, float height);

game::Roamer heights_person();
std::vector<game::SceneCreature> heights_creatures(float t);

void draw_heights_panel(float t, float yard_tile, float width, float height);

}  // namespace dm::client
