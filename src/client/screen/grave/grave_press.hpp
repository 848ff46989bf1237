#pragma once
// What a left press does on the grave window: the window closed, every pile
// taken, or one pile taken, which the frame carries out as the menu's Take.
#include "client/screen/grave/grave.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"

namespace dm::client {

ClickOutcome click_grave(SessionState& state, const GraveLayout& grave, float x, float y);

}  // namespace dm::client
