#pragma once
// The map panel around the world map, the conversations panel, and the
// grave window, drawn from the layout's blocks and the session.
#include <span>
#include <string>

#include "client/screen/frame/screen_layout.hpp"
#include "client/session/session_state.hpp"
#include "game/monsters.hpp"
#include "client/widgets/panel_frame.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The mirror's creature kinds in its own order, as the map's creature
// pictures read them; empty without a mirror. Valid until the next call.
std::span<const game::MonsterDef> map_creature_definitions(const SessionState& state);

void draw_map_panel(const SessionState& state, const MapLayout& map, shapes::Point pointer);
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
