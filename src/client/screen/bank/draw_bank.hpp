#pragma once
// The bank panel: its drawing, its tooltip, and the satchel picture of its
// deposit button that the side panel uses too.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/screen/bank/bank_layout.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"
#include "client/widgets/tooltip.hpp"
#include "game/content/defs.hpp"

namespace dm::client {

// What the bank's piles show of a drag under way.
struct BankDragInfo {
  const game::ItemDef* dragged = nullptr;    // the item of a bank pile being dragged
  const game::ItemDef* menu_item = nullptr;  // the open menu's bank pile
  bool dragging = false;                     // any pile is being dragged
  bool drop_on_bank = false;                 // the frame's drop target is the bank grid
};

// The bank's look of the frame's drags: the pile the open menu is about is
// the one its Withdraw, WithdrawX or WearFromBank row names.
BankDragInfo bank_drag_info(const PanelDragShown& drag);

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

// "1 item" or "{} items": the piles in all tabs.
std::string bank_count_text(std::uint64_t piles);
// "{} result{} for “{}”".
std::string bank_results_text(std::uint64_t found, std::string_view search);

// The loot chest's pile count on its button: "999+" above 999, 18, 24 or 30
// wide for 1, 2 or more characters.
struct LootBadge {
  std::string text;
  float width = 0;
};
LootBadge loot_badge(std::uint64_t piles);

}  // namespace dm::client
