#pragma once
// The open quest dialogue moved on by the player: the continue button and
// key, the answer buttons, the yes and no of a question, and what the end
// of the dialogue sends. Every entry does nothing while no dialogue is open
// and nothing on a page that does not offer it.
#include <cstdint>
#include <optional>

#include "client/session/quest_book.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"
#include "protocol/messages/client_message.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// What the end of a step leads to.
struct DialogueResult {
  enum class Tag : std::uint8_t { Nothing = 0, Close = 1, Send = 2 };
  Tag tag = Tag::Nothing;
  std::optional<protocol::ItemAction> action;  // Send only
  friend bool operator==(const DialogueResult&, const DialogueResult&) = default;
};

// Turns a line page; the last line finishes the step.
void continue_dialogue(SessionState& state);
// An answer button of the current step.
void choose_dialogue_choice(SessionState& state, std::uint64_t index);
// The yes or the no button of a question page.
void choose_dialogue_answer(SessionState& state, bool yes);

// Moves the dialogue past its step by the outcome (0 next step, 1 the same
// step, 2 the last step, any other the end); a quest step's talk that ends
// reports the step its end carries.
[[nodiscard]] DialogueResult finish_dialogue_step(DialogueState& dialogue, std::uint8_t outcome);
void apply_dialogue_result(SessionState& state, DialogueResult result);

// Releases the dialogue's steps and its end's steps; the record stays.
void drop_open_dialog(DialogueState& dialog);
void drop_answer_pages(DialogueFollowUp& follow_up);

// An open dialogue has the keyboard before every field: cancel closes it,
// continue turns its page, and every other key is ignored.
struct DialogueKeys {
  static bool takes_keys(const SessionState& state);
  static void typed_keys(const PanelKeys& k);
};

// ---- the panel's rectangles and its click ----

struct QuestDialogueHit {
  enum class Tag : std::uint8_t { Outside = 0, Inside = 1, Continue = 2, Yes = 3, No = 4, Choice = 5 };
  Tag tag = Tag::Outside;
  std::uint64_t index = 0;  // Choice only
  friend bool operator==(const QuestDialogueHit&, const QuestDialogueHit&) = default;
};

// The panel is the log panel's rectangle; the page says which buttons it has.
[[nodiscard]] shapes::Rect dialogue_choice_rect(const shapes::Rect& panel, std::uint64_t index);
[[nodiscard]] shapes::Rect dialogue_yes_rect(const shapes::Rect& panel);
[[nodiscard]] shapes::Rect dialogue_no_rect(const shapes::Rect& panel);  // also the continue button
[[nodiscard]] QuestDialogueHit hit_quest_dialogue(const shapes::Rect& panel, shapes::Point pointer,
                                                  const DialogueView& page);

// A press on the open dialogue's panel: acts on what is under the pointer.
// False when no dialogue is open or the pointer is outside the panel.
bool click_quest_dialogue(SessionState& state, const shapes::Rect& panel, shapes::Point pointer);

}  // namespace dm::client
