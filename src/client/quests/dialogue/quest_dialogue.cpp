/*
 * Supplies the quest dialogue's entry points as bodies that ignore their arguments: the actions
 * leave the session and dialogue state as it was, a click reports false, and the other calls
 * return a value-initialised result.
 */
#include "client/quests/dialogue/quest_dialogue.hpp"

namespace dm::client {

void continue_dialogue(SessionState&) {}
void choose_dialogue_choice(SessionState&, std::uint64_t) {}
void choose_dialogue_answer(SessionState&, bool) {}
DialogueResult finish_dialogue_step(DialogueState&, std::uint8_t, std::uint8_t) { return {}; }
void apply_dialogue_result(SessionState&, DialogueResult) {}
void drop_open_dialog(DialogueState&) {}
void drop_answer_pages(DialogueFollowUp&) {}
// Neither the panel rectangle nor the choice number affects the rectangle returned.
shapes::Rect dialogue_choice_rect(const shapes::Rect&, std::uint64_t) { return {}; }
shapes::Rect dialogue_yes_rect(const shapes::Rect&) { return {}; }
shapes::Rect dialogue_no_rect(const shapes::Rect&) { return {}; }
QuestDialogueHit hit_quest_dialogue(const shapes::Rect&, shapes::Point, const DialogueView&) { return {}; }
bool click_quest_dialogue(SessionState&, const shapes::Rect&, shapes::Point) { return false; }

}  // namespace dm::client
