/*
 * Works out what a new order or a price change costs, with fee and tax, and whether the player can
 * place it. The form's path gathers the bank counts, open orders and order limit, then
 * market_cost_lines prices them against the book; the price change path reads the amount prompt
 * and the player's own order. Both split the units into those the book fills at once and those
 * left resting. Products and sums use 128 bits or saturate, so large inputs clamp instead of
 * wrapping.
 */
#include "client/session/market/price.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include <fmt/format.h>

#include "base/invariant.hpp"
#include "base/numeric.hpp"
#include "client/text/amount.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"
#include "game/market/order_book.hpp"
#include "game/refusals.hpp"

namespace dm::client {

namespace {

using u128 = unsigned __int128;
using base::U64_MAX;
// An order whose quantity times price reaches 2^63 is refused. The product of two 64-bit values
// fits in 128 bits, so the test itself cannot overflow.
constexpr u128 TOO_EXPENSIVE = u128{1} << 63;
// Only the label reads this; the amounts divide by 25 to take the same 4%, so the two must change
// together.
constexpr std::uint64_t SALES_TAX_PERCENT = 4;

std::uint64_t saturate_u64(u128 v) { return v > U64_MAX ? U64_MAX : static_cast<std::uint64_t>(v); }

// The rate is in basis points and the result is truncated: 999 at a rate of 100 gives 9. The
// product is taken in 128 bits before the division.
std::uint64_t fee_of(std::uint64_t value, std::uint32_t days) {
  return static_cast<std::uint64_t>(u128{value} * broker_fee_rate(days) / 10'000);
}

std::string fee_label(std::uint32_t days) {
  return fmt::format("Broker fee {}", game::format_basis_points(broker_fee_rate(days)));
}

std::string tax_label() { return fmt::format("Sales tax {}%", SALES_TAX_PERCENT); }

// The kind is stored as a bare number that verdict_text casts back, so the ready and placed tags
// must differ from each refusal kind.
constexpr OrderVerdict refusal(game::MarketRefusalKind kind, std::uint32_t detail = 0) {
  return OrderVerdict{static_cast<std::uint32_t>(kind), detail};
}

struct Fills {
  std::uint64_t filled = 0;
  u128 value = 0;  // fits: the counts sum to at most one u64
};

Fills take_fills(bool buying, const MarketQuote& book, std::uint64_t quantity, std::uint64_t limit) {
  // A buyer is matched against the offers for sale, a seller against the wanted orders.
  const auto& other = buying ? book.for_sale : book.wanted;
  Fills out;
  for (const game::Fill& f : game::fill_from_order_book(buying, other, quantity, limit)) {
    out.filled = base::saturating_add(out.filled, f.count);
    out.value += u128{f.price} * f.count;
  }
  return out;
}

// The tax of the units a sale takes at once, truncated line by line.
std::uint64_t fill_tax(const MarketQuote& book, std::uint64_t filled) {
  std::uint64_t tax = 0;
  std::uint64_t left = filled;
  for (const game::BookOrder& line : book.wanted) {
    if (left == 0) break;
    const std::uint64_t units = std::min(line.quantity, left);
    // Truncating each line matters: two lines worth 40 each are taxed 1 + 1 = 2, where 80 taken
    // together would give 3. The walk starts at the front of the wanted orders, so it relies on
    // fills being taken in that order.
    tax = base::saturating_add(tax, base::saturating_mul(units, line.price) / 25);
    left -= units;
  }
  return tax;
}

const MarketQuote& book_for(const SessionState& state, const game::ItemDef* item) {
  // Static, so that a reference to it stays valid after the return. With no quote for this item,
  // the costs see an empty book and nothing fills at once.
  static const MarketQuote empty;
  if (state.quote && state.quote->item == item) return *state.quote;
  return empty;
}

const game::ItemDef& coins_item() {
  const game::ItemDef* coins = game::item_by_key("coins");
  if (coins == nullptr) base::stop_program("the content has no coins item");
  return *coins;
}

std::uint64_t coins_in_bank(const std::optional<BankView>& bank) { return count_in_bank(bank, coins_item()); }

}  // namespace

// Each bound is exclusive: 7 days give 200 basis points, 8 give 250, and 31 or more give 300.
std::uint64_t broker_fee_rate(std::uint32_t days) {
  static constexpr std::array<std::uint64_t, 5> RATES = {100, 150, 200, 250, 300};
  if (days < 2) return RATES[0];
  if (days < 4) return RATES[1];
  if (days < 8) return RATES[2];
  if (days < 31) return RATES[3];
  return RATES[4];
}

std::uint32_t order_limit(const SessionState& state) {
  // Stays 0 without a world or a Trading entry, so the limit is then the one for zero experience.
  std::uint32_t xp = 0;
  if (state.world) {
    for (const protocol::SkillXp& s : state.world->header.skills) {
      if (s.skill == game::Skill::Trading) {
        xp = s.xp;
        break;
      }
    }
  }
  // The trading skill's own unlock rule: the level from 6 on, else 5.
  const auto& unlocks = game::skill_def(game::Skill::Trading).unlocks;
  if (!unlocks) base::stop_program("the trading skill unlocks open orders");
  return unlocks->counts(game::skill_level_for_xp(xp));
}

CostBreakdown market_cost_lines(const MarketForm& form, const MarketQuote& book, const OrderResources& means) {
  const bool buying = form.side == protocol::OrderSide::Buy;
  const auto quantity_typed = parse_amount(form.quantity.text);
  const auto price_typed = parse_amount(form.price.text);
  const std::uint64_t quantity = quantity_typed.value_or(0);
  const std::uint64_t price = price_typed.value_or(0);
  // A missing quantity or price counts as 0 here, so it cannot trip this test; the verdict reports
  // it separately.
  const bool too_large = u128{quantity} * price >= TOO_EXPENSIVE;

  Fills fills;
  if (quantity_typed && price_typed && !too_large) fills = take_fills(buying, book, quantity, price);
  // The units left over are valued at the typed price. Buying 10 at 100, with 4 filled at 90,
  // gives 360 + 600 = 960; at a rate of 100 the fee is 9 and the buyer pays 969.
  const std::uint64_t rest =
      price_typed ? base::saturating_mul(price, base::saturating_sub(quantity, fills.filled)) : 0;
  const std::uint64_t total = saturate_u64(fills.value + rest);
  const std::uint64_t fee = fee_of(total, form.duration);

  CostBreakdown out;
  out.lines.push_back({"Total", total, CostLineKind::Plain});
  out.lines.push_back({fee_label(form.duration), fee, buying ? CostLineKind::Added : CostLineKind::Subtracted});
  std::uint64_t coins_needed = 0;
  if (buying) {
    out.final_label = "You pay";
    out.final_amount = base::saturating_add(total, fee);
    coins_needed = out.final_amount;
  } else {
    const std::uint64_t taken = fill_tax(book, fills.filled);
    // The resting units are taxed as one amount, the filled ones line by line.
    const std::uint64_t tax = base::saturating_add(taken, rest / 25);
    out.lines.push_back({tax_label(), tax, CostLineKind::Subtracted});
    out.final_label = "You get";
    out.final_amount = base::saturating_sub(base::saturating_sub(total, fee), tax);
    // A seller needs coins only for the part of the fee that the immediate sales, less their tax,
    // do not cover. A fee of 30 against sales of 25 taxed 1 leaves 6 to find.
    coins_needed = base::saturating_sub(fee, base::saturating_sub(saturate_u64(fills.value), taken));
  }
  const std::string_view name = form.item != nullptr ? form.item->name : std::string_view();
  out.heading = fmt::format("{} {} {}", buying ? "Buy" : "Sell", format_thousands(quantity), name);

  using game::MarketRefusalKind;
  // The first failing test decides the one refusal shown. Unreadable input must be caught first,
  // because the later tests would work with the zeros standing in for it.
  if (!quantity_typed) {
    out.verdict = refusal(MarketRefusalKind::BadQuantity);
  } else if (!price_typed) {
    out.verdict = refusal(MarketRefusalKind::BadPrice);
  } else if (too_large) {
    out.verdict = refusal(MarketRefusalKind::TooExpensive);
  } else if (!buying && means.items_held < quantity) {
    out.verdict = refusal(MarketRefusalKind::NotEnoughItems);
  } else if (means.coins_held < coins_needed) {
    out.verdict = refusal(MarketRefusalKind::NotEnoughCoins);
  } else if (fills.filled != quantity && means.open_orders >= means.order_limit) {
    // An order that fills at once never rests on the book, so the limit
    // does not stop it.
    out.verdict = refusal(MarketRefusalKind::TooManyOrders, means.order_limit);
  } else {
    out.verdict = OrderVerdict{VERDICT_READY, 0};
  }
  // A placed form overrides any refusal, even one found after the order used up the coins or
  // items.
  if (form.placed) out.verdict = OrderVerdict{VERDICT_PLACED, 0};
  return out;
}

std::optional<CostBreakdown> order_form_cost_lines(const SessionState& state, const std::optional<BankView>& bank) {
  const auto& session = state.market_panel.session;
  if (!session || !session->form) return std::nullopt;
  const MarketForm& form = *session->form;
  OrderResources means;
  means.items_held = form.item != nullptr ? count_in_bank(bank, *form.item) : 0;
  means.coins_held = coins_in_bank(bank);
  // Clamped before narrowing, so a huge count cannot wrap to a small one and pass the limit test.
  means.open_orders = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(state.my_orders.size(), std::numeric_limits<std::uint32_t>::max()));
  means.order_limit = order_limit(state);
  return market_cost_lines(form, book_for(state, form.item), means);
}

// Returns nothing unless the prompt is asking for an order's price, a market session exists and
// the order is still among the player's own.
std::optional<CostBreakdown> order_cost_lines(const SessionState& state, const std::optional<BankView>& bank) {
  const AmountPrompt& picker = state.amount_prompt;
  if (picker.kind != AmountPromptKind::OrderPrice || !state.market_panel.session) return std::nullopt;
  const auto order = std::find_if(state.my_orders.begin(), state.my_orders.end(),
                                  [&](const protocol::MyOrder& o) { return o.id == picker.order; });
  if (order == state.my_orders.end()) return std::nullopt;
  const MarketQuote& book = book_for(state, order->item);
  const bool buying = order->side == protocol::OrderSide::Buy;
  // The order's extra field serves as the days that set the fee rate.
  const std::uint32_t days = order->extra;

  const auto typed = parse_amount(picker.text);
  // The typed price is capped at the prompt's largest, so the heading, costs and same-price test
  // all use the capped value.
  const std::uint64_t new_price = typed ? std::min(*typed, picker.largest) : 0;
  const bool changed = typed && new_price != order->price;
  Fills fills;
  if (changed) fills = take_fills(buying, book, order->left, new_price);
  const std::uint64_t resting = base::saturating_sub(order->left, fills.filled);
  // Only the units left resting are charged; an unchanged price costs no fee.
  const std::uint64_t fee = changed ? fee_of(base::saturating_mul(new_price, resting), days) : 0;

  CostBreakdown out;
  std::uint64_t coins_needed = 0;
  if (buying) {
    const u128 old_value = u128{order->price} * order->left;
    // Raising 5 units from 100 to 110 with no fills and a rate of 100 gives 500 before and 550
    // after, a fee of 5 and 55 to pay. Lowering them to 80 gives 400, a fee of 4 and 96 back.
    const u128 new_value = changed ? u128{new_price} * resting + fills.value : old_value;
    const bool lower = new_value < old_value;
    out.lines.push_back(
        {"Price change", saturate_u64(lower ? old_value - new_value : new_value - old_value),
         lower ? CostLineKind::Subtracted : CostLineKind::Added});
    out.lines.push_back({fee_label(days), fee, CostLineKind::Added});
    const u128 cost = new_value + fee;
    if (cost >= old_value) {
      out.final_label = "You pay";
      out.final_amount = saturate_u64(cost - old_value);
      coins_needed = out.final_amount;
    } else {
      out.final_label = "You get";
      out.final_amount = saturate_u64(old_value - cost);
    }
  } else {
    const std::uint64_t taken = fill_tax(book, fills.filled);
    if (fills.value != 0) {
      out.lines.push_back({"Sold now", saturate_u64(fills.value), CostLineKind::Plain});
      out.lines.push_back({tax_label(), taken, CostLineKind::Subtracted});
      out.lines.push_back({fee_label(days), fee, CostLineKind::Subtracted});
      const u128 costs = u128{taken} + fee;
      // Tested before subtracting, since the 128-bit values are unsigned and would wrap below
      // zero.
      if (fills.value >= costs) {
        out.final_label = "You get";
        out.final_amount = saturate_u64(fills.value - costs);
      } else {
        out.final_label = "You pay";
        out.final_amount = saturate_u64(costs - fills.value);
      }
    } else {
      out.lines.push_back({fee_label(days), fee, CostLineKind::Plain});
      out.final_label = "You pay";
      out.final_amount = fee;
    }
    coins_needed = fee;
  }
  out.heading = typed ? fmt::format("Set price {}", format_thousands(new_price)) : std::string("Set price");

  using game::MarketRefusalKind;
  if (!typed) {
    out.verdict = refusal(MarketRefusalKind::BadPrice);
  } else if (new_price == order->price) {
    out.verdict = refusal(MarketRefusalKind::SamePrice);
  } else if (coins_in_bank(bank) < coins_needed) {
    out.verdict = refusal(MarketRefusalKind::NotEnoughCoins);
  } else {
    out.verdict = OrderVerdict{VERDICT_READY, 0};
  }
  return out;
}

std::uint64_t count_in_bank(const std::optional<BankView>& bank, const game::ItemDef& item) {
  // Without a bank view the count is 0, so orders are judged as if the player held nothing.
  return bank ? count_in_bank(bank->items, bank->tabs, item) : 0;
}

std::uint64_t count_in_bank(const game::Inventory& items, const BankTabs& tabs, const game::ItemDef& item) {
  std::uint64_t total = 0;
  for (const std::optional<game::ItemStack>& s : items) {
    if (s && s->item == &item) total = base::saturating_add(total, s->count);
  }
  // Only the first pile counts: a tab's pile is the same item seen again.
  for (const auto& tab : tabs) {
    for (const game::ItemStack& pile : tab) {
      // Returns at the first matching pile: 3 in the items and a pile of 5 give 8, even if another
      // tab holds a pile too.
      if (pile.item == &item) return base::saturating_add(total, pile.count);
    }
  }
  return total;
}

const PriceHistory* price_history_of(const SessionState& state, std::string_view key) {
  // Leaves before a string is built from the key for the lookup.
  if (state.price_histories.empty()) return nullptr;
  const auto it = state.price_histories.find(std::string(key));
  return it == state.price_histories.end() ? nullptr : &it->second;
}

std::optional<std::uint64_t> market_quote(const SessionState& state, const game::ItemDef& item, bool buying) {
  // A live quote for the item settles the answer, even when it yields no price; the history is not
  // consulted then.
  if (state.quote && state.quote->item == &item) return best_book_price(*state.quote, buying);
  const PriceHistory* history = price_history_of(state, item.key);
  if (history == nullptr) return std::nullopt;
  // From the history, the buyer's side is the best offer for sale. If that is missing the opposite
  // side is used, and after it the latest day's average.
  const auto& first = buying ? history->best_for_sale : history->best_wanted;
  const auto& second = buying ? history->best_wanted : history->best_for_sale;
  if (first) return first;
  if (second) return second;
  return latest_day_average(history->days);
}

std::string verdict_text(const OrderVerdict& verdict) {
  // Tested before the cast below, because placed is no refusal kind.
  if (verdict.tag == VERDICT_PLACED) return capitalize_first("order placed");
  game::MarketRefusal refusal(static_cast<game::MarketRefusalKind>(verdict.tag));
  // The detail carries the order limit, which this refusal's text needs.
  if (refusal.kind == game::MarketRefusalKind::TooManyOrders) refusal.open_orders = verdict.detail;
  return capitalize_first(game::text(refusal));
}

}  // namespace dm::client
