#pragma once
// The conversations panel's steps over its block, as the panel table names
// them.
#include "client/screen/conversations/conversations_layout.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

namespace conversations_step {
ClickOutcome press(const PanelPressAt& at, const ConversationsLayout& panel);
void draw(const PanelDrawing& d, const ConversationsLayout& panel);
void wheel(const PanelWheel& w, const ConversationsLayout& panel);
void let_go(SessionState& state, const ConversationsLayout* panel, shapes::Point p);
}  // namespace conversations_step

struct ConversationsSteps {
  using Block = ConversationsLayout;
  static constexpr auto lay_out = lay_out_conversations;
  static constexpr auto press = conversations_step::press;
  static constexpr auto draw = conversations_step::draw;
  static constexpr auto wheel = conversations_step::wheel;
  static constexpr auto let_go = conversations_step::let_go;
};

}  // namespace dm::client
