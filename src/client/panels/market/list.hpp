#pragma once
// The market's lists, built afresh whenever asked so that the layout, the
// input pass and the drawing see the same ones: the browse list of tradable
// items and the shown page of past transactions.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/session/session_state.hpp"
#include "game/content/defs.hpp"

namespace dm::client {

inline constexpr std::uint64_t TRANSACTIONS_PER_PAGE = 10;

struct TransactionPage {
  std::vector<MarketListing> rows;  // at most ten
  std::uint64_t first = 0;          // the first row's place among those passing the filter
  std::uint64_t total = 0;          // how many pass the filter
  std::uint8_t more_on_server = 0;
  std::uint8_t older = 0;
  std::uint8_t newer = 0;
};

// Whether a catalogue item belongs in the browse list: never the coins or a
// bound item; in the market's category; its name holds the search text,
// both in full lower case.
bool filter_market_items(const MarketSession& market, const game::ItemDef& item);

// The catalogue's items that pass, in catalogue order.
std::vector<const game::ItemDef*> market_item_list(const MarketSession& market);

// None while no market is open.
std::optional<TransactionPage> transaction_page(const SessionState& state);

// "{} wanted" and "{} for sale": in full while both fit the width with 14
// units between them, else in the compact form.
std::pair<std::string, std::string> order_book_counts_text(std::uint64_t wanted, std::uint64_t for_sale, float width);

}  // namespace dm::client
