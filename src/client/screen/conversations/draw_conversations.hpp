#pragma once
// The conversations panel, drawn from its block of the layout and the session.
#include "client/screen/conversations/conversations_layout.hpp"
#include "client/session/session_state.hpp"
#include "shapes/list.hpp"

namespace dm::client {

void draw_conversations_panel(const SessionState& state, const ConversationsLayout& block, shapes::Point pointer);

}  // namespace dm::client
