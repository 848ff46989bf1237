#pragma once
// The market's lists, built afresh whenever asked so that the layout, the
// input pass and the drawing see the same ones: the shown page of past
// transactions (the browse list is the model's, in market_list.hpp).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/session/market/market_list.hpp"
#include "client/session/session_state.hpp"
#include "game/content/defs.hpp"

namespace dm::client {

inline constexpr std::uint64_t TRANSACTIONS_PER_PAGE = 10;

struct TransactionPage {
  std::vector<MarketListing> rows;  // at most ten
  std::uint64_t first = 0;          // the first row's place among those passing the filter
  std::uint64_t total = 0;          // how many pass the filter
  bool more_on_server = false;
  bool older = false;
  bool newer = false;
};

// None while no market is open.
std::optional<TransactionPage> transaction_page(const SessionState& state);

// "{} wanted" and "{} for sale": in full while both fit the width with 14
// units between them, else in the compact form.
std::pair<std::string, std::string> order_book_counts_text(std::uint64_t wanted, std::uint64_t for_sale, float width);

}  // namespace dm::client
