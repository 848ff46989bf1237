/*
 * Draws the order form beside the charts on the market's item page. The rectangles come from the
 * layout, while the values and the focus come from the session's form. The cost breakdown is
 * computed once and feeds both the cost box and the confirm button. Drawing reads the session
 * without changing it.
 */
#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "client/text/amount.hpp"
#include "client/art/fitted_text.hpp"
#include "client/session/motion/pending_current_bank_view.hpp"
#include "client/session/market/price.hpp"
#include "client/screen/market/colours.hpp"
#include "client/widgets/market_rows.hpp"
#include "client/screen/market/sections.hpp"
#include "client/widgets/button.hpp"
#include "game/refusals.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

namespace mc = market_colours;

namespace {

// A caps label over a control, its box reaching the quantity field's right edge.
void caps_label(const shapes::Rect& over, const MarketFormLayout& form, std::string_view text) {
  // A label is given the room up to the quantity field's right edge, so one above a narrow
  // duration button is not squeezed to that button's width.
  const float right = form.quantity.x + form.quantity.w;
  draw_text_fitted(measure_text_line(over.x, over.y - 6, right - over.x, 11, true), text, 11, palette::PALE_TEXT,
                   TextAlign::Left);
}

void draw_market_price_button(const shapes::Rect& rect, const SessionState& state, const MarketForm& form,
                              const MarketPointer& pointer) {
  const bool buying = form.side == protocol::OrderSide::Buy;
  const std::string_view label = buying ? "Buy at market price" : "Sell at market price";
  // The item is tested before it is dereferenced; without one there is no quote and the button is
  // drawn dim.
  const auto quote = form.item == nullptr ? std::nullopt : market_quote(state, *form.item, buying);
  if (quote) {
    // The typed price is compared as a number, so the button shows as selected also when the
    // player typed that price by hand.
    const bool selected = parse_amount(form.price.text) == quote;
    draw_outline_button(rect, label, selected, pointer.x, pointer.y, 14);
    return;
  }
  shapes::fill_rounded_rect(rect, 7, palette::RIM_DARK);
  // The face is inset by one pixel with a radius smaller by one, which leaves an even rim around
  // it.
  shapes::fill_rounded_rect({rect.x + 1, rect.y + 1, rect.w - 2, rect.h - 2}, 6, palette::FACE);
  draw_text_in_box({rect.x + 10, rect.y, std::max(0.0f, rect.w - 20), rect.h}, label, TextStyle{palette::DIM_TEXT, 14, true},
                   TextAlign::Centre);
}

// Only a ready verdict gets a working button with the breakdown's heading. Any other verdict gets
// a plain plate whose text says why the order cannot be placed.
void draw_confirm(const shapes::Rect& r, const CostBreakdown& breakdown, const MarketPointer& pointer) {
  if (breakdown.verdict.tag == VERDICT_READY) {
    draw_button(r, breakdown.heading, true, pointer.x, pointer.y, 15);
    return;
  }
  // This plate ends two pixels below the one drawn over it, so its lower edge stays visible.
  shapes::fill_rounded_rect({r.x, r.y + 1, r.w, r.h}, 9, palette::FACE);
  shapes::fill_rounded_rect({r.x, r.y, r.w, r.h - 1}, 9, palette::GOLD_DISABLED);
  shapes::fill_rect(r.x + 10, r.y + 2, r.w - 20, 2, palette::WHITE_SHEEN);
  draw_text_in_box({r.x + 10, r.y, std::max(0.0f, r.w - 20), r.h - 1}, verdict_text(breakdown.verdict),
                   TextStyle{palette::PALE_TEXT, 15, true}, TextAlign::Centre);
}

}  // namespace

std::string duration_label(std::uint32_t days) { return days == 1 ? "1 day" : fmt::format("{} days", days); }

void draw_market_form(const PanelFrame& frame, const MarketFormLayout& form, const SessionState& state,
                      const MarketPointer& pointer) {
  const float X = frame.rect.x, Y = frame.rect.y;
  // The dividing line comes before the checks and is drawn even without a form. It stands 16 to
  // the right of the chart area, which ends at X + 486.
  shapes::fill_rect(X + 502, Y + 100, 1, 404, palette::RULE);
  const auto& market = state.market_panel.session;
  if (!market || !market->form) return;
  const MarketForm& f = *market->form;
  // The form's controls wait for a breakdown; without one, nothing but the dividing line appears.
  const std::optional<CostBreakdown> breakdown = order_form_cost_lines(state, current_bank_view(state));
  if (!breakdown) return;

  for (const auto& [side, rect] : form.sides) {
    draw_outline_button(rect, side == protocol::OrderSide::Sell ? "Sell" : "Buy", side == f.side, pointer.x, pointer.y, 14);
  }
  caps_label(form.quantity, form, "Quantity");
  draw_amount_field(form.quantity, f.quantity, f.focus == FormFocus::Quantity, std::nullopt);
  for (const auto& [rect, carried] : form.steps) {
    // Only a quantity step carries a number to print. Other hits pass none, and signed_change_text
    // picks the wording.
    const std::optional<std::int64_t> step =
        carried.tag == MarketHitTag::QuantityStep ? std::optional<std::int64_t>(carried.step) : std::nullopt;
    draw_flat_button(rect, signed_change_text(step), true, pointer.x, pointer.y, 14);
  }
  caps_label(form.price, form, "Price each");
  draw_amount_field(form.price, f.price, f.focus == FormFocus::Price, "coins");
  draw_market_price_button(form.market_price, state, f, pointer);
  // The list is checked first because front() needs an element. One label above the first button
  // serves the whole row.
  if (!form.durations.empty()) caps_label(form.durations.front().second, form, "Duration");
  for (const auto& [days, rect] : form.durations) {
    draw_outline_button(rect, duration_label(days), days == f.duration, pointer.x, pointer.y, 13);
  }
  draw_coin_row(form.cost_box, *breakdown, palette::GOLD);
  draw_confirm(form.confirm, *breakdown, pointer);
}

}  // namespace dm::client
