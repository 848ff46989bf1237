#pragma once
// The pointer pass's first phase: the wheel zooms the world view and the
// map, scrolls the list under the pointer, and every open list's offset is
// kept within its present limit, wheel or not.
#include "client/screen/frame/screen_layout.hpp"
#include "client/screen/frame/screen_ui.hpp"
#include "client/widgets/screen_regions.hpp"
#include "client/session/session_state.hpp"

namespace dm::client {

// The caller lays the screen out again when the wheel moved.
void handle_wheel(SessionState& state, ScreenUi& ui, const ScreenRegions& regions, const ScreenLayout& layout,
                  const PointerInput& pointer);

}  // namespace dm::client
