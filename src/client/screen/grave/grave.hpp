#pragma once
// The grave window's hit test, tooltip and piles.
#include <cstdint>
#include <optional>
#include <vector>

#include "client/session/motion/inventory_view.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/panel_frame.hpp"
#include "client/widgets/panel_place.hpp"
#include "client/widgets/tooltip.hpp"
#include "game/content/defs.hpp"
#include "shapes/list.hpp"

namespace dm::client {

struct GraveLayout {
  PanelFrame frame;
  shapes::Rect take_all;
  std::uint64_t cells = 0;
};

struct GraveHit {
  enum class Tag : std::uint8_t { Close = 0, TitleBar = 1, Item = 2, TakeAll = 3, Inside = 4, Outside = 5 };
  Tag tag = Tag::Outside;
  std::uint64_t index = 0;
  friend bool operator==(const GraveHit&, const GraveHit&) = default;
};

// The window's block while the grave is open: a row of 8 cells for every 8
// piles, centred in the world view unless the player moved it.
std::optional<GraveLayout> lay_out_grave(const PanelSpace& s, const SessionState& state);

// Cell i: 8 a row on a 52 pitch, 48 square.
shapes::Rect grave_cell(const GraveLayout& layout, std::uint64_t i);

GraveHit hit_grave(const GraveLayout& layout, float x, float y);

// None unless the grave window is open; empty without an inventory view.
std::optional<std::vector<game::ItemStack>> grave_items(const SessionState& state);

std::vector<TooltipLine> grave_tooltip_lines(const GraveLayout& layout, const SessionState& state, float x, float y);
void grave_tooltip(const GraveLayout& layout, const SessionState& state, float x, float y);

}  // namespace dm::client
