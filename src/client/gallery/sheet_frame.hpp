#pragma once
// What the wardrobe, fauna and bodies galleries share beside every frame's
// helpers (`screen.hpp`): the compass they turn people and creatures by,
// titles and dressing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "base/angles.hpp"
#include "client/art/world/scene.hpp"
#include "game/content/defs.hpp"
#include "game/monsters.hpp"
#include "game/state/inventory.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The eight directions from north, clockwise: a person's name, a worker's
// step off its target, and the angle a person looking that way is drawn at.
struct CompassRow {
  std::string_view text;
  int dx = 0;
  int dy = 0;
  float facing = 0.0f;
};
inline constexpr std::array<CompassRow, 8> COMPASS{{
    {"N", 0, -1, 3.0f * base::PI / 2.0f},
    {"NE", 1, -1, 7.0f * base::PI / 4.0f},
    {"E", 1, 0, 0.0f},
    {"SE", 1, 1, base::PI / 4.0f},
    {"S", 0, 1, base::PI / 2.0f},
    {"SW", -1, 1, 3.0f * base::PI / 4.0f},
    {"W", -1, 0, base::PI},
    {"NW", -1, -1, 5.0f * base::PI / 4.0f},
}};

// A creature's angle for direction i: atan2 of the step, so north is -pi/2.
float creature_facing(std::size_t direction);

// A left-aligned bold title in the galleries' text colour.
void draw_sheet_title(std::string_view text, float x, float baseline, float width, std::uint16_t size);

// The compiled-in item of that key; an unknown key stops the program.
const game::ItemDef& sheet_item(std::string_view key);
const game::MonsterDef& sheet_monster(std::string_view key);

// The items worn in list order, each into its own slot while that is free;
// a shield never joins a two-handed weapon nor the other way round.
game::Equipment dressed(std::initializer_list<std::string_view> keys);

}  // namespace dm::client
