#pragma once
// The quest-complete window's steps over its block, as the panel table
// names them.
#include "client/screen/quests/quest_complete.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

struct QuestCompleteSteps {
  using Block = QuestCompleteLayout;
  static constexpr auto lay_out = lay_out_quest_complete;
  static ClickOutcome press(const PanelPressAt& at, const QuestCompleteLayout& window);
  static void draw(const PanelDrawing& d, const QuestCompleteLayout& window);
};

}  // namespace dm::client
