/*
 * Paints the window where a person buys from the player, reading a finished layout and the session
 * state and changing neither. Rows are drawn in the order of sell_prices, the list that the
 * context menu also indexes with the row hit, so the highlighted row and the menu's row are the
 * same pile. Each row is built from the right: the price is placed first, and its left edge
 * decides how far the item label may run. The footer is positioned from the sell button's
 * rectangle, and its total adds up the same prices as the rows.
 */
#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "client/text/amount.hpp"
#include "client/art/fitted_text.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/text.hpp"
#include "client/widgets/text_box.hpp"
#include "client/screen/trade/windows.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/panel.hpp"
#include "game/content/catalog.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

namespace {

using palette::bytes;


// Draws the text right-aligned ending at `right`, at most `max_w` wide; returns its left edge.
float draw_right(std::string_view text, float right, float baseline, float max_w, const TextStyle& style) {
  // A negative max_w counts as no width, so the returned left edge is never to the right of
  // `right`.
  const float w = std::min(text_width(text, style.size, style.bold), std::max(max_w, 0.0f));
  draw_text_in_box(text_box(right - w, baseline, w, style.size, style.bold), text, style, TextAlign::Right);
  return right - w;
}

// The rim is the 1 unit that the smaller body leaves uncovered, so the body has to be filled
// second. The shadow strip is inset by 6, the outer corner radius, to stay clear of the rounded
// corners.
void draw_well(const shapes::Rect& r) {
  shapes::fill_rounded_rect(r, 6, palette::FIELD_RIM);
  shapes::fill_rounded_rect({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, 5, palette::PANEL_BODY);
  shapes::fill_rect(r.x + 6, r.y + 1, r.w - 12, 2, palette::SHADOW_STRIP);
}

}  // namespace

// The choice is made on the exact total: 999,999 is still written by coins_text, while 1,000,000
// takes the compact form.
std::string sell_button_label(std::uint64_t total) {
  if (total < 1'000'000) return fmt::format("Sell for {}", coins_text(total));
  return fmt::format("Sell for {}", format_compact_amount(total).text);
}

std::uint64_t sell_offer_total(const NpcTradePanel& offer) {
  std::uint64_t total = 0;
  for (const PricedPile& pile : sell_prices(offer)) {
    // The sum stops at the largest value instead of wrapping. With the total 5 below the maximum
    // and a price of 10, 10 > 5 holds and the result is the maximum.
    total = pile.price > std::numeric_limits<std::uint64_t>::max() - total ? std::numeric_limits<std::uint64_t>::max()
                                                                            : total + pile.price;
  }
  return total;
}

void draw_sell_window(const SellLayout& layout, const SessionState& state, shapes::Point pointer) {
  if (!state.npc_trade_panel) return;
  const NpcTradePanel& offer = *state.npc_trade_panel;
  const shapes::Rect& r = layout.frame.rect;
  const float x = r.x, y = r.y, w = r.w;

  const float limit = draw_panel_frame(layout.frame, palette::GOLD, true, y + 44, pointer.x, pointer.y);
  const std::string_view buyer = offer.buyer ? offer.buyer->name : std::string_view();
  // The name takes its own width but no more than the room up to `limit`, and never a negative
  // width; "Your offer" then starts 10 past where the name really ended.
  const float name_w = std::min(text_width(buyer, 16, true), std::max(limit - (x + 16), 0.0f));
  const float name_end = draw_text_in_box(text_box(x + 16, y + 28, name_w, 16, true), buyer, {palette::PERSON_NAME, 16, true},
                                          TextAlign::Left);
  draw_text_in_box(text_box(name_end + 10, y + 28, limit - (name_end + 10), 13, false), "Your offer",
                   {palette::PALE_TEXT, 13, false}, TextAlign::Left);

  const std::vector<PricedPile> rows = sell_prices(offer);
  if (rows.empty())
    draw_text_in_box(text_box(x + 16, y + 78, w - 32, 13, false), "Nothing yet.", {palette::DIM_TEXT, 13, false},
                     TextAlign::Left);

  const SellHit hit = hit_sell_window(layout, pointer.x, pointer.y);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PricedPile& row = rows[i];
    // The step of 42 is also what SellWindowSteps::lay_out reserves per row, so the two have to
    // change together.
    const float top = y + 52 + 42 * static_cast<float>(i);
    if (hit.tag == SellHit::Tag::Row && hit.index == i) {
      shapes::fill_rounded_rect({x + 8, top + 2, w - 16, 38}, 7, palette::with_alpha(palette::GOLD, 0.7f));
      shapes::fill_rounded_rect({x + 9, top + 3, w - 18, 36}, 6, palette::HOVER_BODY);
    }
    draw_well({x + 14, top + 5, 32, 32});
    if (row.item) draw_item_art(item_art_of(*row.item), x + 30, top + 22, 32);

    const std::string price = coins_text(row.price);
    // The price comes first because its left edge places both the coin, 10 to the left, and the
    // label's end, 30 to the left.
    const float price_left = draw_right(price, x + w - 16, top + 25, w - 96, {palette::GOLD, 13, true});
    draw_item(game::items::coins, std::max<std::uint64_t>(row.price, 1), price_left - 10, top + 20.84f, 24);

    const std::string label =
        fmt::format("{} × {}", format_thousands(row.count), row.item ? row.item->name : std::string_view());
    draw_text_in_box(text_box(x + 56, top + 25, price_left - 30 - (x + 56), 14, false), label,
                     {palette::LIGHT_TEXT, 14, false}, TextAlign::Left);
  }

  const float fy = layout.sell.y;
  shapes::fill_rect(x + 8, fy - 46, w - 16, 1, palette::RULE);
  const float label_right =
      draw_text_fitted(text_box(x + 16, fy - 20, 60, 11, true), "Total", 11, palette::PALE_TEXT, TextAlign::Left);
  const std::uint64_t total = sell_offer_total(offer);
  const std::string total_text = coins_text(total);
  // The 40 held back from the width leaves room for the coin between the "Total" label and the
  // number.
  const float total_left =
      draw_right(total_text, x + w - 16, fy - 18, (x + w - 16) - label_right - 40, {palette::GOLD, 18, true});
  draw_item(game::items::coins, std::max<std::uint64_t>(total, 1), total_left - 18, fy - 25, 28);

  // Whether the button is enabled depends on sellable_piles, not on the number of rows or the
  // total.
  draw_button(layout.sell, sell_button_label(total), !sellable_piles(offer).empty(), pointer.x, pointer.y, 16);
  draw_outline_button(layout.clear, "Clear", false, pointer.x, pointer.y, 14);
  draw_text_in_box(text_box(x + 16, layout.sell.y + layout.sell.h + 26, w - 32, 13, false),
                   "Click items in your pack to add them.", {palette::PALE_TEXT, 13, false}, TextAlign::Left);
}

}  // namespace dm::client
