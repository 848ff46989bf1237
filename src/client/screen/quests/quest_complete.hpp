#pragma once
// The quest-complete window's block of the screen layout: the picture, the
// heading and the quest's name, a row a reward and the close button.
#include <optional>
#include <vector>

#include "client/session/session_state.hpp"
#include "client/widgets/panel_frame.hpp"
#include "client/widgets/panel_place.hpp"
#include "shapes/list.hpp"

namespace dm::client {

struct RewardRowBoxes {
  shapes::Rect row;
  shapes::Rect icon;
  shapes::Rect text;
};

struct QuestCompleteLayout {
  std::vector<RewardRowBoxes> rewards;
  PanelFrame frame;
  shapes::Rect picture;
  shapes::Rect heading;
  shapes::Rect quest_name;
  shapes::Rect close_button;
};

// The window's block while a finished quest of the book is announced.
std::optional<QuestCompleteLayout> lay_out_quest_complete(const PanelSpace& s, const SessionState& state);

}  // namespace dm::client
