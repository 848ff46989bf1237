/*
 * Chooses the data behind the depth and history charts of an item. Both functions prefer the live
 * quote, which shown_quote accepts only if the market and the quote agree on the item. Otherwise
 * the depth chart is built empty and the history falls back on the kept days.
 */
#include "client/screen/market/charts.hpp"

#include <algorithm>
#include <span>

#include "client/session/market/price.hpp"

namespace dm::client {

namespace {

constexpr std::uint64_t SECONDS_PER_DAY = 86'400;

// The live quote, while the market shows this item and the quote is for it.
const MarketQuote* shown_quote(const SessionState& state, const game::ItemDef& item) {
  const auto& market = state.market_panel.session;
  // Items are compared by address, so callers must pass the same definition object that the
  // session points to.
  if (!market || market->shown != &item || !state.quote || state.quote->item != &item) return nullptr;
  return &*state.quote;
}

}  // namespace

DepthChart depth_chart_data(const SessionState& state, const game::ItemDef& item, const shapes::Rect& area) {
  if (const MarketQuote* quote = shown_quote(state, item)) return build_depth_chart(quote->wanted, quote->for_sale, area);
  return build_depth_chart({}, {}, area);
}

std::pair<std::vector<game::HistoryDay>, std::uint64_t> history_days(const SessionState& state,
                                                                      const game::ItemDef& item, std::uint64_t now) {
  std::uint64_t today = now / SECONDS_PER_DAY;
  const PriceHistory* history = price_history_of(state, item.key);
  // A history that is ahead of the local clock moves today forward: at 864,000 seconds the clock
  // says day 10, but a last day of 11 makes it 11. This applies even when the quote supplies the
  // days.
  if (history != nullptr) today = std::max(today, history->last_day);
  if (const MarketQuote* quote = shown_quote(state, item)) return {quote->days, today};
  if (history != nullptr) return {history->days, today};
  return {{}, today};
}

}  // namespace dm::client
