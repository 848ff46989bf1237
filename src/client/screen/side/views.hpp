#pragma once
// The side panel's own tabs: the pack with what the open windows make of
// each pile and the worn items with the combat numbers they give. Draws only.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "client/widgets/drop_highlight.hpp"
#include "client/widgets/screen_regions.hpp"
#include "client/session/session_state.hpp"
#include "game/state/inventory.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// What the drawing pass hands the side panel for one frame.
struct SidePanelLook {
  DropHighlight drop;
  std::optional<std::uint64_t> dragged_pack_slot;
  std::optional<std::uint8_t> dragged_worn_slot;
  bool any_drag = false;  // a pack, bank-pile or worn press is dragging
  bool tooltips = false;  // the pass's tooltip switch
  shapes::Point pointer;
};

// The pack cell of slot k in the panel (x, y): four to a row, 60 apart.
[[nodiscard]] shapes::Rect pack_cell(const shapes::Rect& panel, std::uint64_t slot);

// The inventory title's right text: "Click: deposit {}" while the bank asks
// for deposits, else "{}/{}" of filled and all slots.
struct TitleNote {
  std::string text;
  bool gold = false;  // gold bold, else dim regular
  friend bool operator==(const TitleNote&, const TitleNote&) = default;
};
[[nodiscard]] TitleNote inventory_title_note(const SessionState& state, const game::Inventory& pack);

// The five stat rows of the worn items: the text and colour of each value.
struct StatValue {
  std::string text;
  shapes::Colour colour;
};
[[nodiscard]] std::array<StatValue, 5> equipment_stat_values(const game::Equipment& worn);

void draw_inventory_view(const shapes::Rect& panel, const SessionState& state, const SidePanelLook& look);
void draw_equipment_view(const shapes::Rect& panel, const SessionState& state, const SidePanelLook& look);

}  // namespace dm::client
