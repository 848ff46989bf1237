#pragma once
// The quest-complete window's steps over its block, as the panel table
// names them.
#include "client/screen/quests/quest_complete.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

namespace quest_complete_step {
ClickOutcome press(const PanelPressAt& at, const QuestCompleteLayout& window);
void draw(const PanelDrawing& d, const QuestCompleteLayout& window);
}  // namespace quest_complete_step

struct QuestCompleteSteps {
  using Block = QuestCompleteLayout;
  static constexpr auto lay_out = lay_out_quest_complete;
  static constexpr auto press = quest_complete_step::press;
  static constexpr auto draw = quest_complete_step::draw;
};

}  // namespace dm::client
