#pragma once
// The inputs of one game screen frame at 1280 by 720 over the first side
// tab, with the session's heads-up display and the pointer where a test
// puts it.
#include "client/screen/frame/draw_screen.hpp"
#include "client/screen/world/heads_up.hpp"
#include "client/widgets/screen_regions.hpp"

namespace dm::client::testing_screen {

inline GameScreenInputs inputs_for(const SessionState& s, const ScreenUi& ui, shapes::Point pointer) {
  GameScreenInputs in;
  in.regions = screen_regions(1280, 720, SideTab::Inventory);
  in.scene_view.viewport = in.regions.world_view;
  in.ui = &ui;
  in.clock_text = "12:34";
  in.screen = {0, 0, 1280, 720};
  in.pointer = pointer;
  in.heads_up = lay_out_heads_up(s, in.regions.world_view);
  return in;
}

}  // namespace dm::client::testing_screen
