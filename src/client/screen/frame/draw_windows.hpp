#pragma once
// The conversations panel, the grave window and the quest-complete window,
// drawn from their blocks of the layout and the session.
#include <string>

#include "client/screen/frame/screen_layout.hpp"
#include "client/session/session_state.hpp"
#include "shapes/list.hpp"

namespace dm::client {

void draw_conversations_panel(const SessionState& state, const ConversationsLayout& block, shapes::Point pointer);

// The grave's time left as minutes and two-digit seconds; 0:00 without a
// known expiry.
std::string grave_time_text(const SessionState& state);
void draw_grave_window(const SessionState& state, const GraveLayout& grave, shapes::Point pointer);

// A quest reward's line: "{} {} XP" for experience, the count and name of
// an item.
std::string reward_xp_text(const CheckedReward& reward);
void draw_quest_complete_window(const SessionState& state, const QuestCompleteLayout& block, shapes::Point pointer);

}  // namespace dm::client
