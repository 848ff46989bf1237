#pragma once
// The conversations panel's steps over its block, as the panel table names
// them.
#include "client/screen/conversations/conversations_layout.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

struct ConversationsSteps {
  using Block = ConversationsLayout;
  static constexpr auto lay_out = lay_out_conversations;
  static ClickOutcome press(const PanelPressAt& at, const ConversationsLayout& panel);
  static void draw(const PanelDrawing& d, const ConversationsLayout& panel);
  static void wheel(const PanelWheel& w, const ConversationsLayout& panel);
  static void let_go(SessionState& state, const ConversationsLayout* panel, shapes::Point p);
  static bool takes_keys(const SessionState& state);
  static void typed_keys(const PanelKeys& k);
};

}  // namespace dm::client
