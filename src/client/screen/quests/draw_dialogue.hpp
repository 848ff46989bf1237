#pragma once
// The quest dialogue panel, drawn once a frame from the session in the log
// panel's rectangle; it changes nothing but the shape list.
#include <string_view>

#include "client/session/session_state.hpp"
#include "game/content/defs.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// Who speaks the dialogue's current page: the player in a dialogue of no
// person, else the person the step (or, inside an answer, the answer) names
// by key, else the dialogue's person as the people list has them. Neither
// when no such person is found, or without a world.
struct DialogueSpeaker {
  bool player = false;
  const game::NpcDef* person = nullptr;
  const game::OutfitDef* outfit = nullptr;
};
[[nodiscard]] DialogueSpeaker dialogue_speaker(const SessionState& state, const DialogueState& dialogue);

// The rows the panel draws of the shown text: at most three, what does not
// fit in two joined to the third, each cut to the text's width. Kept with
// the dialogue and made again only for another text.
const WrappedRows& dialogue_text_rows(const DialogueState& dialogue, std::string_view text);

// The open dialogue in the log panel's rectangle; nothing while none is open.
void draw_quest_dialogue(const shapes::Rect& panel, const SessionState& state, shapes::Point pointer);

}  // namespace dm::client
