/*
 * Paints the bank from a finished layout and the current session state, and words its tooltips.
 * draw_bank works from back to front: frame and title, tabs, search field, clipped cells, scroll
 * bar, drop outline and footer. Piles are read afresh from the state while positions come from the
 * layout, so loops over cells stop at the smaller of the two counts. Highlights follow the
 * pointer, the dragged item and the item of an open menu, the last two gathered by bank_drag_info.
 * Tooltip text is built apart from its drawing.
 */
#include "client/screen/bank/draw_bank.hpp"

#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "client/art/geometry.hpp"
#include "client/art/items/coin_heap.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/items/stack_amount.hpp"
#include "client/art/text.hpp"
#include "client/art/world/crossed_swords.hpp"
#include "client/screen/bank/bank_contents.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/widgets/item_tooltip.hpp"
#include "client/widgets/market_rows.hpp"
#include "client/widgets/satchel_glyph.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/panel.hpp"
#include "game/content/registry.hpp"
#include "shapes/clip.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using BankTag = BankHit::Tag;
using shapes::Colour;
using shapes::Point;
using shapes::Rect;
namespace colour = tooltip_colour;

// The red behind the loot chest's count.
inline constexpr Colour BADGE{1, 0.419608f, 0.368627f, 1};

// Takes d off each side, so width and height shrink by twice that. Rims are made by filling a box
// and then a smaller inset one over it, with the radius reduced by about the same amount to keep
// the rim even.
Rect inset(const Rect& r, float d) { return {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d}; }
void rr(const Rect& r, float radius, const Colour& c) { shapes::fill_rounded_rect(r, radius, c); }

enum class TabLook { Plain, Hover, DragHover, Selected };

void draw_tab_box(const Rect& r, TabLook look) {
  switch (look) {
    case TabLook::Selected:
      rr(r, 8, palette::SELECTED_RIM);
      rr(inset(r, 1.5f), 6.5f, palette::SELECTED_BODY);
      break;
    case TabLook::DragHover:
      rr(r, 8, palette::GOLD);
      rr(inset(r, 2), 6, palette::DROP_BODY);
      break;
    case TabLook::Hover:
    case TabLook::Plain:
      rr(r, 8, palette::RIM_DARK);
      rr(inset(r, 1), 7, look == TabLook::Hover ? palette::FACE_HOVER : palette::FACE);
      break;
  }
}

// Each arm is 0.22 of the shorter side: in a 44 by 38 slot that is 8.36. The small polygons have
// half the line's width as radius, which rounds the ends.
void draw_plus(const Rect& r, const Colour& c) {
  const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  const float t = 0.22f * std::min(r.w, r.h);
  shapes::draw_line(cx - t, cy, cx + t, cy, 2.2f, c);
  shapes::draw_line(cx, cy - t, cx, cy + t, 2.2f, c);
  for (const Point p : {Point{cx - t, cy}, Point{cx + t, cy}, Point{cx, cy - t}, Point{cx, cy + t}})
    shapes::fill_regular_polygon(p.x, p.y, 8, 1.1f, c);
}

void draw_text_line(float x, float baseline, float width, std::string_view text, std::uint16_t size, bool bold,
                    const Colour& c) {
  draw_text_in_box(measure_text_line(x, baseline, width, size, bold), text, {c, size, bold},
                   TextAlign::Left);
}

void draw_plain_cell(const Rect& cell) {
  rr(cell, 7, palette::FIELD_RIM);
  rr(inset(cell, 1), 6, palette::PANEL_BODY);
  // The strip runs between the rounded corners: 48 - 2 * 7 = 34.
  shapes::fill_rect(cell.x + 7, cell.y + 1, 34, 2, palette::SHADOW_STRIP);
}

// The item must not be null; the loops in draw_bank skip such stacks first. A single item gets no
// number.
void draw_pile(const Rect& cell, const game::ItemStack& pile) {
  draw_item(*pile.item, pile.count, cell.x + 24, cell.y + 24 + 12.0f / 7.0f, 48);
  if (pile.count >= 2) draw_stack_amount(cell, pile.count);
}

// A cell that is partly in view counts, and the clip cuts it; one that merely touches the edge
// does not.
bool meets_viewport(const Rect& cell, const Rect& grid) { return cell.y + cell.h > grid.y && cell.y < grid.y + grid.h; }

void draw_footer_button(const Rect& r, bool hover) {
  rr(r, 8, palette::RIM_DARK);
  rr(inset(r, 1), 7, hover ? palette::FACE_HOVER : palette::FACE);
}

}  // namespace

std::string bank_count_text(std::uint64_t piles) {
  return piles == 1 ? std::string("1 item") : fmt::format("{} items", piles);
}

// One match reads "1 result", while none reads "0 results".
std::string bank_results_text(std::uint64_t found, std::string_view search) {
  return fmt::format("{} result{} for \u201c{}\u201d", found, found == 1 ? "" : "s", search);
}

// The width follows the number of characters: 7 gives 18, 42 gives 24 and 999 gives 30. From 1000
// on the text is "999+", still 30 wide.
LootBadge loot_badge(std::uint64_t piles) {
  LootBadge badge{piles > 999 ? std::string("999+") : fmt::format("{}", piles), 0};
  badge.width = badge.text.size() == 1 ? 18.0f : badge.text.size() == 2 ? 24.0f : 30.0f;
  return badge;
}

// Finds which bank item an open menu is about, so that its pile stays lit while the pointer is on
// the menu. Only wearing and withdrawing options count, so a pack slot's deposit menu lights
// nothing here.
BankDragInfo bank_drag_info(const PanelDragShown& drag) {
  BankDragInfo info{.dragged = drag.dragged, .dragging = drag.dragging, .drop_on_bank = drag.drop_on == PanelKind::Bank};
  for (const MenuOption& option : drag.menu) {
    namespace mo = menu_option;
    if (const auto* wear = std::get_if<mo::WearFromBank>(&option)) info.menu_item = wear->item;
    else if (const auto* take = std::get_if<mo::Withdraw>(&option)) info.menu_item = take->item;
    else if (const auto* some = std::get_if<mo::WithdrawX>(&option)) info.menu_item = some->item;
    // The first option that names an item settles it, since bank_pile_options puts the same item
    // in each of these.
    if (info.menu_item != nullptr) break;
  }
  return info;
}

void draw_bank(const BankLayout& layout, const SessionState& state, const BankDragInfo& drag, float px, float py) {
  const std::optional<BankContents> contents = bank_tab_contents(state);
  if (!contents) return;
  const BankPanel& panel = *contents->state;
  const Rect& inner = layout.frame.rect;
  const Rect& grid = layout.grid;
  const bool loot_view = layout.loot_view;
  const bool searching = !panel.search.text.empty();

  const float right = draw_panel_frame(layout.frame, palette::GOLD, true, inner.y + 44, px, py);

  // The title and the number of piles.
  const float title_x = inner.x + 16;
  // The title and the count are both held left of the edge that the frame drawing returned, with
  // widths floored at 0 on a narrow panel.
  const float title_w = std::min(text_width("Bank", 16, true), std::max(right - title_x, 0.0f));
  draw_text_line(title_x, inner.y + 28, title_w, "Bank", 16, true, colour::WHITE);
  // Counts the whole bank, even while a search or a single tab shows fewer piles.
  const std::uint64_t piles = bank_pile_count(contents->tabs);
  const std::string count_text = bank_count_text(piles);
  const float count_x = title_x + title_w + 10;
  draw_text_line(count_x, inner.y + 28, std::max(right - count_x, 0.0f), count_text, 13, false, colour::GREY);

  // Tabs and the new-tab button.
  for (std::uint64_t t = 0; t < layout.tabs.size(); ++t) {
    const Rect& r = layout.tabs[t];
    // No tab looks selected during a search or in the loot view, because the grid is then not
    // showing that tab.
    const bool selected = t == panel.tab && !searching && !loot_view;
    const bool under = point_in_rect(r, px, py);
    TabLook look = TabLook::Plain;
    if (selected)
      look = TabLook::Selected;
    else if (under)
      look = drag.dragging ? TabLook::DragHover : TabLook::Hover;
    draw_tab_box(r, look);
    // The picture shrinks with its slot: 30 at the full width of 44, and about 26 when seven tabs
    // narrow the slots to 38.25.
    const float s = std::min(r.w / 44, 1.0f) * 30;
    const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    const auto* tab = t < contents->tabs.size() ? &contents->tabs[t] : nullptr;
    // Tab 0 keeps the chest picture. Other tabs show their first pile and fall back to the chest
    // when they are empty or missing from the contents.
    if (t >= 1 && tab != nullptr && !tab->empty() && tab->front().item != nullptr)
      draw_item(*tab->front().item, tab->front().count, cx, cy + 2 * s / 56, s);
    else
      draw_treasure_chest(cx, cy + 0.08f * s, s / 56 * 0.95f);
  }
  const Rect& plus = layout.new_tab;
  // The button lights up only with a pile in hand; a bare pointer leaves it dashed.
  if (drag.dragged != nullptr && point_in_rect(plus, px, py)) {
    draw_tab_box(plus, TabLook::DragHover);
    draw_plus(plus, palette::GOLD);
  } else {
    shapes::draw_dashed_rounded_rect(plus, 8, 1.4f, palette::DIM_TEXT);
    draw_plus(plus, colour::GREY);
  }

  draw_search_field(layout.search, panel.search.text, panel.search.caret, "Search", panel.search_focus);
  shapes::fill_rect(inner.x + 8, inner.y + 104, inner.w - 16, 1, palette::RULE);

  // The grid's heading, or why it is empty.
  const std::vector<game::ItemStack>& loot = state.loot_chest;
  bool draw_cells = true;
  if (loot_view) {
    // The heading sits in the 22 units that layout_bank frees above the grid in the loot and
    // search views.
    draw_text_line(grid.x, grid.y - 12, grid.w, "Loot chest", 11, true, colour::GREY);
    if (loot.empty()) {
      draw_text_line(grid.x, grid.y + 20, grid.w, "The loot chest is empty.", 13, false, colour::DIM);
      draw_cells = false;
    }
  } else if (searching) {
    // The number of matches is read from the first block, so search results have to arrive as one
    // block.
    const std::size_t found = contents->blocks.empty() ? 0 : contents->blocks.front().size();
    draw_text_line(grid.x, grid.y - 12, grid.w, bank_results_text(found, panel.search.text), 11, true, colour::GREY);
  } else if (piles == 0) {
    draw_text_line(grid.x, grid.y + 20, grid.w, "Nothing in the bank yet.", 13, false, colour::DIM);
  }

  // The cells, clipped to the grid.
  if (draw_cells) {
    // The old clip is kept and put back after the cells. Without that, the scroll bar, the outline
    // and the footer, which reach outside the grid, would be cut off.
    const shapes::ClipRect before = shapes::clip_rect_slot();
    shapes::set_clip_rect({1, grid});
    // One hit test serves all the cells, so at most one of them is lit by the pointer.
    const BankHit hit = hit_bank(layout, px, py);
    if (loot_view) {
      // The chest may have changed since the layout was made, so neither count is relied on alone.
      const std::uint64_t shown = layout.block_counts.empty() ? 0 : std::min<std::uint64_t>(layout.block_counts[0], loot.size());
      for (std::uint64_t j = 0; j < shown; ++j) {
        const Rect cell = bank_cell(layout, 0, j);
        if (!meets_viewport(cell, grid) || loot[j].item == nullptr) continue;
        if (hit.tag == BankTag::LootPile && hit.position == j) {
          rr(cell, 7, palette::with_alpha(palette::GOLD, 0.75f));
          rr(inset(cell, 1.5f), 5.5f, palette::PANEL_BODY);
        } else {
          draw_plain_cell(cell);
        }
        draw_pile(cell, loot[j]);
      }
    } else {
      const std::uint64_t blocks = contents->blocks.size();
      for (const BankSeparator& s : layout.separators) {
        if (s.block >= blocks || contents->blocks[s.block].empty()) continue;
        if (!(s.y >= grid.y && s.y < grid.y + grid.h)) continue;
        const float top = s.block < layout.block_tops.size() ? layout.block_tops[s.block] : grid.y;
        // The line lies 7 above its block's top, so it can be in view when the block is not. With
        // the grid ending at 406, a line at 401 belongs to a block starting at 408 and is left
        // out.
        if (!(top < grid.y + grid.h && top + BANK_CELL > grid.y)) continue;
        shapes::fill_rect(grid.x, s.y, grid.w, 1, palette::RULE);
      }
      for (std::uint64_t b = 0; b < blocks && b < layout.block_counts.size(); ++b) {
        const std::vector<game::ItemStack>& block = contents->blocks[b];
        const std::uint64_t shown = std::min<std::uint64_t>(layout.block_counts[b], block.size());
        for (std::uint64_t j = 0; j < shown; ++j) {
          const Rect cell = bank_cell(layout, b, j);
          const game::ItemStack& pile = block[j];
          if (!meets_viewport(cell, grid) || pile.item == nullptr) continue;
          // The pile being dragged leaves a dashed, empty-looking cell behind. It is matched by
          // item and not by place, so it is still found if the piles shift during the drag.
          if (drag.dragged != nullptr && pile.item == drag.dragged) {
            draw_plain_cell(cell);
            rr(inset(cell, 2), 6, palette::with_alpha(palette::PANEL_BODY, 0.6f));
            shapes::draw_dashed_rounded_rect(inset(cell, 3), 5, 1.4f, palette::DIM_TEXT);
            continue;
          }
          // A pile is lit under the pointer or while its menu is open, even once the pointer has
          // moved off it.
          const bool highlighted = (hit.tag == BankTag::Pile && hit.index == b && hit.position == j) ||
                                   (drag.menu_item != nullptr && pile.item == drag.menu_item);
          if (highlighted) {
            rr(cell, 7, palette::with_alpha(palette::GOLD, 0.75f));
            rr(inset(cell, 1.5f), 5.5f, palette::PANEL_BODY);
          } else {
            draw_plain_cell(cell);
          }
          draw_pile(cell, pile);
        }
      }
    }
    shapes::set_clip_rect(before);
  }

  // The scroll bar.
  if (layout.content_height > grid.h && layout.content_height > 0) {
    const float r_edge = inner.x + inner.w;
    rr({r_edge - 16, grid.y + 2, 6, grid.h - 4}, 3, palette::FIELD_RIM);
    rr({r_edge - 15, grid.y + 3, 4, grid.h - 6}, 2, palette::PANEL_BODY);
    const float content = layout.content_height;
    // The thumb's length and offset are the shown and the skipped shares of the content. With a
    // 290 grid and 540 of content the track is 286 and the thumb about 153.6; at the largest
    // scroll, 250, it starts 132.4 down and so ends exactly at the track's end.
    rr({r_edge - 16, grid.y + 2 + layout.scroll / content * (grid.h - 4), 6, grid.h / content * (grid.h - 4)}, 3,
       palette::RULE);
  }

  // The grid's outline while a pile would drop into it.
  if (!loot_view && drag.drop_on_bank) {
    // The box reaches 5 past the grid at the top and sides but stops 2 short of its bottom, where
    // the footer's rule runs.
    const std::array<Point, 21> outline = shapes::rounded_outline({grid.x - 5, grid.y - 5, grid.w + 10, grid.h + 3}, 8);
    shapes::stroke_closed_polyline(std::span<const Point>(outline.data(), 20), 2, palette::GOLD);
  }

  // The footer: quantity choice and buttons.
  const Rect& deposit = layout.deposit_inventory;
  shapes::fill_rect(inner.x + 8, deposit.y - 10, inner.w - 16, 1, palette::RULE);
  const Rect first = bank_quantity_button(layout, 0);
  draw_text_line(inner.x + 16, first.y + 17, 100, "Quantity", 11, true, colour::GREY);
  static constexpr std::array<std::string_view, 5> QUANTITY{"1", "5", "10", "X", "All"};
  // The choice is matched by its numeric value, so the order of these labels must follow the
  // values of bank_click_amount.
  for (std::uint8_t k = 0; k < QUANTITY.size(); ++k)
    draw_outline_button(bank_quantity_button(layout, k), QUANTITY[k], k == static_cast<std::uint8_t>(state.bank_click_amount), px, py, 14);

  // The deposit buttons are left out in the loot view, just as hit_bank ignores them there.
  if (!loot_view) {
    draw_footer_button(deposit, point_in_rect(deposit, px, py));
    draw_button_glyph(deposit.x + deposit.w / 2, deposit.y + deposit.h / 2, 31);
    const Rect& worn = layout.deposit_worn;
    draw_footer_button(worn, point_in_rect(worn, px, py));
    // If the registry has no such item, the button is drawn without a picture.
    if (const game::ItemDef* helm = game::item_by_key("iron_full_helm"))
      draw_item_art(item_art_of(*helm), worn.x + worn.w / 2, worn.y + worn.h / 2 + 0.830357f, 37.2f);
  }
  const Rect& chest = layout.loot_chest;
  if (loot_view)
    draw_tab_box(chest, TabLook::Selected);
  else
    draw_footer_button(chest, point_in_rect(chest, px, py));
  const float ccx = chest.x + chest.w / 2, ccy = chest.y + chest.h / 2;
  draw_crossed_swords(ccx, ccy - 2.88f, 25.2f);
  draw_treasure_chest(ccx, ccy + 1.92f, 0.407143f);
  if (!loot.empty()) {
    const LootBadge count = loot_badge(loot.size());
    // The badge's right edge stays 7 past the button's, so wider numbers grow to the left.
    const Rect badge{chest.x + chest.w + 7 - count.width, chest.y - 7, count.width, 18};
    rr(badge, 9, BADGE);
    draw_text_in_box(badge, count.text, {{1, 1, 1, 1}, 11, true}, TextAlign::Centre);
  }
  // Takes the place of the two deposit buttons, which lie within its rectangle.
  if (loot_view) draw_button(layout.bank_all, "Bank all", !loot.empty(), px, py, 16);
}

// Gives the lines and their place without drawing. No lines means no tooltip, which is the result
// for a closed bank and for parts with nothing to say.
PlacedTooltip bank_tooltip_lines(const BankLayout& layout, const SessionState& state, const game::ItemDef* dragged,
                                 float px, float py) {
  PlacedTooltip out{{}, px, py};
  if (!state.bank_panel) return out;
  const BankHit hit = hit_bank(layout, px, py);
  // With a pile in hand only the tabs and the new-tab button have lines, which tell where a drop
  // would put it. They sit 8 lower than the plain ones.
  if (dragged != nullptr) {
    out.y = py + 8;
    if (hit.tag == BankTag::NewTab) {
      out.lines = {{"New tab", colour::GOLD}, {fmt::format("Drop {} to start a tab", dragged->name), colour::GREY}};
    } else if (hit.tag == BankTag::Tab && hit.index == 0) {
      out.lines = {{"All tabs", colour::GOLD}, {fmt::format("Drop {} out of its tab", dragged->name), colour::GREY}};
    } else if (hit.tag == BankTag::Tab) {
      // The number shown is the index itself, as tab 0 is called "All tabs": index 3 reads "Tab
      // 3".
      out.lines = {{fmt::format("Tab {}", hit.index), colour::GOLD},
                   {fmt::format("Drop {} in this tab", dragged->name), colour::GREY}};
    }
    return out;
  }
  switch (hit.tag) {
    case BankTag::Tab:
      out.lines = {{hit.index == 0 ? std::string("All tabs") : fmt::format("Tab {}", hit.index), colour::WHITE}};
      break;
    case BankTag::NewTab:
      out.lines = {{"New tab", colour::WHITE}, {"Drag a pile here to start a tab", colour::GREY}};
      break;
    case BankTag::DepositInventory: out.lines = {{"Deposit inventory", colour::WHITE}}; break;
    case BankTag::DepositWorn: out.lines = {{"Deposit worn", colour::WHITE}}; break;
    case BankTag::LootChest: out.lines = {{"Loot chest", colour::WHITE}}; break;
    case BankTag::Pile: {
      // A hit gives only a block and a place, so the pile is fetched from fresh contents and
      // checked before its item is read.
      const std::optional<BankContents> contents = bank_tab_contents(state);
      if (!contents || hit.index >= contents->blocks.size()) break;
      const auto& block = contents->blocks[hit.index];
      if (hit.position >= block.size() || block[hit.position].item == nullptr) break;
      const game::ItemStack& pile = block[hit.position];
      // The lines depend on the chosen quantity and the player's skill experience as well as on
      // the pile.
      out.lines = bank_item_tooltip(*pile.item, pile.count, state.bank_click_amount, player_skill_xp(state));
      break;
    }
    case BankTag::LootPile:
      if (hit.position < state.loot_chest.size() && state.loot_chest[hit.position].item != nullptr)
        out.lines = item_tooltip_lines(*state.loot_chest[hit.position].item, state.loot_chest[hit.position].count);
      break;
    case BankTag::Close:
    case BankTag::TitleBar:
    case BankTag::Search:
    case BankTag::Quantity:
    case BankTag::Inside:
    case BankTag::BankAll:
    case BankTag::Outside: break;
  }
  return out;
}

void bank_tooltip(const BankLayout& layout, const SessionState& state, const game::ItemDef* dragged, float px,
                  float py) {
  PlacedTooltip tip = bank_tooltip_lines(layout, state, dragged, px, py);
  if (tip.lines.empty()) return;
  draw_tooltip(tip.lines, tip.x, tip.y);
  drop_tooltip(tip.lines);
}

}  // namespace dm::client
