/*
 * Converts market answers between the variant MarketAnswer and its wire bytes, in both directions.
 * An answer is a numeric tag followed by the fields of that alternative, with no names or lengths
 * between them, so each reader here has to take the fields in the very order in which AnswerWriter
 * puts them. A refused answer also carries the request it refuses, in the encoding clients use,
 * which is why part of the code decodes requests. Item references are the part of an answer's own
 * fields whose writing can fail, and such a failure is passed up to the caller.
 */
#include "protocol/messages/market_answer.hpp"

#include <utility>

#include "base/variant_index.hpp"
#include "protocol/messages/game_records.hpp"

namespace dm::protocol {
namespace {

// The cap handed to read_list for each kind of list read here. The writers do not consult these
// numbers.
constexpr std::size_t QUOTES_CAP = 14'563;
constexpr std::size_t PRICE_DAYS_CAP = 26'214;
constexpr std::size_t TRANSACTIONS_CAP = 21'845;
constexpr std::size_t TRADES_CAP = 26'214;
constexpr std::size_t WATCHED_ITEMS_CAP = 131'072;

// The five numbers share one encoding, so swapping two of them here or in write_price_days would
// still decode, with the values in the wrong fields.
Decoded<PriceDay> read_price_day(Reader& in) {
  PriceDay d;
  DM_TRY(d.day, in.read_u64());
  DM_TRY(d.traded, in.read_u64());
  DM_TRY(d.lowest, in.read_u64());
  DM_TRY(d.highest, in.read_u64());
  DM_TRY(d.value, in.read_u64());
  return d;
}

// Either price may be absent, which is kept apart from a price of 0.
Decoded<Quote> read_quote(Reader& in) {
  Quote q;
  DM_TRY(q.item, read_item_ref(in));
  DM_TRY(q.sell_price, read_optional_u64(in));
  DM_TRY(q.buy_price, read_optional_u64(in));
  DM_TRY(q.base, in.read_u64());
  DM_TRY(q.history, read_price_days(in));
  return q;
}

// The sell lines come before the buy lines. Both lists have the same form, so the bytes give no
// sign of a mix-up.
Decoded<MarketBook> read_market_book(Reader& in) {
  MarketBook b;
  DM_TRY(b.item, read_item_ref(in));
  DM_TRY(b.sell_lines, read_book_lines(in));
  DM_TRY(b.buy_lines, read_book_lines(in));
  DM_TRY(b.history, read_price_days(in));
  DM_TRY(b.for_sale, in.read_u64());
  DM_TRY(b.wanted, in.read_u64());
  return b;
}

Decoded<Transaction> read_transaction(Reader& in) {
  Transaction t;
  DM_TRY(t.time, in.read_u64());
  // The index is bounded before the cast, because the cast itself checks nothing.
  DM_TRY(const std::uint32_t kind, in.read_variant(TRANSACTION_KINDS));
  t.kind = static_cast<TransactionKind>(kind);
  DM_TRY(t.item, read_item_ref(in));
  DM_TRY(t.count, in.read_u64());
  DM_TRY(t.price, in.read_u64());
  // Signed, unlike the count and price before it, so it has to be paired with write_i64 and not
  // with the plain varint.
  DM_TRY(t.coins, in.read_i64());
  return t;
}

// Unlike in a Transaction, the kind comes first here and the coins are unsigned.
Decoded<TradeNotice> read_trade_notice(Reader& in) {
  TradeNotice t;
  DM_TRY(const std::uint32_t kind, in.read_variant(TRADE_KINDS));
  t.kind = static_cast<TradeKind>(kind);
  DM_TRY(t.item, read_item_ref(in));
  DM_TRY(t.count, in.read_u64());
  DM_TRY(t.coins, in.read_u64());
  DM_TRY(t.tax, in.read_u64());
  return t;
}

// Each wire tag read below is the place of the alternative it builds.
static_assert(base::alternative_index<MarketRequest, market_request::ShowItem> == 0);
static_assert(base::alternative_index<MarketRequest, market_request::WatchItems> == 1);
static_assert(base::alternative_index<MarketRequest, market_request::ShowOrders> == 2);
static_assert(base::alternative_index<MarketRequest, market_request::PlaceOrder> == 3);
static_assert(base::alternative_index<MarketRequest, market_request::Reprice> == 4);
static_assert(base::alternative_index<MarketRequest, market_request::Cancel> == 5);

// The refused request as the market echoes it.
Decoded<MarketRequest> read_market_request(Reader& in) {
  namespace mr = market_request;
  DM_TRY(const std::uint32_t kind, in.read_variant(std::variant_size_v<MarketRequest>));
  switch (kind) {
    case 0: {
      // The item may be missing; the request is then rebuilt without one.
      DM_TRY(auto item, in.read_optional<ItemRef>(read_item_ref));
      return MarketRequest{mr::ShowItem{item}};
    }
    case 1: {
      DM_TRY(auto items, in.read_list<const game::ItemDef*>(WATCHED_ITEMS_CAP, read_item_ref));
      return MarketRequest{mr::WatchItems{std::move(items)}};
    }
    case 2: {
      DM_TRY(auto from, read_optional_u64(in));
      return MarketRequest{mr::ShowOrders{from}};
    }
    case 3: {
      // The braces give every field a starting value, which matters for the duration, as it is not
      // always read.
      mr::PlaceOrder order{};
      DM_TRY(const std::uint32_t side, in.read_variant(2));
      order.side = static_cast<OrderSide>(side);
      DM_TRY(order.item, read_item_ref(in));
      DM_TRY(order.quantity, in.read_u64());
      DM_TRY(order.price_each, in.read_u64());
      // The duration's marker is an enumeration index, so 2 is refused, not a bad option.
      DM_TRY(const std::uint32_t has_duration, in.read_variant(2));
      // Only a marker of 1 is followed by a day count. After 0 the next byte already belongs to
      // whatever follows the order.
      if (has_duration == 1) { DM_TRY(order.duration_days, in.read_u32()); }
      return MarketRequest{order};
    }
    case 4: {
      mr::Reprice reprice{};
      DM_TRY(reprice.order, in.read_u64());
      DM_TRY(reprice.new_price, in.read_u64());
      return MarketRequest{reprice};
    }
    // Tag 5, the only one left, since read_variant is bounded by the six alternatives. A seventh
    // would need its own case to avoid being read as a cancel.
    default: {
      mr::Cancel cancel{};
      DM_TRY(cancel.order, in.read_u64());
      return MarketRequest{cancel};
    }
  }
}

// A flag, then the number only if there is one: an empty value writes the flag alone, while a
// value of 0 writes the flag and a 0.
void write_optional_u64(Bytes& out, const std::optional<std::uint64_t>& v) {
  write_bool(out, v.has_value());
  if (v) write_varint(out, *v);
}

// The count goes first, for read_price_days to know how many days follow. An empty history is just
// a count of 0.
void write_price_days(Bytes& out, const std::vector<PriceDay>& days) {
  write_count(out, days.size());
  for (const PriceDay& d : days) {
    write_varint(out, d.day);
    write_varint(out, d.traded);
    write_varint(out, d.lowest);
    write_varint(out, d.highest);
    write_varint(out, d.value);
  }
}

void write_book_lines(Bytes& out, const std::vector<BookLine>& lines) {
  write_count(out, lines.size());
  for (const BookLine& l : lines) {
    write_varint(out, l.price);
    write_varint(out, l.quantity);
  }
}

// One overload for each alternative of MarketAnswer, chosen by std::visit. The tag is already in
// `out` when an overload runs. If an item reference is refused partway, the bytes appended before
// it stay in `out`.
struct AnswerWriter {
  Bytes& out;

  Encoded operator()(const market_answer::Quotes& a) {
    write_count(out, a.quotes.size());
    for (const Quote& q : a.quotes) {
      DM_TRY_VOID(write_item_ref(out, q.item));
      write_optional_u64(out, q.sell_price);
      write_optional_u64(out, q.buy_price);
      write_varint(out, q.base);
      write_price_days(out, q.history);
    }
    return {};
  }
  Encoded operator()(const MarketBook& b) {
    DM_TRY_VOID(write_item_ref(out, b.item));
    write_book_lines(out, b.sell_lines);
    write_book_lines(out, b.buy_lines);
    write_price_days(out, b.history);
    write_varint(out, b.for_sale);
    write_varint(out, b.wanted);
    return {};
  }
  Encoded operator()(const market_answer::MyOrders& a) {
    write_count(out, a.orders.size());
    for (const MyOrder& o : a.orders) {
      write_varint(out, o.id);
      write_varint(out, static_cast<std::uint8_t>(o.side));
      DM_TRY_VOID(write_item_ref(out, o.item));
      write_varint(out, o.price);
      write_varint(out, o.quantity);
      write_varint(out, o.left);
      write_varint(out, o.expires);
      write_varint(out, o.locked_until);
      write_varint(out, o.extra);
    }
    return {};
  }
  Encoded operator()(const market_answer::Transactions& a) {
    write_count(out, a.page.size());
    for (const Transaction& t : a.page) {
      write_varint(out, t.time);
      // The enumerator's number is what travels and what read_transaction casts back, so
      // renumbering the kinds changes the wire format.
      write_varint(out, static_cast<std::uint8_t>(t.kind));
      DM_TRY_VOID(write_item_ref(out, t.item));
      write_varint(out, t.count);
      write_varint(out, t.price);
      write_i64(out, t.coins);
    }
    // The flag follows the whole page, where read_market_answer looks for it.
    write_bool(out, a.more);
    return {};
  }
  Encoded operator()(const market_answer::Trades& a) {
    write_count(out, a.trades.size());
    for (const TradeNotice& t : a.trades) {
      write_varint(out, static_cast<std::uint8_t>(t.kind));
      DM_TRY_VOID(write_item_ref(out, t.item));
      write_varint(out, t.count);
      write_varint(out, t.coins);
      write_varint(out, t.tax);
    }
    return {};
  }
  // Both numbers are read back as 32-bit values.
  Encoded operator()(const market_answer::WhileAway& a) {
    write_varint(out, a.filled);
    write_varint(out, a.expired);
    return {};
  }
  Encoded operator()(const market_answer::MarketRefused& a) {
    // The request in the client's own encoding, without the message's variant byte.
    Bytes request;
    // Encoded into a buffer of its own so that the leading byte can be left out of the copy.
    DM_TRY_VOID(write_client_message(client_message::Market{a.request}, request));
    // Skipping exactly one byte holds only while the index of Market among the client messages
    // fits one varint byte, that is, stays below 128. For a cancel of order 9 the bytes copied are
    // 5 and 9, which is where read_market_request starts.
    out.insert(out.end(), request.begin() + 1, request.end());
    write_varint(out, static_cast<std::uint8_t>(a.refusal.kind));
    // Just these two kinds carry a number. read_market_refusal tests for the same two, and the
    // conditions have to change together, or the reader would lose its place in the bytes.
    if (a.refusal.kind == game::MarketRefusalKind::TooManyOrders) write_varint(out, a.refusal.open_orders);
    if (a.refusal.kind == game::MarketRefusalKind::WaitBeforeAgain) write_varint(out, a.refusal.seconds);
    return {};
  }
};

}  // namespace

Decoded<std::vector<PriceDay>> read_price_days(Reader& in) {
  return in.read_list<PriceDay>(PRICE_DAYS_CAP, read_price_day);
}

// The kind decides whether a number follows: an order count, a wait in seconds, or nothing, in
// which case both fields keep their initial values.
Decoded<game::MarketRefusal> read_market_refusal(Reader& in) {
  DM_TRY(const std::uint32_t kind, in.read_variant(game::MARKET_REFUSAL_KIND_COUNT));
  game::MarketRefusal r{static_cast<game::MarketRefusalKind>(kind)};
  if (r.kind == game::MarketRefusalKind::TooManyOrders) { DM_TRY(r.open_orders, in.read_u32()); }
  if (r.kind == game::MarketRefusalKind::WaitBeforeAgain) { DM_TRY(r.seconds, in.read_u64()); }
  return r;
}

// The writer sends answer.index() while the reader switches on literal numbers. These checks stop
// the build if reordering the variant makes the two disagree.
static_assert(base::alternative_index<MarketAnswer, market_answer::Quotes> == 0);
static_assert(base::alternative_index<MarketAnswer, MarketBook> == 1);
static_assert(base::alternative_index<MarketAnswer, market_answer::MyOrders> == 2);
static_assert(base::alternative_index<MarketAnswer, market_answer::Transactions> == 3);
static_assert(base::alternative_index<MarketAnswer, market_answer::Trades> == 4);
static_assert(base::alternative_index<MarketAnswer, market_answer::WhileAway> == 5);
static_assert(base::alternative_index<MarketAnswer, market_answer::MarketRefused> == 6);

Decoded<MarketAnswer> read_market_answer(Reader& in) {
  DM_TRY(const std::uint32_t kind, in.read_variant(std::variant_size_v<MarketAnswer>));
  switch (kind) {
    case 0: {
      DM_TRY(auto quotes, in.read_list<Quote>(QUOTES_CAP, read_quote));
      return market_answer::Quotes{std::move(quotes)};
    }
    case 1: {
      DM_TRY(auto book, read_market_book(in));
      return MarketAnswer{std::move(book)};
    }
    case 2: {
      DM_TRY(auto orders, read_my_orders(in));
      return market_answer::MyOrders{std::move(orders)};
    }
    case 3: {
      market_answer::Transactions t;
      DM_TRY(t.page, in.read_list<Transaction>(TRANSACTIONS_CAP, read_transaction));
      DM_TRY(t.more, in.read_bool());
      return MarketAnswer{std::move(t)};
    }
    case 4: {
      DM_TRY(auto trades, in.read_list<TradeNotice>(TRADES_CAP, read_trade_notice));
      return market_answer::Trades{std::move(trades)};
    }
    case 5: {
      market_answer::WhileAway w;
      DM_TRY(w.filled, in.read_u32());
      DM_TRY(w.expired, in.read_u32());
      return MarketAnswer{w};
    }
    // Tag 6. The request has to be decoded in full before the refusal, because no length says
    // where it ends.
    default: {
      market_answer::MarketRefused r;
      DM_TRY(r.request, read_market_request(in));
      DM_TRY(r.refusal, read_market_refusal(in));
      return MarketAnswer{std::move(r)};
    }
  }
}

// The tag has to go out before the body, as read_market_answer picks the body's form from it.
Encoded write_market_answer(Bytes& out, const MarketAnswer& answer) {
  write_varint(out, answer.index());
  return std::visit(AnswerWriter{out}, answer);
}

}  // namespace dm::protocol
