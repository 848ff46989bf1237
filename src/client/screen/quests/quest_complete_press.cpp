/*
 * Sorts a press by the part of the window it lands on and acts on it. Closing clears the announced
 * quest in the session, and without one the layout yields no window.
 */
#include "client/screen/quests/quest_complete_press.hpp"

#include "client/widgets/button.hpp"

namespace dm::client {

QuestCompleteHit hit_quest_complete(const QuestCompleteLayout& layout, float x, float y) {
  if (!over_panel(layout.frame, x, y)) return QuestCompleteHit::Outside;
  // Tested before the title bar, so a point on both closes the window.
  if (on_close_button(layout.frame, x, y) || point_in_rect(layout.close_button, x, y)) return QuestCompleteHit::Close;
  if (on_title_bar(layout.frame, x, y)) return QuestCompleteHit::TitleBar;
  return QuestCompleteHit::Inside;
}

ClickOutcome click_quest_complete(SessionState& state, const QuestCompleteLayout& block, float x, float y) {
  switch (hit_quest_complete(block, x, y)) {
    case QuestCompleteHit::Outside:
      return click_outcome::NotConsumed{};
    case QuestCompleteHit::Close:
      state.quest_banner.reset();
      return click_outcome::Done{};
    case QuestCompleteHit::TitleBar: case QuestCompleteHit::Inside:
      // The press does nothing here but still counts as consumed.
      break;
  }
  return click_outcome::Done{};
}

}  // namespace dm::client
