#pragma once
// The game screen's own state kept across frames and sessions: where the
// player put the panels, and the pointer gestures under way. The frame's
// pointer comes beside it.
#include <array>
#include <cstdint>
#include <optional>

#include "client/widgets/context_menu.hpp"
#include "client/widgets/map_pan.hpp"
#include "client/widgets/panel_frame.hpp"
#include "client/widgets/panel_place.hpp"
#include "game/content/defs.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The frame's pointer in logical units, with the buttons' changes of this
// frame.
struct PointerInput {
  float x = 0;
  float y = 0;
  double time = 0;  // seconds since the program started
  float wheel = 0;  // notches; positive scrolls lists towards their start
  bool right_pressed = false;
  bool left_pressed = false;
  bool left_held = false;
  bool left_released = false;
};

// A press turns to dragging once the pointer strays more than 4 units from
// where it went down while the button is held.
enum class PressState : std::uint8_t { Pressed = 0, Dragging = 1, None = 2 };

// A pressed item: a panel's own pile (panel: the panel it is on), a worn
// item (slot: its worn slot) or a pack item (slot: its pack slot).
struct ItemPress {
  const game::ItemDef* item = nullptr;
  std::uint64_t slot = 0;
  shapes::Point press;
  PressState state = PressState::None;
  std::optional<PanelKind> panel;
};

// The side tab a dragged item rests over, and since when.
struct SideTabHover {
  std::optional<std::uint8_t> tab;
  double since = 0;
};

// A panel moved by its title bar.
struct TitleDrag {
  shapes::Point grab;  // the pointer less the panel's corner
  PanelSize size;
  std::optional<PanelKind> kind;
};

// A panel resized by its grip.
struct PanelResize {
  shapes::Point press;
  PanelSize size;  // at the press
  std::optional<PanelKind> kind;
};

struct ScreenUi {
  std::optional<ContextMenu> context_menu;
  PanelPlaces places;
  MapPan map_pan;
  ItemPress panel_press;
  ItemPress worn_press;
  ItemPress pack_press;
  SideTabHover side_tab_hover;
  TitleDrag title_drag;
  PanelResize resize;
};

}  // namespace dm::client
