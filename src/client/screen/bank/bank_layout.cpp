/*
 * Turns the panel's frame and the shown contents into plain rectangles, and turns a point back
 * into the part of the bank it falls on. layout_bank does all the measuring, scroll included. The
 * hit test and the drawing code then read cells and quantity buttons through the same two helpers,
 * so what is seen and what is clicked stay aligned. Nothing is kept between calls. A layout holds
 * counts, not piles, so a hit must be looked up in fresh contents.
 */
#include "client/screen/bank/bank_layout.hpp"

#include <algorithm>
#include <cmath>

#include "client/screen/bank/bank_contents.hpp"
#include "client/widgets/button.hpp"

namespace dm::client {
namespace {

using Tag = BankHit::Tag;

// Rounds up without adding first, so a huge count cannot overflow: 20 piles need 2 rows, 21 need
// 3.
std::uint64_t rows_of(std::uint64_t piles) { return piles / BANK_COLUMNS + (piles % BANK_COLUMNS != 0 ? 1 : 0); }

}  // namespace

BankLayout layout_bank(const PanelFrame& frame, const BankContents& contents, std::uint64_t loot_piles,
                       float scroll) {
  BankLayout layout;
  layout.frame = frame;
  const float x = frame.rect.x, y = frame.rect.y;
  const bool loot_view = contents.state != nullptr && contents.state->loot_view;
  const bool searching = contents.state != nullptr && !contents.state->search.text.empty();
  layout.loot_view = loot_view;

  // n tabs and the new-tab button share the strip.
  const std::size_t n = contents.tabs.size();
  // Slots shrink once the 354 units run out: 6 tabs keep the full pitch of 50, while 7 tabs get
  // 354 / 8 = 44.25 and slots 38.25 wide.
  const float pitch = std::min(354.0f / static_cast<float>(n + 1), 50.0f);
  const float slot_w = std::max(pitch - 6, 4.0f);
  for (std::size_t i = 0; i <= n; ++i) {
    const shapes::Rect slot{x + 16 + static_cast<float>(i) * pitch, y + 56, slot_w, 38};
    if (i < n)
      layout.tabs.push_back(slot);
    else
      layout.new_tab = slot;
  }
  layout.search = {x + 374, y + 58, 210, 34};
  // The loot and search views start 22 lower to leave room for a heading; both forms end at y +
  // 406.
  layout.grid = loot_view || searching ? shapes::Rect{x + 26, y + 138, 534, 268} : shapes::Rect{x + 26, y + 116, 534, 290};

  std::vector<std::uint64_t> counts;
  if (loot_view)
    counts.push_back(loot_piles);
  else
    for (const auto& block : contents.blocks) counts.push_back(block.size());

  // Block places before scrolling, from the grid's top.
  std::vector<float> offsets;
  float cursor = 0;
  bool any_before = false;
  for (std::size_t b = 0; b < counts.size(); ++b) {
    // An empty block still gets an offset, so block_tops keeps one entry for each block, but it
    // takes no height and no separator. Blocks of 12, 0 and 3 piles start at 0, 108 and 118, with
    // one separator at 111 and a content height of 172.
    if (counts[b] == 0) {
      offsets.push_back(cursor);
      continue;
    }
    if (any_before) {
      layout.separators.push_back({b, cursor + 3});
      cursor += 10;
    }
    offsets.push_back(cursor);
    cursor += static_cast<float>(rows_of(counts[b])) * BANK_PITCH;
    any_before = true;
  }
  layout.content_height = cursor;
  const float most = std::max(layout.content_height - layout.grid.h, 0.0f);
  // NaN is caught first because std::clamp would pass it through.
  layout.scroll = std::isnan(scroll) ? 0.0f : std::clamp(scroll, 0.0f, most);
  for (float& offset : offsets) layout.block_tops.push_back(layout.grid.y + offset - layout.scroll);
  for (BankSeparator& s : layout.separators) s.y = layout.grid.y + s.y - layout.scroll;
  layout.block_counts = std::move(counts);

  const float footer = y + 416;
  layout.deposit_inventory = {x + 490, footer, 44, 38};
  layout.deposit_worn = {x + 540, footer, 44, 38};
  layout.loot_chest = {x + 408, footer, 46, 38};
  layout.bank_all = {x + 464, footer, 120, 38};
  return layout;
}

shapes::Rect bank_quantity_button(const BankLayout& layout, std::uint8_t choice) {
  const shapes::Rect& d = layout.deposit_inventory;
  const float row_y = d.y + (d.h - 28) / 2;
  return {layout.frame.rect.x + 96 + 41.0f * static_cast<float>(choice), row_y, choice < 4 ? 36.0f : 46.0f, 28};
}

// Cell 23 sits in column 3 of row 2, so 162 right of the grid's edge and 108 below the block's
// top.
shapes::Rect bank_cell(const BankLayout& layout, std::uint64_t block, std::uint64_t j) {
  const float top = block < layout.block_tops.size() ? layout.block_tops[block] : layout.grid.y;
  return {layout.grid.x + static_cast<float>(j % BANK_COLUMNS) * BANK_PITCH,
          top + static_cast<float>(j / BANK_COLUMNS) * BANK_PITCH, BANK_CELL, BANK_CELL};
}

// Cells scrolled out of the grid still match here, so hit_bank checks the grid's rectangle first.
BankHit hit_bank_grid(const BankLayout& layout, shapes::Point p) {
  for (std::uint64_t b = 0; b < layout.block_counts.size(); ++b) {
    for (std::uint64_t j = 0; j < layout.block_counts[b]; ++j) {
      if (!point_in_rect(bank_cell(layout, b, j), p.x, p.y)) continue;
      if (layout.loot_view) return {Tag::LootPile, 0, j};
      return {Tag::Pile, b, j};
    }
  }
  return {};
}

BankHit hit_bank(const BankLayout& layout, float x, float y) {
  const PanelFrame& f = layout.frame;
  if (!over_panel(f, x, y)) return {};
  if (on_close_button(f, x, y)) return {Tag::Close};
  if (on_title_bar(f, x, y)) return {Tag::TitleBar};
  for (std::uint64_t t = 0; t < layout.tabs.size(); ++t)
    if (point_in_rect(layout.tabs[t], x, y)) return {Tag::Tab, t};
  if (point_in_rect(layout.new_tab, x, y)) return {Tag::NewTab};
  if (point_in_rect(layout.search, x, y)) return {Tag::Search};
  for (std::uint8_t k = 0; k < 5; ++k)
    if (point_in_rect(bank_quantity_button(layout, k), x, y)) return {Tag::Quantity, 0, 0, k};
  if (point_in_rect(layout.loot_chest, x, y)) return {Tag::LootChest};
  // Bank-all covers the same ground as the two deposit buttons, so the view decides which of them
  // can be hit.
  if (layout.loot_view) {
    if (point_in_rect(layout.bank_all, x, y)) return {Tag::BankAll};
  } else {
    if (point_in_rect(layout.deposit_inventory, x, y)) return {Tag::DepositInventory};
    if (point_in_rect(layout.deposit_worn, x, y)) return {Tag::DepositWorn};
  }
  if (point_in_rect(layout.grid, x, y)) {
    const BankHit cell = hit_bank_grid(layout, {x, y});
    if (cell.tag != Tag::Outside) return cell;
  }
  return {Tag::Inside};
}

}  // namespace dm::client
