/*
 * Checks which market items a session asks to watch as the item grid scrolls. One state goes
 * through the calls, and its growing request list shows whether each call asked again, so the
 * steps depend on their order.
 */
#include "client/session/market/quotes.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "client/screen/market/list.hpp"

namespace dm::client {
namespace {

SessionState playing() {
  SessionState state = new_session_state();
  state.phase = session_phase::Playing{};
  state.world.emplace();
  return state;
}

// Reads the request at that position; std::get throws if it is of another kind.
std::vector<const game::ItemDef*> watched(const SessionState& state, std::size_t at) {
  const auto& request = std::get<protocol::market_request::WatchItems>(state.market_requests.at(at));
  return request.items;
}

TEST(WantedQuoteItems, ItemsInViewAskedOnceAChange) {
  SessionState state = playing();
  const std::vector<const game::ItemDef*> all = market_item_list(MarketSession{});
  // The widest slices below end at item 35, so a longer list keeps their iterators valid.
  ASSERT_GT(all.size(), 42u);

  wanted_quote_items(state);  // no market: the grid's first items
  ASSERT_EQ(state.market_requests.size(), 1u);
  EXPECT_EQ(watched(state, 0), std::vector<const game::ItemDef*>(all.begin(), all.begin() + 28));
  wanted_quote_items(state);
  EXPECT_EQ(state.market_requests.size(), 1u);  // the same list is not asked again

  state.market_panel.session.emplace();
  state.market_panel.session->scroll = 100;  // row 0 has left the view: rows 1 to 4
  wanted_quote_items(state);
  ASSERT_EQ(state.market_requests.size(), 2u);
  EXPECT_EQ(watched(state, 1), std::vector<const game::ItemDef*>(all.begin() + 7, all.begin() + 35));

  // At 7 items a row, one step less than 100 keeps row 0 in view: 5 x 7 = 35.
  state.market_panel.session->scroll = 99;  // rows 0 to 4: 35 items, the most
  wanted_quote_items(state);
  ASSERT_EQ(state.market_requests.size(), 3u);
  EXPECT_EQ(watched(state, 2).size(), 35u);

  state.market_panel.session->tab = MarketTab::Orders;
  state.market_panel.session->scroll = 0;
  wanted_quote_items(state);
  EXPECT_EQ(state.market_requests.size(), 3u);
  // Without a market session the playing state asked for 28 items above, so here the phase holds
  // the request back.
  state.phase = session_phase::Connecting{};
  state.market_panel.session.reset();
  wanted_quote_items(state);
  EXPECT_EQ(state.market_requests.size(), 3u);
}

}  // namespace
}  // namespace dm::client
