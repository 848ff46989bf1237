/*
 * Maps a point to the part of the trade, sell or duel window under it, and builds tooltips from
 * the result. Cell rectangles come from shared helpers, so whoever uses them agrees on where a
 * cell is. The hit tests see only the layout and return a tag with a cell or row index; the
 * tooltip builders then look that index up in the session and check it, as a cell can exist
 * without a pile. An empty list of lines means no tooltip.
 */
#include "client/screen/trade/windows_layout.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <variant>

#include <fmt/format.h>

#include "base/numeric.hpp"
#include "client/text/amount.hpp"
#include "client/art/text.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/widgets/item_tooltip.hpp"
#include "client/widgets/button.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"
#include "game/state/inventory.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

namespace colour = tooltip_colour;
inline constexpr shapes::Colour ACCEPTED_GREEN{0.52549f, 0.772549f, 0.415686f, 1};

// Both ends count as inside, so two bands that touch share their edge and the one tested first
// gets it.
bool in_band(float v, float from, float to) { return from <= v && v <= to; }

// The lines are dropped only after they are drawn; an empty list does neither.
void draw_lines(std::vector<TooltipLine> lines, float x, float y) {
  if (lines.empty()) return;
  draw_tooltip(lines, x, y);
  drop_tooltip(lines);
}

}  // namespace

// ---- hit tests ----

shapes::Rect trade_cell(const shapes::Rect& grid, std::uint64_t i) {
  // Cell 5 is column 1 of row 1, at 48 right and 48 down from the grid's corner. The 4 left
  // between cells belongs to no cell, so a point there ends up as Inside.
  return {grid.x + static_cast<float>(i % 4) * 48, grid.y + static_cast<float>(i / 4) * 48, 44, 44};
}

shapes::Rect duel_gear_slot(const DuelLayout& layout, float c, std::uint64_t k) {
  return {c + 38.0f * static_cast<float>(k), layout.frame.rect.y + 76, 34, 34};
}

// Eight cells a row on a 38 pitch: cell 10 is column 2 of row 1, so it sits at c + 76 and 162
// below the frame's top. The 40 cells fill five rows.
shapes::Rect duel_pack_cell(const DuelLayout& layout, float c, std::uint64_t i) {
  return {c + static_cast<float>(i % 8) * 38, layout.frame.rect.y + 124 + static_cast<float>(i / 8) * 38, 34, 34};
}

// The first match wins, so the order matters: a point on both the close button and the title bar
// closes, and cells come after the buttons. A point off the panel returns the default, Outside.
// The index is only a cell number; callers must check it against the rows.
TradeHit hit_trade_window(const TradeLayout& layout, float x, float y) {
  using Tag = TradeHit::Tag;
  const PanelFrame& f = layout.frame;
  if (!over_panel(f, x, y)) return {};
  if (on_close_button(f, x, y)) return {Tag::Close};
  if (on_title_bar(f, x, y)) return {Tag::TitleBar};
  if (point_in_rect(layout.accept, x, y)) return {Tag::Accept};
  if (point_in_rect(layout.decline, x, y)) return {Tag::Decline};
  for (std::uint64_t i = 0; i < layout.my_cells; ++i)
    if (point_in_rect(trade_cell(layout.grids.own, i), x, y)) return {Tag::MyItem, i};
  for (std::uint64_t i = 0; i < layout.their_cells; ++i)
    if (point_in_rect(trade_cell(layout.grids.other, i), x, y)) return {Tag::TheirItem, i};
  return {Tag::Inside};
}

SellHit hit_sell_window(const SellLayout& layout, float x, float y) {
  using Tag = SellHit::Tag;
  const PanelFrame& f = layout.frame;
  if (!over_panel(f, x, y)) return {};
  if (on_close_button(f, x, y)) return {Tag::Close};
  if (on_title_bar(f, x, y)) return {Tag::TitleBar};
  if (point_in_rect(layout.sell, x, y)) return {Tag::Sell};
  if (point_in_rect(layout.clear, x, y)) return {Tag::Clear};
  const shapes::Rect& inner = f.rect;
  // Rows stop 8 short of the frame on both sides; the margins are Inside.
  if (!in_band(x, inner.x + 8, inner.x + inner.w - 8)) return {Tag::Inside};
  for (std::uint64_t i = 0; i < layout.rows; ++i) {
    // Rows are 42 high with no gap, starting 52 below the frame's top. Row 0 spans 52 to 94 and
    // row 1 starts at 94; a point exactly at 94 goes to row 0, which is tested first.
    const float top = inner.y + 52 + 42.0f * static_cast<float>(i);
    if (in_band(y, top, top + 42)) return {Tag::Row, i};
  }
  return {Tag::Inside};
}

DuelHit hit_duel_window(const DuelLayout& layout, float x, float y) {
  using Tag = DuelHit::Tag;
  const PanelFrame& f = layout.frame;
  if (!over_panel(f, x, y)) return {};
  if (on_close_button(f, x, y)) return {Tag::Close};
  if (on_title_bar(f, x, y)) return {Tag::TitleBar};
  if (point_in_rect(layout.accept, x, y)) return {Tag::Accept};
  if (point_in_rect(layout.decline, x, y)) return {Tag::Decline};
  // The toggle answers for its label too.
  const shapes::Rect& r = layout.risk;
  // The band runs from the toggle's left edge to 316, which is the right edge of the player's own
  // column: 16 + 7 * 38 + 34.
  if (in_band(x, r.x, f.rect.x + 316) && in_band(y, r.y, r.y + r.h)) return {Tag::RiskToggle};
  // The player's own column comes first, the opponent's second. Each is 300 wide, so they cover 16
  // to 316 and 340 to 640 and cannot overlap.
  const std::array<float, 2> columns{f.rect.x + 16, f.rect.x + 340};
  for (std::size_t side = 0; side < columns.size(); ++side) {
    const bool mine = side == 0;
    for (std::uint64_t k = 0; k < DUEL_GEAR_SLOTS; ++k)
      if (point_in_rect(duel_gear_slot(layout, columns[side], k), x, y)) return {Tag::Cell, mine, true, k};
    for (std::uint64_t i = 0; i < DUEL_PACK_CELLS; ++i)
      if (point_in_rect(duel_pack_cell(layout, columns[side], i), x, y)) return {Tag::Cell, mine, false, i};
  }
  return {Tag::Inside};
}

// ---- the offers ----

void draw_accept_state(const shapes::Rect& box, std::string_view text, bool accepted) {
  if (!accepted) {
    draw_text_in_box(box, "Not accepted yet", {colour::DIM, 13, false}, TextAlign::Left);
    return;
  }
  // The tick is placed from the text's baseline, not the box's top, so that it lines up with the
  // words beside it.
  const float b = box.y + text_line_metrics(13, false).ascent;
  const std::array<shapes::Point, 3> tick{{{box.x, b - 6}, {box.x + 3.5f, b - 2.5f}, {box.x + 10, b - 10}}};
  shapes::stroke_polyline(tick, 2.4f, ACCEPTED_GREEN);
  // The tick is 10 wide and the text starts at 16; the width shrinks by the same 16 to keep the
  // box's right edge.
  draw_text_in_box({box.x + 16, box.y, box.w - 16, box.h}, text, {ACCEPTED_GREEN, 13, true}, TextAlign::Left);
}

// ---- tooltips ----

std::vector<TooltipLine> trade_tooltip_lines(const TradeLayout& layout, const SessionState& state, float x, float y) {
  using Tag = TradeHit::Tag;
  if (!state.current_trade_offer) return {};
  const std::optional<protocol::TradeOffer> rows = offer_rows(state);
  if (!rows) return {};
  const TradeHit hit = hit_trade_window(layout, x, y);
  std::vector<TooltipLine> lines;
  // Reads the same offer_rows list as a click on the player's own item, so the tooltip names the
  // pile that the click would take from.
  if (hit.tag == Tag::MyItem) {
    if (hit.index >= rows->your_offer.size()) return {};
    const game::ItemStack& pile = rows->your_offer[hit.index];
    if (pile.item == nullptr) return {};
    lines = item_tooltip_lines(*pile.item, pile.count);
    lines.push_back({"Click: remove 1 \u00b7 Right-click: more", colour::GREY});
  } else if (hit.tag == Tag::TheirItem) {
    // Their side is built from the offer together with its recent changes and the previous piles,
    // so a line can also stand for a pile that was taken out. Without a trade window, both extras
    // stay empty.
    std::vector<OfferChange> changes;
    // Only a view into the session's trade window, so it must not outlive this call.
    std::span<const game::ItemStack> previous;
    if (state.trade_window) {
      changes = offer_changes(state.trade_window->changes);
      previous = state.trade_window->previous;
    }
    const std::vector<OfferLine> theirs = offer_lines(*state.current_trade_offer, changes, previous);
    if (hit.index >= theirs.size()) return {};
    const OfferLine& line = theirs[hit.index];
    if (line.item == nullptr) return {};
    lines = item_tooltip_lines(*line.item, line.count);
    if (line.change == OfferChange::Tag::TakenOut) {
      lines.push_back({"taken out", colour::WARNING});
    } else if (line.change == OfferChange::Tag::Changed) {
      // Coins are recognised by the address of their definition and worded as an amount of coins;
      // other items read as count and name. The count is the one recorded with the change, not the
      // current one.
      const std::string was = line.item == &game::items::coins
                                  ? coins_text(line.change_count)
                                  : fmt::format("{} \u00d7 {}", format_thousands(line.change_count), line.item->name);
      lines.push_back({fmt::format("was {}", was), colour::WARNING});
    }
    lines.push_back({"Right-click: examine", colour::GREY});
  }
  return lines;
}

std::vector<TooltipLine> sell_tooltip_lines(const SellLayout& layout, const SessionState& state, float x, float y) {
  if (!state.npc_trade_panel) return {};
  const SellHit hit = hit_sell_window(layout, x, y);
  if (hit.tag != SellHit::Tag::Row) return {};
  // The same list the click handler indexes, so row i means the same pile in both.
  const std::vector<PricedPile> rows = sell_prices(*state.npc_trade_panel);
  if (hit.index >= rows.size() || rows[hit.index].item == nullptr) return {};
  const PricedPile& row = rows[hit.index];
  std::vector<TooltipLine> lines{
      {fmt::format("{} \u00d7 {}", row.item->name, format_thousands(row.count)), colour::WHITE}};
  // The price line is left out when the buyer is unknown or sell_price_text has nothing to give;
  // the rest of the tooltip still shows.
  if (const game::NpcDef* buyer = state.npc_trade_panel->buyer)
    if (auto price = sell_price_text(*buyer, *row.item)) lines.push_back(std::move(*price));
  lines.push_back({"Click: remove 1 \u00b7 Right-click: more", colour::GREY});
  return lines;
}

// Shows nothing once the duel's timer is set. The player's own cells are read from the live
// inventory view, the opponent's from their reported stake, which may not be there yet.
std::vector<TooltipLine> duel_tooltip_lines(const DuelLayout& layout, const SessionState& state, float x, float y) {
  if (!state.duel_window || state.duel_window->timer) return {};
  const DuelHit hit = hit_duel_window(layout, x, y);
  if (hit.tag != DuelHit::Tag::Cell) return {};
  std::optional<game::ItemStack> pile;
  if (hit.mine) {
    const std::optional<InventoryView> view = current_view_copy(state);
    if (!view) return {};
    if (hit.gear) {
      // Worn items count as 1 except in the ammo slot, which has its own count. The bound is
      // checked because the window's number of gear cells is a separate constant from the number
      // of equipment parts.
      if (hit.index < game::EQUIP_PART_COUNT && view->worn.worn[hit.index] != nullptr)
        pile = game::ItemStack{view->worn.worn[hit.index], hit.index == game::AMMO_SLOT ? view->worn.ammo_count : 1};
    } else if (hit.index < view->slots.size()) {
      pile = view->slots[hit.index];
    }
  } else if (const auto& stake = state.duel_window->their_stake) {
    const std::vector<game::ItemStack>& list = hit.gear ? stake->worn : stake->pack;
    if (hit.index < list.size()) pile = list[hit.index];
  }
  // Catches what the branches above leave unset: an empty slot, a cell past the end of a list, or
  // no stake.
  if (!pile || pile->item == nullptr) return {};
  return item_tooltip_lines(*pile->item, pile->count);
}

void trade_tooltip(const TradeLayout& layout, const SessionState& state, float x, float y) {
  draw_lines(trade_tooltip_lines(layout, state, x, y), x, y);
}
void sell_tooltip(const SellLayout& layout, const SessionState& state, float x, float y) {
  draw_lines(sell_tooltip_lines(layout, state, x, y), x, y);
}
void duel_tooltip(const DuelLayout& layout, const SessionState& state, float x, float y) {
  draw_lines(duel_tooltip_lines(layout, state, x, y), x, y);
}

}  // namespace dm::client
