#pragma once
// The wardrobe gallery's fight panel: farm creatures and tortoises in all
// facings, fighters with damage numbers and health bars, falling figures,
// a ring of archers and mages, strikes and hits along one row, and the
// screen marks of a fight drawn round the panel.
#include <vector>

#include "client/art/effects/impacts.hpp"
#include "client/art/effects/missiles.hpp"
#include "client/art/world/scene.hpp"
#include "game/figures.hpp"
#include "game/state/sketch.hpp"

namespace dm::client {

// The panel's map: 14 x 10 tiles of grass.
game::Sketch fight_sketch();

std::vector<game::Roamer> fight_people();
std::vector<game::SceneCreature> fight_creatures(float t);
std::vector<Missile> fight_strikes();
std::vector<Impact> fight_hits();
std::vector<HitNumber> fight_hit_numbers();
std::vector<HealthBar> fight_health_bars();

// The panel below the wardrobe's, for yard tiles of `tile` pixels.
void draw_fight_panel(float t, float tile);

}  // namespace dm::client
