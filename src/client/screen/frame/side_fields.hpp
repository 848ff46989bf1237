#pragma once
// The side panel's two text fields on a left press: the friends tab's name
// field and the quests tab's search field each take the keyboard when the
// press lands on them, with the caret placed from the press, and let it go
// on any other press.
#include "client/widgets/screen_regions.hpp"
#include "client/session/session_state.hpp"
#include "shapes/list.hpp"

namespace dm::client {

void focus_side_fields(SessionState& state, const ScreenRegions& regions, shapes::Point pointer);

}  // namespace dm::client
