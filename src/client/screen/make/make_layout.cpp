/*
 * Sizes and places the make dialog, then answers from the finished block where its buttons, tiles
 * and cards lie and which of them a point meets. The dialog's tiles and its picked flag choose the
 * form, and the block keeps the columns, counts and scroll that the rectangle functions read back.
 * The sizes written out in make_block must agree with those functions and the header's constants,
 * or the box would no longer fit its contents. recipes_for_product serves both to measure the
 * lists and to number their cards.
 */
#include "client/screen/make/make_layout.hpp"

#include <algorithm>
#include <cmath>

#include "base/numeric.hpp"
#include "client/art/text.hpp"
#include "client/widgets/button.hpp"

namespace dm::client {
namespace {

// Rounds up, so 5 items in 2 columns take 3 rows. An empty list still gets the height of one row,
// and c must not be 0.
std::uint64_t rows_of(std::uint64_t n, std::uint64_t c) { return std::max<std::uint64_t>(1, (n + c - 1) / c); }

MakeLayout make_block(const PanelSpace& s, const MakeDialog& dialog) {
  const shapes::Rect& v = s.world;
  const float t = text_width(dialog.title, 16, true) + 10;
  // The widest header line among the question and the tile names. It covers all tiles whether or
  // not one is picked, so the box keeps its width when the player moves between tiles and recipes.
  float wt = t + text_width("What would you like to make?", 13, false);
  for (const game::ItemDef* tile : dialog.tiles)
    if (tile != nullptr) wt = max_num(wt, t + text_width(tile->name, 13, false) + 36);
  const float w_min = max_num(std::ceil(wt + 16 + 68), 304);

  MakeLayout block;
  float w = 0;
  float h = 0;
  shapes::Point p;
  if (dialog.tiles.empty()) {
    const std::uint64_t n = dialog.recipes.size();
    std::uint64_t c = 2;
    // 620 and 920 are the box widths of two and three columns: 288 * 2 + 12 + 32 and 288 * 3 + 24
    // + 32.
    if (n <= 1 || v.w < 620) {
      c = 1;
    } else if (n > 2 && v.w >= 920) {
      // Rows needed at two columns. Seven recipes make 4 rows and a box 92 * 4 + 12 * 3 + 102 =
      // 506 high, so a third column is used only when the view is lower than that.
      const float half = static_cast<float>((n + 1) / 2);
      if (v.h < 92 * half + 12 * (half - 1) + 102) c = 3;
    }
    const float cf = static_cast<float>(c);
    const float r = static_cast<float>(rows_of(n, c));
    w = max_num(288 * cf + 12 * (cf - 1) + 32, w_min);
    h = 92 * r + 12 * (r - 1) + 102;
    p = place_panel(s, PanelKind::MakeDialog, w, h, {v.x + (v.w - w) / 2, v.y + (v.h - h) / 2 - 20});
    block.columns = c;
    block.card_count = n;
    block.list_mode = MakeListMode::Cards;
  } else {
    const std::uint64_t c = v.w >= 620 ? 2 : 1;
    const float cf = static_cast<float>(c);
    w = max_num(288 * cf + 12 * (cf - 1) + 32, w_min);
    // The longest recipe list of any tile sets the height used for placing, so the starting
    // position does not depend on the tile picked or on the form shown.
    std::uint64_t most = 0;
    for (std::uint64_t i = 0; i < dialog.tiles.size(); ++i)
      most = std::max<std::uint64_t>(most, recipes_for_product(dialog, i).size());
    const float cap = max_num(v.h - 88, 162);
    const float r = static_cast<float>(rows_of(most, c));
    const float placed_h = min_num(64 * r + 8 * (r - 1) + 102, cap);
    p = place_panel(s, PanelKind::MakeDialog, w, placed_h, {v.x + (v.w - w) / 2, v.y + (v.h - placed_h) / 2 - 20});
    block.columns = c;
    if (!dialog.picked) {
      const std::uint64_t g = make_tile_columns(w);
      const float q = static_cast<float>(rows_of(dialog.tiles.size(), g));
      h = 104 * q + 12 * (q - 1) + 102;
      block.tile_count = dialog.tiles.size();
      block.list_mode = MakeListMode::Tiles;
    } else {
      const std::uint64_t n = recipes_for_product(dialog, dialog.picked_tile).size();
      const float rr = static_cast<float>(rows_of(n, c));
      const float content = 64 * rr + 8 * (rr - 1);
      h = min_num(content + 102, cap);
      // The same rule as make_list_viewport, needed here before the block is complete. Ten recipes
      // in two columns are 352 high; in a box capped at 312 that leaves 214 visible and a scroll
      // of at most 138.
      const float visible = max_num(h - 86 - (content > h - 102 ? 12.0f : 16.0f), 0);
      // Only the block's copy is held in range; the dialog's own scroll is left as it was.
      block.scroll = min_num(max_num(content - visible, 0), max_num(dialog.scroll, 0));
      block.card_count = n;
      block.list_mode = MakeListMode::Rows;
    }
    // The place was found with placed_h, so the box is fitted again with the height it really has.
    p = keep_on_screen(s, p, w, h);
  }
  block.frame = frame_at(s, p, w, h, 40);
  if (block.list_mode == MakeListMode::Rows) {
    block.has_button = true;
    block.button = {p.x + 12, p.y + 9, 30, 28};
    // The title bar starts at 46, past the button's right edge at 42, because hit_make_dialog asks
    // for the title bar before the button.
    const float tx = p.x + 46;
    block.frame.title_bar = {tx, p.y, max_num(p.x + w - 42 - tx, 0), 40};
  }
  return block;
}

}  // namespace

std::uint64_t make_tile_columns(float box_w) {
  // The last column needs no gap after it, hence the added 12: a width of 620 gives 600 / 150 = 4
  // columns. The floor of one lets make_tile_rect divide by the result.
  const auto c = base::saturate_cast<std::uint64_t>(std::floor((box_w - 32.0f + 12.0f) / 150.0f));
  return std::max<std::uint64_t>(c, 1);
}

shapes::Rect make_quantity_button(const shapes::Rect& box, std::uint8_t k) {
  // The four buttons start at 94, 144, 194 and 244, so the last ends at 288, inside the narrowest
  // box of 304.
  return {box.x + 94.0f + 50.0f * static_cast<float>(k), box.y + 45.0f, 44.0f, 24.0f};
}

shapes::Rect make_tile_rect(const shapes::Rect& box, std::uint64_t i) {
  const std::uint64_t c = make_tile_columns(box.w);
  // With 4 columns, tile 5 falls in column 1 of row 1, at 166 across and 202 down from the box's
  // corner.
  return {box.x + 16.0f + 150.0f * static_cast<float>(i % c), box.y + 86.0f + 116.0f * static_cast<float>(i / c),
          138.0f, 104.0f};
}

float make_list_content_height(std::uint64_t cards, std::uint64_t columns) {
  if (columns == 0 || cards == 0) return 0.0f;
  const auto rows = static_cast<float>((cards + columns - 1) / columns);
  return MAKE_SHORT_CARD_H * rows + 8.0f * (rows - 1.0f);
}

float make_list_viewport(const MakeLayout& layout) {
  const float room = layout.frame.rect.h - MAKE_CARD_TOP;
  const float content = make_list_content_height(layout.card_count, layout.columns);
  // An overflowing list runs 4 further down than one that fits. The result can be negative for a
  // very low box, so hit_make_dialog raises it to 0.
  return content > room - 16.0f ? room - 12.0f : room - 16.0f;
}

std::optional<shapes::Rect> make_card_rect(const MakeLayout& layout, std::uint64_t j) {
  const std::uint64_t c = layout.columns;
  if (c == 0) return std::nullopt;
  const shapes::Rect& b = layout.frame.rect;
  const float x = b.x + 16.0f + MAKE_CARD_PITCH_X * static_cast<float>(j % c);
  const auto row = static_cast<float>(j / c);
  // Scrolled cards may lie partly or wholly outside the viewport; whoever uses the rectangle has
  // to cut it off there.
  if (layout.list_mode == MakeListMode::Rows)
    return shapes::Rect{x, b.y + MAKE_CARD_TOP + 72.0f * row - layout.scroll, MAKE_CARD_W, MAKE_SHORT_CARD_H};
  return shapes::Rect{x, b.y + MAKE_CARD_TOP + 104.0f * row, MAKE_CARD_W, MAKE_TALL_CARD_H};
}

// The first match wins, from the frame's own parts to the contents. The tile and card loops do not
// compete, since the layout leaves the count of the form not shown at 0.
MakeHit hit_make_dialog(const MakeLayout& layout, float px, float py) {
  const shapes::Rect& b = layout.frame.rect;
  if (!over_panel(layout.frame, px, py)) return {MakeHitTag::Outside};
  if (on_close_button(layout.frame, px, py)) return {MakeHitTag::Close};
  if (on_title_bar(layout.frame, px, py)) return {MakeHitTag::TitleBar};
  if (layout.has_button && point_in_rect(layout.button, px, py)) return {MakeHitTag::Button};
  for (std::uint8_t k = 0; k < 4; ++k)
    if (point_in_rect(make_quantity_button(b, k), px, py)) return {MakeHitTag::Quantity, k};
  for (std::uint64_t i = 0; i < layout.tile_count; ++i)
    if (point_in_rect(make_tile_rect(b, i), px, py)) return {MakeHitTag::Tile, 0, i};
  if (layout.list_mode == MakeListMode::Rows) {
    // Cards scrolled out of view still have rectangles, so a point outside the visible band must
    // stop here before the card loop.
    if (px < b.x + 1.0f || px > b.x + b.w - 1.0f) return {MakeHitTag::Inside};
    const float top = b.y + MAKE_CARD_TOP;
    if (py < top || py > top + std::max(make_list_viewport(layout), 0.0f)) return {MakeHitTag::Inside};
  }
  // The test for columns is what makes it valid to dereference make_card_rect's optional.
  for (std::uint64_t j = 0; j < layout.card_count && layout.columns != 0; ++j)
    if (point_in_rect(*make_card_rect(layout, j), px, py)) return {MakeHitTag::Card, 0, j};
  return {MakeHitTag::Inside};
}

std::vector<const game::RecipeDef*> recipes_for_product(const MakeDialog& state, std::uint64_t tile) {
  std::vector<const game::RecipeDef*> out;
  if (tile >= state.tiles.size()) return out;
  const game::ItemDef* item = state.tiles[tile];
  for (const game::RecipeDef* recipe : state.recipes)
    if (recipe && !recipe->action.inputs.empty() && recipe->action.inputs.front().item == item) out.push_back(recipe);
  return out;
}

std::optional<MakeLayout> lay_out_make_dialog(const PanelSpace& s, const SessionState& state) {
  if (!state.make_dialog) return std::nullopt;
  return make_block(s, *state.make_dialog);
}

}  // namespace dm::client
