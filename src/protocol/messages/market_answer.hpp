#pragma once
// Everything the market tells the player: snapshots of quotes, the book of
// one item, the player's own orders and a page of transactions, and notices
// of trades, of what happened while away, and of a refused request.
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "game/content/defs.hpp"
#include "game/refusals.hpp"
#include "protocol/messages/client_message.hpp"
#include "protocol/messages/list_edits.hpp"
#include "protocol/messages/server_records.hpp"
#include "protocol/wire/codec.hpp"

namespace dm::protocol {

// One day of an item's market history, its day absolute (days since 1970).
struct PriceDay {
  std::uint64_t day = 0;
  std::uint64_t traded = 0;
  std::uint64_t lowest = 0;
  std::uint64_t highest = 0;
  std::uint64_t value = 0;  // coins paid in all; the average is value / max(traded, 1)
  bool operator==(const PriceDay&) const = default;
};

struct Quote {
  const game::ItemDef* item = nullptr;
  std::optional<std::uint64_t> sell_price;  // lowest offered; absent when nothing is for sale
  std::optional<std::uint64_t> buy_price;   // highest wanted; absent when nothing is wanted
  std::uint64_t base = 0;
  std::vector<PriceDay> history;
  bool operator==(const Quote&) const = default;
};

struct MarketBook {
  const game::ItemDef* item = nullptr;
  std::vector<BookLine> sell_lines;  // lowest price first
  std::vector<BookLine> buy_lines;   // highest price first
  std::vector<PriceDay> history;
  std::uint64_t for_sale = 0;
  std::uint64_t wanted = 0;
  bool operator==(const MarketBook&) const = default;
};

enum class TransactionKind : std::uint8_t { Sold, Bought, Fee, Expired, Cancelled };
inline constexpr std::uint32_t TRANSACTION_KINDS = 5;

struct Transaction {
  std::uint64_t time = 0;
  TransactionKind kind = TransactionKind::Sold;
  const game::ItemDef* item = nullptr;
  std::uint64_t count = 0;
  std::uint64_t price = 0;
  std::int64_t coins = 0;  // gained (positive) or paid (negative)
  bool operator==(const Transaction&) const = default;
};

enum class TradeKind : std::uint8_t { Sold, Bought, Expired };
inline constexpr std::uint32_t TRADE_KINDS = 3;

struct TradeNotice {
  TradeKind kind = TradeKind::Sold;
  const game::ItemDef* item = nullptr;
  std::uint64_t count = 0;
  std::uint64_t coins = 0;
  std::uint64_t tax = 0;
  bool operator==(const TradeNotice&) const = default;
};

namespace market_answer {
struct Quotes {
  std::vector<Quote> quotes;
  bool operator==(const Quotes&) const = default;
};
// The book is `MarketBook` itself.
struct MyOrders {
  std::vector<MyOrder> orders;
  bool operator==(const MyOrders&) const = default;
};
struct Transactions {
  std::vector<Transaction> page;
  bool more = false;  // older entries exist
  bool operator==(const Transactions&) const = default;
};
struct Trades {
  std::vector<TradeNotice> trades;
  bool operator==(const Trades&) const = default;
};
struct WhileAway {
  std::uint32_t filled = 0;
  std::uint32_t expired = 0;
  bool operator==(const WhileAway&) const = default;
};
struct MarketRefused {
  MarketRequest request;
  game::MarketRefusal refusal;
  bool operator==(const MarketRefused&) const = default;
};
}  // namespace market_answer

using MarketAnswer =
    std::variant<market_answer::Quotes, MarketBook, market_answer::MyOrders, market_answer::Transactions,
                 market_answer::Trades, market_answer::WhileAway, market_answer::MarketRefused>;

[[nodiscard]] Decoded<MarketAnswer> read_market_answer(Reader& in);
[[nodiscard]] Decoded<std::vector<PriceDay>> read_price_days(Reader& in);
[[nodiscard]] Decoded<game::MarketRefusal> read_market_refusal(Reader& in);

[[nodiscard]] Encoded write_market_answer(Bytes& out, const MarketAnswer& answer);

}  // namespace dm::protocol
