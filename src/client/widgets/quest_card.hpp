#pragma once
// What the quest pages share: the quest-complete card's art, the round
// quest-points badge and the one-line text of a reward.
#include <array>
#include <cstdint>
#include <string>

#include "client/session/quest_records.hpp"
#include "client/session/quest_text.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// A sheet of parchment with a rolled lower edge, three lines of writing and
// a wax seal, in a square of the size about the centre.
void draw_quest_complete(float cx, float cy, float size);

// The badge's three discs (ink, deep gold, gold) and its ten-point star.
struct QuestBadgeShape {
  std::array<float, 3> radii{};
  std::array<shapes::Point, 10> star{};
};
QuestBadgeShape quest_points_badge_shape(float cx, float cy, float size);
void draw_quest_points_badge(float cx, float cy, float size);


}  // namespace dm::client
