#pragma once
// The game screen's drawing pass: the world and its overlays, the bars and
// the side panel, every open panel and dialog in a fixed order, the pointer
// pass last. It sends nothing and changes no game state: it writes only the
// session's inventory view cache, the cursor slot and the shape list.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "client/art/world/scene.hpp"
#include "client/input/cursor_slot.hpp"
#include "client/screen/frame/screen_layout.hpp"
#include "client/screen/frame/screen_ui.hpp"
#include "client/screen/world/heads_up.hpp"
#include "client/widgets/drop_highlight.hpp"
#include "client/widgets/screen_regions.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_frame.hpp"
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
  std::uint64_t wall_clock = 0;  // seconds since 1970, for the market's times
  HeadsUpLayout heads_up;        // the frame's, as its pointer tests met it
};

void draw_game_screen(SessionState& state, const GameScreenInputs& inputs);

// On the shown corner switch and under no open panel.
bool map_switch_hovered(const HeadsUpLayout& hud, std::span<const OpenPanel> open, shapes::Point pointer);

// The frame's pointer shape: Move over any panel's title bar (its close box
// aside) or while a panel or the map is dragged; the hand, winning over
// Move, where something under the pointer can be acted on while nothing is
// held or dragged.
CursorShape game_screen_cursor(const ScreenUi& ui, std::span<const OpenPanel> open, shapes::Point pointer,
                               bool map_switch_hover, bool tile_usable);

// What a dragged pack item, worn item or bank pile would land on now; none
// while nothing is dragged.
[[nodiscard]] DropHighlight drop_highlight(const SessionState& state, const ScreenUi& ui, const ScreenRegions& regions,
                                           const ScreenLayout& layout, shapes::Point pointer);

}  // namespace dm::client
