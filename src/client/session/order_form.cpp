/*
 * Picks a price for the market order form and writes it into the price field. A quote goes through
 * take_awaited_quote, which asks best_book_price; that turns to the traded days only when both
 * sides of the book are empty.
 */
#include "client/session/order_form.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "base/numeric.hpp"

namespace dm::client {

namespace {

using u128 = unsigned __int128;
using base::U64_MAX;

}  // namespace

std::optional<std::uint64_t> latest_day_average(std::span<const game::HistoryDay> days) {
  const game::HistoryDay* latest = nullptr;
  for (const game::HistoryDay& d : days) {
    // Days without trades are skipped, so the division below never has a zero count.
    if (d.count != 0 && (latest == nullptr || d.day >= latest->day)) latest = &d;
  }
  if (latest == nullptr) return std::nullopt;
  // Adding half the count first rounds to nearest: total 7 over count 2 gives (7 + 1) / 2 = 4. In
  // 128 bits the sum cannot wrap.
  const u128 average = (u128{latest->total} + latest->count / 2) / latest->count;
  return std::max<std::uint64_t>(average > U64_MAX ? U64_MAX : static_cast<std::uint64_t>(average), 1);
}

std::optional<std::uint64_t> best_book_price(const MarketQuote& book, bool buying) {
  std::optional<std::uint64_t> for_sale;
  std::optional<std::uint64_t> wanted;
  if (!book.for_sale.empty()) for_sale = book.for_sale.front().price;
  if (!book.wanted.empty()) wanted = book.wanted.front().price;
  if (buying && for_sale) return for_sale;
  if (wanted) return wanted;
  if (for_sale) return for_sale;
  return latest_day_average(book.days);
}

void set_amount_text(MarketTextField& field, std::uint64_t n) {
  field.text = std::to_string(n);
  field.caret = field.text.size();
  field.filled = true;
}

void take_awaited_quote(MarketSession& market, const MarketQuote& quote) {
  if (!market.form) return;
  MarketForm& form = *market.form;
  if (!form.awaits_quote || form.item != quote.item) return;
  // The wait ends even if the price is then left alone.
  form.awaits_quote = false;
  if (!form.price.filled) return;
  if (const std::optional<std::uint64_t> price = best_book_price(quote, form.side == protocol::OrderSide::Buy))
    set_amount_text(form.price, *price);
}

}  // namespace dm::client
