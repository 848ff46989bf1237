/*
 * Puts the market's requests on the queue in the session state and works out which browse items
 * need live quotes. The items in view are compared with the list kept from the last call, so an
 * unchanged view queues nothing.
 */
#include "client/session/market/quotes.hpp"

#include <utility>
#include <vector>

#include "client/session/market/market_list.hpp"

namespace dm::client {

namespace {

constexpr float ROW_PITCH = 108.0f;
constexpr float ROW_HEIGHT = 100.0f;
constexpr float VIEW_HEIGHT = 344.0f;
constexpr std::size_t PER_ROW = 7;
constexpr std::size_t MOST_WATCHED = 35;

}  // namespace

bool queue_market_request(SessionState& state, protocol::MarketRequest request) {
  if (!state.market_panel.session || !state.world || !std::holds_alternative<session_phase::Playing>(state.phase))
    return false;
  state.market_requests.push_back(std::move(request));
  return true;
}

void watch_item(SessionState& state, const game::ItemDef* item) {
  if (state.quote && state.quote->item != item) state.quote.reset();
  queue_market_request(state, protocol::market_request::ShowItem{item});
}

void wanted_quote_items(SessionState& state) {
  if (!std::holds_alternative<session_phase::Playing>(state.phase) || !state.world) return;
  const std::optional<MarketSession>& market = state.market_panel.session;
  if (market && (market->tab != MarketTab::Browse || market->shown != nullptr)) return;
  const std::vector<const game::ItemDef*>& items = kept_market_item_list(market ? *market : MarketSession{});
  const float scroll = market ? market->scroll : 0.0f;

  std::vector<const game::ItemDef*> wanted;
  // A row counts once any part of it shows. At scroll 0 the tops 0, 108, 216 and 324 lie above
  // 344, giving 28 items; at scroll 90 row 0 still shows its last 10 units and row 4 begins at
  // 432, giving the full 35.
  for (std::size_t row = 0; row * PER_ROW < items.size() && wanted.size() < MOST_WATCHED; ++row) {
    const float top = ROW_PITCH * static_cast<float>(row);
    if (!(top < scroll + VIEW_HEIGHT)) break;
    if (!(top + ROW_HEIGHT > scroll)) continue;
    for (std::size_t k = row * PER_ROW; k < items.size() && k < (row + 1) * PER_ROW && wanted.size() < MOST_WATCHED; ++k)
      wanted.push_back(items[k]);
  }
  if (state.wanted_quote_items == wanted) return;
  // Pushed directly, since queue_market_request refuses while no market is open and the grid's
  // first items are wanted then too.
  state.market_requests.push_back(protocol::market_request::WatchItems{wanted});
  state.wanted_quote_items = std::move(wanted);
}

}  // namespace dm::client
