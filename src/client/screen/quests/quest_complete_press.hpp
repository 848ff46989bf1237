#pragma once
// What a left press does on the quest-complete window: only its close
// buttons do anything.
#include <cstdint>

#include "client/screen/quests/quest_complete.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

enum class QuestCompleteHit : std::uint8_t { Close = 0, TitleBar = 1, Inside = 2, Outside = 3 };
QuestCompleteHit hit_quest_complete(const QuestCompleteLayout& layout, float x, float y);
ClickOutcome click_quest_complete(SessionState& state, const QuestCompleteLayout& block, float x, float y);

}  // namespace dm::client
