#pragma once
// Lays the game screen out afresh from the session: every open panel and
// dialog sized from what it shows, placed where the player put it or at its
// default place in the world view, and kept on the screen.
#include <array>

#include "client/screen/frame/screen_layout.hpp"
#include "client/screen/frame/screen_ui.hpp"
#include "client/widgets/screen_regions.hpp"
#include "client/session/session_state.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// `screen` is (0, 0, W, H) in logical units.
ScreenLayout layout_screen(const SessionState& state, const ScreenRegions& regions, const PanelPlaces& places,
                           const shapes::Rect& screen);

// The player's drawn position in tiles: (0, 0) without a world.
std::array<float, 2> own_draw_position(const SessionState& state);

}  // namespace dm::client
