#include "client/screen/make/make_layout.hpp"

#include <algorithm>
#include <cmath>

#include "base/numeric.hpp"
#include "client/widgets/button.hpp"

namespace dm::client {

std::uint64_t make_tile_columns(float box_w) {
  const auto c = base::saturate_cast<std::uint64_t>(std::floor((box_w - 32.0f + 12.0f) / 150.0f));
  return std::max<std::uint64_t>(c, 1);
}

shapes::Rect make_quantity_button(const shapes::Rect& box, std::uint8_t k) {
  return {box.x + 94.0f + 50.0f * static_cast<float>(k), box.y + 45.0f, 44.0f, 24.0f};
}

shapes::Rect make_tile_rect(const shapes::Rect& box, std::uint64_t i) {
  const std::uint64_t c = make_tile_columns(box.w);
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
  return content > room - 16.0f ? room - 12.0f : room - 16.0f;
}

std::optional<shapes::Rect> make_card_rect(const MakeLayout& layout, std::uint64_t j) {
  const std::uint64_t c = layout.columns;
  if (c == 0) return std::nullopt;
  const shapes::Rect& b = layout.frame.rect;
  const float x = b.x + 16.0f + MAKE_CARD_PITCH_X * static_cast<float>(j % c);
  const auto row = static_cast<float>(j / c);
  if (layout.list_mode == MAKE_LIST_MODE)
    return shapes::Rect{x, b.y + MAKE_CARD_TOP + 72.0f * row - layout.scroll, MAKE_CARD_W, MAKE_SHORT_CARD_H};
  return shapes::Rect{x, b.y + MAKE_CARD_TOP + 104.0f * row, MAKE_CARD_W, MAKE_TALL_CARD_H};
}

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
  if (layout.list_mode == MAKE_LIST_MODE) {
    if (px < b.x + 1.0f || px > b.x + b.w - 1.0f) return {MakeHitTag::Inside};
    const float top = b.y + MAKE_CARD_TOP;
    if (py < top || py > top + std::max(make_list_viewport(layout), 0.0f)) return {MakeHitTag::Inside};
  }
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

}  // namespace dm::client
