/*
 * Turns a click that the hit test has already named into changes of the market session and
 * requests in the market's queue. Opening an item starts the watch on its quote, picks a price and
 * builds an order form; later clicks edit that form, and submitting checks its cost breakdown
 * before an order is queued. Edits made here clear the form's placed mark, which submitting sets.
 * The helpers that dereference the session or the form leave it to their callers to test that
 * these exist.
 */
#include "client/screen/market/market_input.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/invariant.hpp"
#include "base/numeric.hpp"
#include "client/text/amount.hpp"
#include "client/session/amount_opening.hpp"
#include "client/session/market/price.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/session/motion/pending_current_bank_view.hpp"
#include "client/screen/market/list.hpp"
#include "client/session/closers.hpp"
#include "client/session/market/pending_forms.hpp"
#include "client/session/market/quotes.hpp"
#include "game/content/registry.hpp"

namespace dm::client {

namespace {

namespace mr = protocol::market_request;
using u128 = unsigned __int128;
// Kept unsigned so that it can cap quantities and prices without mixing signs in the comparisons.
constexpr std::uint64_t I64_MAX = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
using base::U64_MAX;

bool is_duration(std::uint64_t days) { return days == 1 || days == 3 || days == 7 || days == 30 || days == 90; }

// A fresh number field: the price's digits, or empty, both marked as the
// program's so the first amount typed replaces them.
MarketTextField price_field(std::optional<std::uint64_t> price) {
  MarketTextField field;
  if (price) set_amount_text(field, *price);
  // Set after the text, so the mark holds whatever writing the amount does to the field.
  field.filled = true;
  return field;
}

// Leaves the form's fields and the search without the keyboard.
void unfocus(MarketSession& market, FormFocus form_focus) {
  // The search loses the keyboard in either case. The form takes the given focus, so Neither
  // clears it, while Quantity or Price moves it to that field.
  market.search_focus = false;
  if (market.form) market.form->focus = form_focus;
}

// Stacks are matched by the address of their item definition, not by its contents. Empty slots are
// skipped, no view counts as zero, and the sum stops at the largest value instead of wrapping.
std::uint64_t pack_total_of(const SessionState& state, const game::ItemDef* item) {
  const std::optional<InventoryView> view = current_view_copy(state);
  std::uint64_t total = 0;
  if (!view) return total;
  for (const std::optional<game::ItemStack>& s : view->slots)
    if (s && s->item == item) total = base::saturating_add(total, s->count);
  return total;
}

// A null item counts as zero, which also keeps it from being dereferenced.
std::uint64_t bank_count(const SessionState& state, const game::ItemDef* item) {
  return item != nullptr ? count_in_bank(current_bank_view(state), *item) : 0;
}

const game::ItemDef& coins() {
  // Looked up once, on the first call, and kept for the rest of the run.
  static const game::ItemDef* const found = game::item_by_key("coins");
  if (found == nullptr) base::stop_program("the content has no coins item");
  return *found;
}

// The largest q with P·q + floor(P·q·f / 10000) ≤ C, at most the largest
// signed 64-bit value. Every product is taken in 128 bits: P·q alone may
// pass 64 bits before the fee is added.
std::uint64_t largest_buy(std::uint64_t coins_held, std::uint64_t price, std::uint64_t fee_rate) {
  const auto fits = [&](std::uint64_t q) {
    const u128 value = u128{price} * q;
    // The first test has to come first: with the value within 64 bits, its product with the fee
    // rate still fits in 128.
    return value <= U64_MAX && value + value * fee_rate / 10'000 <= coins_held;
  };
  // The estimate charges the fee without rounding it down, so it is never above the answer, and
  // the loop climbs the rest. With 10 coins, a price of 10 and a fee rate of 100 it gives 100000 /
  // 101000 = 0; one item costs 10 plus a fee floored to 0, so the loop raises it to 1. The price
  // must not be zero, which max_order_quantity ensures.
  const u128 estimate = u128{coins_held} * 10'000 / (u128{price} * (10'000 + fee_rate));
  std::uint64_t q = estimate > I64_MAX ? I64_MAX : static_cast<std::uint64_t>(estimate);
  while (q < I64_MAX && fits(q + 1)) ++q;
  return q;
}

void step_quantity(SessionState& state, std::int64_t step) {
  MarketSession& market = *state.market_panel.session;
  MarketForm& form = *market.form;
  // Where no limit is known, as for a buy without a price, only the signed 64-bit bound holds.
  // Text that is no amount counts as 1 below.
  const std::uint64_t cap = max_order_quantity(state).value_or(I64_MAX);
  const std::uint64_t current = parse_amount(form.quantity.text).value_or(1);
  // Adding one before negating keeps the lowest signed value from overflowing: −10 becomes 9, then
  // 10.
  const std::uint64_t magnitude =
      step < 0 ? static_cast<std::uint64_t>(-(step + 1)) + 1 : static_cast<std::uint64_t>(step);
  std::uint64_t next = step < 0 ? base::saturating_sub(current, magnitude) : base::saturating_add(current, magnitude);
  // The floor of 1 is applied after the cap, so it wins when the cap is 0. From 5, a step of −10
  // stops at 0 and is raised to 1.
  next = std::max<std::uint64_t>(std::min(next, cap), 1);
  set_amount_text(form.quantity, next);
  form.placed = false;
  unfocus(market, FormFocus::Quantity);
}

void fill_most(SessionState& state) {
  MarketSession& market = *state.market_panel.session;
  const std::optional<std::uint64_t> most = max_order_quantity(state);
  // With no limit known, or a limit of zero, the typed quantity stays; the field still takes the
  // keyboard.
  if (most && *most > 0) set_amount_text(market.form->quantity, *most);
  market.form->placed = false;
  unfocus(market, FormFocus::Quantity);
}

void back_to_grid(SessionState& state) {
  MarketSession& market = *state.market_panel.session;
  // Remembered before the item is cleared, since the quote watch is ended only if an item was on
  // show.
  const bool was_shown = market.shown != nullptr;
  market.form.reset();
  market.shown = nullptr;
  market.scroll = 0.0f;
  if (was_shown) end_quote_watch(state);
}

}  // namespace

MarketForm new_order_form(protocol::OrderSide side, const game::ItemDef* item, std::optional<std::uint64_t> price) {
  MarketForm form;
  set_amount_text(form.quantity, 1);
  form.price = price_field(price);
  form.item = item;
  // Has to be one of the lengths is_duration accepts, or the form would start on a choice that no
  // button gives.
  form.duration = 7;
  form.side = side;
  return form;
}

void switch_order_side(MarketForm& form, protocol::OrderSide side, std::optional<std::uint64_t> price) {
  // Clicking the side already chosen returns here, so a typed price survives it.
  if (side == form.side) return;
  form.side = side;
  form.price = price_field(price);
  form.placed = false;
}

void fill_market_price(SessionState& state, const game::ItemDef* item, protocol::OrderSide side, std::uint64_t quantity) {
  if (!state.market_panel.session || item == nullptr) return;
  watch_item(state, item);
  // The quote held may still be that of an item watched earlier, so its presence alone does not
  // make it live for this one.
  const bool live = state.quote && state.quote->item == item;
  // Without a live quote this reads the kept history: the remembered best
  // prices first, else the newest traded day's average.
  const std::optional<std::uint64_t> price = market_quote(state, *item, side == protocol::OrderSide::Buy);
  MarketForm form = new_order_form(side, item, price);
  form.awaits_quote = !live;
  // Replaces the quantity of 1 that new_order_form wrote.
  set_amount_text(form.quantity, quantity);
  MarketSession& market = *state.market_panel.session;
  market.tab = MarketTab::Browse;
  market.shown = item;
  // The form is finished before it is moved in, so the session goes from the old form to the new
  // one in a single step.
  market.form = std::move(form);
  market.search_focus = false;
  market.scroll = 0.0f;
}

void open_item_page(SessionState& state, const game::ItemDef* item) {
  if (item == nullptr) return;
  // The bank's holding picks the side: none of the item there opens a buy for one, otherwise a
  // sell.
  if (bank_count(state, item) == 0) {
    fill_market_price(state, item, protocol::OrderSide::Buy, 1);
  } else {
    fill_market_price(state, item, protocol::OrderSide::Sell, std::max<std::uint64_t>(pack_total_of(state, item), 1));
  }
}

void set_market_page(SessionState& state, MarketTab page) {
  if (!state.market_panel.session) return;
  MarketSession& market = *state.market_panel.session;
  // Choosing Browse while an item is open there leads back to the grid. Any other choice changes
  // the tab and resets scroll and page, but leaves the item and its form in the session, so they
  // are still there on return.
  if (page != MarketTab::Browse || market.tab != MarketTab::Browse || market.shown == nullptr) {
    market.tab = page;
    unfocus(market, FormFocus::Neither);
    market.scroll = 0.0f;
    market.page = 0;
    if (page == MarketTab::Transactions && queue_market_request(state, mr::ShowOrders{std::nullopt}))
      state.my_orders_page_requests.push_back(0);
  } else {
    back_to_grid(state);
  }
  ask_more_market_rows(state);
}

std::optional<std::uint64_t> max_order_quantity(const SessionState& state) {
  const std::optional<MarketSession>& market = state.market_panel.session;
  if (!market || !market->form) return std::nullopt;
  const MarketForm& form = *market->form;
  // A sale is bounded by the bank's count alone and needs no price.
  if (form.side != protocol::OrderSide::Buy) return std::min(bank_count(state, form.item), I64_MAX);
  const std::optional<std::uint64_t> price = parse_amount(form.price.text);
  // A zero price would divide by zero in largest_buy, so it counts as no price.
  if (!price || *price == 0) return std::nullopt;
  return largest_buy(count_in_bank(current_bank_view(state), coins()), *price, broker_fee_rate(form.duration));
}

void submit_market_form(SessionState& state) {
  if (!state.market_panel.session || !state.market_panel.session->form) return;
  // Worked out anew at the click against the bank as it now stands; any verdict but ready stops
  // the order.
  const std::optional<CostBreakdown> cost = order_form_cost_lines(state, current_bank_view(state));
  if (!cost || cost->verdict.tag != VERDICT_READY) return;
  const MarketForm& form = *state.market_panel.session->form;
  const std::optional<std::uint64_t> quantity = parse_amount(form.quantity.text);
  const std::optional<std::uint64_t> price = parse_amount(form.price.text);
  if (!quantity || !price || form.item == nullptr) return;
  queue_market_request(state, mr::PlaceOrder{form.side, form.item, *quantity, *price, form.duration});
  // The queue call was handed the whole state, so the form is looked up again instead of trusting
  // the earlier reference. The price and duration stay for a further order, and only the quantity
  // returns to 1.
  if (state.market_panel.session && state.market_panel.session->form) {
    MarketForm& sent = *state.market_panel.session->form;
    set_amount_text(sent.quantity, 1);
    sent.placed = true;
  }
}

void ask_new_price(SessionState& state, std::uint64_t order_id, std::uint64_t now) {
  const auto order = std::find_if(state.my_orders.begin(), state.my_orders.end(),
                                  [&](const protocol::MyOrder& o) { return o.id == order_id; });
  // The lock ends at its own second: an order locked until 100 can be repriced when now is 100.
  if (order == state.my_orders.end() || now < order->locked_until || !state.market_panel.session) return;
  // Copied because the calls below take the whole state, and the iterator points into one of its
  // lists.
  const protocol::MyOrder chosen = *order;
  // The new price times the quantity stays within a signed 64-bit count.
  const std::uint64_t most = I64_MAX / std::max<std::uint64_t>(chosen.quantity, 1);
  open_amount_prompt(state, AmountPromptKind::OrderPrice, chosen.item, most, chosen.id, chosen.price);
  watch_item(state, chosen.item);
}

// What the hit's value means depends on its tag: a tab, a tile or row index, a number of days or a
// filter. Indices are compared with the lists as they are now, and one beyond the end does
// nothing.
void handle_market_form_input(SessionState& state, const MarketHit& hit, std::uint64_t now) {
  if (!state.market_panel.session) return;
  MarketSession& market = *state.market_panel.session;
  switch (hit.tag) {
    case MarketHitTag::Close: close_market(state); return;
    case MarketHitTag::Tab: set_market_page(state, static_cast<MarketTab>(hit.value)); return;
    case MarketHitTag::Category:
      market.category = static_cast<std::uint8_t>(hit.value);
      market.scroll = 0.0f;
      wanted_quote_items(state);
      return;
    case MarketHitTag::BrowseTile: {
      const std::vector<const game::ItemDef*>& items = kept_market_item_list(market);
      if (hit.value < items.size()) open_item_page(state, items[hit.value]);
      return;
    }
    case MarketHitTag::Back:
      back_to_grid(state);
      wanted_quote_items(state);
      return;
    case MarketHitTag::ChartMode: market.chart_mode = static_cast<ChartKind>(hit.value); return;
    case MarketHitTag::HistoryWindow:
      if (hit.value == 30 || hit.value == 90) market.history_window = static_cast<std::uint32_t>(hit.value);
      return;
    case MarketHitTag::Side: {
      if (market.shown == nullptr) return;
      const auto side = static_cast<protocol::OrderSide>(hit.value);
      // The best price differs by side, so it is read for the side clicked, not the one the form
      // still has.
      const std::optional<std::uint64_t> price = market_quote(state, *market.shown, side == protocol::OrderSide::Buy);
      if (market.form) switch_order_side(*market.form, side, price);
      return;
    }
    case MarketHitTag::QuantityStep:
      if (market.form) step_quantity(state, hit.step);
      return;
    case MarketHitTag::QuantityAll:
      if (market.form) fill_most(state);
      return;
    case MarketHitTag::MarketPrice: {
      if (!market.form || market.form->item == nullptr) return;
      MarketForm& form = *market.form;
      const std::optional<std::uint64_t> price = market_quote(state, *form.item, form.side == protocol::OrderSide::Buy);
      // Without any known price the typed one stays, and so does the focus.
      if (!price) return;
      set_amount_text(form.price, *price);
      form.placed = false;
      unfocus(market, FormFocus::Price);
      return;
    }
    case MarketHitTag::Duration:
      if (market.form && is_duration(hit.value)) {
        market.form->duration = static_cast<std::uint32_t>(hit.value);
        market.form->placed = false;
      }
      return;
    case MarketHitTag::Confirm: submit_market_form(state); return;
    case MarketHitTag::ModifyOrder:
      // The row is turned into an order id at once, and ask_new_price finds the order again by
      // that id.
      if (hit.value < state.my_orders.size()) ask_new_price(state, state.my_orders[hit.value].id, now);
      return;
    case MarketHitTag::CancelOrder:
      if (hit.value < state.my_orders.size()) queue_market_request(state, mr::Cancel{state.my_orders[hit.value].id});
      return;
    case MarketHitTag::Filter:
      market.filter = static_cast<TransactionFilter>(hit.value);
      // A filter changes which rows are counted, so the old page number would point at other rows.
      market.page = 0;
      ask_more_market_rows(state);
      return;
    case MarketHitTag::Older: {
      const std::optional<TransactionPage> rows = transaction_page(state);
      // The page advances only while held rows follow it. The request for more rows below is made
      // either way, so a click on the last held page can still fetch some.
      if (rows && rows->older) ++market.page;
      ask_more_market_rows(state);
      return;
    }
    case MarketHitTag::Newer: {
      const std::optional<TransactionPage> rows = transaction_page(state);
      if (rows && rows->newer && market.page > 0) --market.page;
      ask_more_market_rows(state);
      return;
    }
    // The text fields are left to place_market_caret, which needs the pointer's position as well.
    case MarketHitTag::TitleBar: case MarketHitTag::Search: case MarketHitTag::QuantityField:
    case MarketHitTag::PriceField: case MarketHitTag::Inside: case MarketHitTag::Outside: return;
  }
}

}  // namespace dm::client
