/*
 * Cuts the held transactions down to the page on show and words the two counts of the order book.
 * A page is worked out from the session state on each call: the listings are filtered first and
 * cut into tens afterwards, so places and totals count only the rows that pass.
 */
#include "client/screen/market/list.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/numeric.hpp"
#include "client/text/amount.hpp"
#include "client/art/text.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"

namespace dm::client {

namespace {

// Expired and cancelled orders share one filter. A value outside the listed filters lets nothing
// through.
bool passes_filter(TransactionFilter filter, protocol::TransactionKind kind) {
  using K = protocol::TransactionKind;
  switch (filter) {
    case TransactionFilter::All: return true;
    case TransactionFilter::Sold: return kind == K::Sold;
    case TransactionFilter::Bought: return kind == K::Bought;
    case TransactionFilter::Fees: return kind == K::Fee;
    case TransactionFilter::Orders: return kind == K::Expired || kind == K::Cancelled;
  }
  return false;
}

}  // namespace

std::optional<TransactionPage> transaction_page(const SessionState& state) {
  const auto& market = state.market_panel.session;
  if (!market) return std::nullopt;
  std::vector<const MarketListing*> passing;
  for (const MarketListing& t : state.market_listings) {
    // Only pointers are gathered here, so the rows of the chosen page are the only ones copied.
    if (passes_filter(market->filter, t.kind)) passing.push_back(&t);
  }
  TransactionPage page;
  page.total = passing.size();
  page.first = base::saturating_mul(market->page, TRANSACTIONS_PER_PAGE);
  // With 25 rows passing, page 2 starts at place 20 and takes five. A page past the end has no
  // rows but still reports the total.
  if (page.first < page.total) {
    const std::uint64_t end = std::min(page.total, page.first + TRANSACTIONS_PER_PAGE);
    for (std::uint64_t i = page.first; i < end; ++i) page.rows.push_back(*passing[i]);
  }
  page.more_on_server = state.market_panel.more_transactions;
  // Older rows are offered only from those held: a held transaction carries
  // no key to ask the server for the ones before it.
  page.older = base::saturating_add(page.first, TRANSACTIONS_PER_PAGE) < page.total;
  page.newer = market->page != 0;
  return page;
}

std::pair<std::string, std::string> order_book_counts_text(std::uint64_t wanted, std::uint64_t for_sale, float width) {
  std::string first = fmt::format("{} wanted", format_thousands(wanted));
  std::string second = fmt::format("{} for sale", format_thousands(for_sale));
  // Both counts change form together, even if only one of them is long.
  if (width >= text_width(first, 13, true) + 14 + text_width(second, 13, true)) return {first, second};
  return {fmt::format("{} wanted", format_compact_amount(wanted).text),
          fmt::format("{} for sale", format_compact_amount(for_sale).text)};
}

}  // namespace dm::client
