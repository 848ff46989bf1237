#pragma once
// The game screen's drawing pass: the world and its overlays, the bars and
// the side panel, every open panel and dialog in a fixed order, the pointer
// pass last. It sends nothing and changes no game state: it writes only the
// session's inventory view cache, the cursor slot and the shape list.
#include <cstdint>
#include <optional>
#include <string_view>

#include "client/art/world/scene.hpp"
#include "client/layout/screen_ui.hpp"
#include "client/session/screen_regions.hpp"
#include "client/session/session_state.hpp"
#include "game/state/map.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// What the frame hands the pass besides the session; borrowed for the call.
struct GameScreenInputs {
  std::optional<game::Tile> hovered_tile;  // the world tile under the pointer
  ScreenRegions regions;
  SceneView scene_view;  // its viewport is the world view
  const ScreenUi* ui = nullptr;
  std::string_view side_text;   // the status bar's right end
  std::string_view clock_text;  // "%H:%M"
  shapes::Rect screen;          // (0, 0, W, H)
  shapes::Point pointer;
  float time = 0;  // seconds since start
};

void draw_game_screen(SessionState& state, const GameScreenInputs& inputs);

}  // namespace dm::client
