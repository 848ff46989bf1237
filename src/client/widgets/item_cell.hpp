#pragma once
// The framed cell of one item pile, and one side of the trade window's offer
// grid with the marks of what the other side just changed.
#include <cstdint>
#include <span>
#include <string_view>

#include "game/content/defs.hpp"
#include "shapes/list.hpp"

namespace dm::client {

void draw_item_chip(const shapes::Rect& rect, const game::ItemDef* item, std::uint64_t count, bool highlighted);

enum class OfferCellMark : std::uint64_t {
  Changed = 0,
  ChangedDimmed = 1,  // changed, the picture dimmed
  Plain = 2,
  Blank = 3,
};

struct OfferCell {
  const game::ItemDef* item = nullptr;
  std::uint64_t count = 0;
  OfferCellMark mark = OfferCellMark::Plain;
};

// What the offer grids read of the trade window's layout.
struct OfferGridLayout {
  shapes::Rect own, other;  // the two grids
  std::uint64_t rows = 0;
};

// One side's grid (0 the player's own, 1 the other's) of rows x 4 cells of 44
// on a 48 pitch. Hover kind 2 + side with an index highlights that cell;
// cells past the list are blank.
void draw_offer_grid(const OfferGridLayout& layout, std::uint8_t side, std::string_view title,
                     std::span<const OfferCell> cells, std::uint64_t hover_kind, std::uint64_t hover_index);

}  // namespace dm::client
