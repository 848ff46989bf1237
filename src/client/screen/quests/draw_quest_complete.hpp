#pragma once
// The quest-complete window, drawn from its block of the layout and the
// session's quest book.
#include <string>

#include "client/screen/quests/quest_complete.hpp"
#include "client/session/session_state.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// A quest reward's line: "{} {} XP" for experience, the count and name of
// an item.
std::string reward_xp_text(const CheckedReward& reward);
void draw_quest_complete_window(const SessionState& state, const QuestCompleteLayout& block, shapes::Point pointer);

}  // namespace dm::client
