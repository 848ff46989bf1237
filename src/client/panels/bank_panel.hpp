#pragma once
// The bank panel: its drawing, its tooltip, and the satchel picture of its
// deposit button that the side panel uses too.
#include <vector>

#include "client/panels/bank/hit.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/tooltip.hpp"
#include "game/content/defs.hpp"

namespace dm::client {

// Filled by the game screen's drawing.
struct BankDragInfo {
  const game::ItemDef* dragged = nullptr;    // the item of a bank pile being dragged
  const game::ItemDef* menu_item = nullptr;  // the open menu's bank pile
  bool dragging = false;                     // any pile is being dragged
  bool drop_on_bank = false;                 // the frame's drop target is the bank grid
};

// Draws nothing while the bank is closed.
void draw_bank(const BankLayout& layout, const SessionState& state, const BankDragInfo& drag, float pointer_x,
               float pointer_y);

// The lines and where they go: at the pointer, or 8 below it while a pile
// is dragged.
struct PlacedTooltip {
  std::vector<TooltipLine> lines;
  float x = 0, y = 0;
};
PlacedTooltip bank_tooltip_lines(const BankLayout& layout, const SessionState& state, const game::ItemDef* dragged,
                                 float pointer_x, float pointer_y);
void bank_tooltip(const BankLayout& layout, const SessionState& state, const game::ItemDef* dragged,
                  float pointer_x, float pointer_y);

// A leather satchel in a square of the size.
void draw_button_glyph(float x, float y, float size);

}  // namespace dm::client
