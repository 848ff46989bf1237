/*
 * Draws single item chips and the two four-column grids of an offer. Each cell is built from the
 * back: a rim, a smaller body over it, then the item's picture and its amount. The mark decides
 * first: a changed cell has its own look and ignores the pointer, and only then do hover and side
 * choose the rim. Amounts appear from a count of 2 up.
 */
#include "client/widgets/item_cell.hpp"

#include "base/numeric.hpp"
#include "client/art/fitted_text.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/items/stack_amount.hpp"
#include "client/art/text.hpp"
#include "client/widgets/inset.hpp"
#include "client/widgets/palette.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

namespace {

constexpr shapes::Colour OTHER_RIM = palette::bytes(212, 140, 255, 0.3f);
constexpr shapes::Colour CHANGED_BODY{0.182118f, 0.134902f, 0.130824f, 1.0f};

void draw_cell_picture(const shapes::Rect& cell, const OfferCell& c) {
  // The picture sits 44 * 2 / 56, about 1.57, below the cell's centre, which is the same 1/28 of
  // the width that draw_item_chip uses.
  if (c.item != nullptr) draw_item(*c.item, c.count, cell.x + 22, cell.y + 22 + 44.0f * 2 / 56, 44);
  if (c.count >= 2) draw_stack_amount(cell, c.count);
}

}  // namespace

void draw_item_chip(const shapes::Rect& rect, const game::ItemDef* item, std::uint64_t count, bool highlighted) {
  // The highlight has a thicker rim, 1.5 instead of 1, and leaves out the strip along the top.
  if (highlighted) {
    shapes::fill_rounded_rect(rect, 6, palette::with_alpha(palette::GOLD, 0.75f));
    shapes::fill_rounded_rect(inset(rect, 1.5f), 4.5f, palette::PANEL_BODY);
  } else {
    shapes::fill_rounded_rect(rect, 6, palette::FIELD_RIM);
    shapes::fill_rounded_rect(inset(rect, 1), 5, palette::PANEL_BODY);
    shapes::fill_rect(rect.x + 6, rect.y + 1, rect.w - 12, 2, palette::SHADOW_STRIP);
  }
  // Without an item the empty frame stays, and no amount is drawn whatever the count.
  if (item == nullptr) return;
  draw_item(*item, count, rect.x + rect.w / 2, rect.y + rect.h / 2 + rect.w / 28, rect.w);
  if (count >= 2) draw_stack_amount(rect, count);
}

void draw_offer_grid(const OfferGridLayout& layout, std::uint8_t side, std::string_view title,
                     std::span<const OfferCell> cells, std::uint64_t hover_kind, std::uint64_t hover_index) {
  const shapes::Rect& grid = side == 0 ? layout.own : layout.other;
  const shapes::Rect title_box = measure_text_line(grid.x + 2, grid.y - 8, grid.w - 2, 11, true);
  draw_text_fitted(title_box, title, 11, side == 0 ? palette::PALE_TEXT : palette::OTHER_PLAYER_NAME, TextAlign::Left);
  // Saturates so that a huge row count cannot wrap round to a small number of cells.
  const std::uint64_t count = base::saturating_mul<std::uint64_t>(layout.rows, 4);
  for (std::uint64_t i = 0; i < count; ++i) {
    // Cells are 44 wide with a gap of 4, hence the step of 48: i = 6 is column 2 of row 1, at 96
    // across and 48 down.
    const shapes::Rect cell{grid.x + static_cast<float>(i % 4) * 48, grid.y + static_cast<float>(i / 4) * 48, 44, 44};
    const OfferCell blank{nullptr, 0, OfferCellMark::Blank};
    // The grid is drawn to its full size: places past the end of the cells count as blank, and
    // cells beyond the grid's rows are not shown.
    const OfferCell& c = i < cells.size() ? cells[i] : blank;
    if (c.mark == OfferCellMark::Changed || c.mark == OfferCellMark::ChangedDimmed) {
      shapes::fill_rounded_rect(cell, 7, palette::with_alpha(palette::STOP, 0.85f));
      shapes::fill_rounded_rect(inset(cell, 1.5f), 5.5f, CHANGED_BODY);
      draw_cell_picture(cell, c);
      if (c.mark == OfferCellMark::ChangedDimmed)
        shapes::fill_rounded_rect({cell.x + 2, cell.y + 2, 40, 40}, 6, palette::VEIL);
      // Comes after the veil so that the badge keeps its full colour on a dimmed cell. The larger
      // circle leaves a ring one unit wide, and the text box, 30.5 + 13 / 2 = 37, is centred on
      // both.
      shapes::fill_circle(cell.x + 37, cell.y + 8, 7.5f, INK);
      shapes::fill_circle(cell.x + 37, cell.y + 8, 6.5f, palette::STOP);
      const shapes::Rect badge = measure_text_line(cell.x + 30.5f, cell.y + 11.9f, 13, 11, true);
      draw_text_in_box(badge, "!", {INK, 11, true}, TextAlign::Centre);
      continue;
    }
    // The own side answers to hover_kind 2 and the other side to 3, so the same index in the
    // opposite grid does not light up.
    if (hover_kind == 2u + side && hover_index == i) {
      shapes::fill_rounded_rect(cell, 7, palette::with_alpha(palette::GOLD, 0.75f));
      shapes::fill_rounded_rect(inset(cell, 1.5f), 5.5f, palette::PANEL_BODY);
    } else if (side == 1) {
      shapes::fill_rounded_rect(cell, 7, OTHER_RIM);
      shapes::fill_rounded_rect(inset(cell, 1), 6, palette::PANEL_BODY);
    } else {
      shapes::fill_rounded_rect(cell, 7, palette::FIELD_RIM);
      shapes::fill_rounded_rect(inset(cell, 1), 6, palette::PANEL_BODY);
      shapes::fill_rect(cell.x + 7, cell.y + 1, 30, 2, palette::SHADOW_STRIP);
    }
    // A blank cell ends with its frame, even if it carries an item.
    if (c.mark == OfferCellMark::Plain) draw_cell_picture(cell, c);
  }
}

}  // namespace dm::client
