#pragma once
// The conversations panel's block of the screen layout: its tabs, the shown
// conversation's messages, the message editor and the resize grip; folded,
// only its header.
#include <optional>
#include <vector>

#include "client/session/session_state.hpp"
#include "client/widgets/panel_frame.hpp"
#include "client/widgets/panel_place.hpp"
#include "shapes/list.hpp"

namespace dm::client {

struct ConversationsLayout {
  std::vector<shapes::Rect> tabs;
  std::vector<shapes::Rect> tab_closes;
  PanelFrame frame;
  shapes::Rect collapse;
  shapes::Point grip_dots;
  shapes::Rect name;
  shapes::Rect messages;
  shapes::Rect input;
  shapes::Rect resize_grip;
  bool collapsed = false;
};

// The panel's block while it is open with a conversation in it.
std::optional<ConversationsLayout> lay_out_conversations(const PanelSpace& s, const SessionState& state);

}  // namespace dm::client
