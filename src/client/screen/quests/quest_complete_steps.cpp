/*
 * Passes the panel table's press and draw calls on to the window's own functions, unpacking the
 * session, the pointer and the laid-out block for them.
 */
#include "client/screen/quests/quest_complete_steps.hpp"

#include "client/screen/quests/draw_quest_complete.hpp"
#include "client/screen/quests/quest_complete_press.hpp"

namespace dm::client {

ClickOutcome QuestCompleteSteps::press(const PanelPressAt& at, const QuestCompleteLayout& window) {
  return click_quest_complete(at.state, window, at.p.x, at.p.y);
}

void QuestCompleteSteps::draw(const PanelDrawing& d, const QuestCompleteLayout& window) {
  draw_quest_complete_window(d.state, window, d.seen);
}

}  // namespace dm::client
