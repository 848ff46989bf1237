/*
 * Gives the keyboard to the market text field that was clicked and finds the character under the
 * pointer. The search and the form's fields share one keyboard, so focusing one takes it from the
 * others. The page on show decides whether a click counts, and the field's box is rebuilt from the
 * window's corner.
 */
#include "client/screen/market/market_caret.hpp"

#include <algorithm>
#include <string_view>
#include <variant>

#include "client/art/text.hpp"
#include "client/text/text_entry.hpp"
#include "client/text/line_edit.hpp"
#include "client/widgets/caret.hpp"

namespace dm::client {

namespace {

// The caret of a number field is a byte offset; clicks count characters.
std::uint64_t characters_before(std::string_view text, std::uint64_t byte_offset) {
  return character_count(text.substr(0, std::min<std::size_t>(byte_offset, text.size())));
}

void place_search_caret(MarketSession& market, float x, float y, float pointer_x) {
  TextEntry& search = market.search;
  // The text begins 30 units right of the clickable area, which hit_market starts at x + 604, so a
  // click left of the text still arrives here.
  const shapes::Rect box{x + 634, y + 107, 260, 32};
  const std::uint64_t at = caret_index_at(box, TextStyle{{}, 14, false}, search.text, search.caret, pointer_x);
  search.caret = std::min(at, character_count(search.text));
  market.search_focus = true;
  if (market.form) market.form->focus = FormFocus::Neither;
}

// A first click into a field the program filled only gives it the keyboard,
// so that typing still replaces the whole number.
void place_form_caret(MarketSession& market, const shapes::Rect& field_rect, FormFocus focus, float pointer_x) {
  // The caller has already made sure that a form exists.
  MarketForm& form = *market.form;
  MarketTextField& field = focus == FormFocus::Quantity ? form.quantity : form.price;
  // Read before the focus is changed; afterwards it would be true every time and the early return
  // below could not happen.
  const bool had_focus = form.focus == focus;
  form.focus = focus;
  market.search_focus = false;
  if (!had_focus && field.filled) return;
  // The text is inset by 10 on both sides, so the 386 wide quantity field leaves 366 for it.
  const shapes::Rect box{field_rect.x + 10, field_rect.y, std::max(field_rect.w - 20, 0.0f), field_rect.h};
  const std::uint64_t at = caret_index_at(box, TextStyle{{}, 16, true}, field.text,
                                          characters_before(field.text, field.caret), pointer_x);
  // The character index goes back to a byte offset, the unit this field keeps. Clearing the mark
  // makes the number count as the player's own from now on.
  field.caret = char_offset(field.text, std::min(at, character_count(field.text)));
  field.filled = false;
}

}  // namespace

void place_market_caret(SessionState& state, const MarketLayout& layout, const MarketHit& hit, float pointer_x) {
  if (!state.market_panel.session) return;
  MarketSession& market = *state.market_panel.session;
  const float x = layout.frame.rect.x;
  const float y = layout.frame.rect.y;
  const MarketPage& page = layout.page.page;
  switch (hit.tag) {
    case MarketHitTag::Search:
      if (std::holds_alternative<market_page::Browse>(page)) place_search_caret(market, x, y, pointer_x);
      return;
    case MarketHitTag::QuantityField:
    case MarketHitTag::PriceField: {
      const auto* item_page = std::get_if<market_page::Item>(&page);
      if (item_page == nullptr || !market.form) return;
      // The hit test takes its fields from the same function, so the caret is measured in the
      // rectangle that was clicked.
      const MarketFormLayout form = layout_market_form(x, y, item_page->cost_lines);
      const bool quantity = hit.tag == MarketHitTag::QuantityField;
      place_form_caret(market, quantity ? form.quantity : form.price, quantity ? FormFocus::Quantity : FormFocus::Price, pointer_x);
      return;
    }
    // The other tags are spelled out in place of a default, so that a compiler's switch check can
    // report a newly added one.
    case MarketHitTag::Close: case MarketHitTag::TitleBar: case MarketHitTag::Tab: case MarketHitTag::Category:
    case MarketHitTag::BrowseTile: case MarketHitTag::Back: case MarketHitTag::ChartMode:
    case MarketHitTag::HistoryWindow: case MarketHitTag::Side: case MarketHitTag::QuantityStep:
    case MarketHitTag::QuantityAll: case MarketHitTag::MarketPrice: case MarketHitTag::Duration:
    case MarketHitTag::Confirm: case MarketHitTag::ModifyOrder: case MarketHitTag::CancelOrder:
    case MarketHitTag::Filter: case MarketHitTag::Older: case MarketHitTag::Newer: case MarketHitTag::Inside:
    case MarketHitTag::Outside: return;
  }
}

}  // namespace dm::client
