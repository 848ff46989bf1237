/*
 * Turns a server message into one event or a refusal, working out deltas against the copies held
 * so far. apply_to_link picks a handler by the message's type; the handler builds a complete new
 * value beside the old one and stops at the first broken rule, so a refused message changes no
 * copy. remember_event then stores what the event carries. That has to happen before the next
 * message is applied, because the next delta is worked out from these copies.
 */
#include "protocol/link/link.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <utility>
#include <variant>

#include "base/overloaded.hpp"
#include "protocol/link/market.hpp"
#include "protocol/link/view_apply.hpp"
#include "protocol/messages/game_records.hpp"
#include "protocol/messages/list_edits.hpp"

namespace dm::protocol {

namespace {

using Failure = std::unexpected<LinkFailure>;

Failure fail(LinkFailure::Kind kind, std::string detail = {}) { return Failure(LinkFailure{kind, std::move(detail)}); }

// A list edit's refusal.
Failure fail(std::string_view rule) { return fail(LinkFailure::Kind::EditRefused, std::string(rule)); }

// The name fills both gaps in the sentence that text makes: "a delta of the pack before the pack
// itself".
Failure missing(std::string_view copy) { return fail(LinkFailure::Kind::DeltaBeforeCopy, std::string(copy)); }

std::expected<ServerEvent, LinkFailure> apply_pack_delta(const LinkCopies& copies, PackDelta& delta) {
  if (!copies.pack) return missing("pack");
  ItemSlots slots = *copies.pack;
  for (auto& change : delta.changes) {
    // Checked before the cast and the write. A refusal here also drops the changes already made,
    // since they went into the local slots. When a slot is named twice, the later change wins.
    if (change.slot >= slots.size()) return fail(LinkFailure::Kind::SlotPastPack);
    slots[static_cast<std::size_t>(change.slot)] = change.content;
  }
  return ServerEvent{PackSlots{std::move(slots)}};
}

using BankTabList = std::vector<std::vector<game::ItemStack>>;

// The new bank goes through the bank snapshot's own encoding and reader, so
// it holds exactly what a snapshot could.
std::expected<BankTabList, CodecError> recheck_bank(const BankTabList& tabs) {
  Bytes bytes;
  // What is written here must match the layout read_checked_list expects: the number of tabs, then
  // for each tab its number of stacks and each stack's item and count.
  write_count(bytes, tabs.size());
  for (const auto& tab : tabs) {
    write_count(bytes, tab.size());
    for (const auto& stack : tab) {
      DM_TRY_VOID(write_item_ref(bytes, stack.item));
      write_varint(bytes, stack.count);
    }
  }
  Reader in(bytes);
  return read_checked_list(in);
}

std::expected<ServerEvent, LinkFailure> apply_bank_delta(const LinkCopies& copies, BankDelta& delta) {
  if (!copies.bank) return missing("bank");
  const BankTabList& old = *copies.bank;
  static const std::vector<game::ItemStack> empty_tab;
  BankTabList tabs;
  tabs.reserve(delta.tabs.size());
  // The delta decides how many tabs there are. With 3 old tabs, a delta of 2 drops the third, and
  // a delta of 4 builds its last tab from empty_tab.
  for (std::size_t i = 0; i < delta.tabs.size(); ++i) {
    const auto& old_tab = i < old.size() ? old[i] : empty_tab;
    // The first function takes a stack that came with an edit as it is; the second keeps the old
    // stack's item and replaces only the count.
    auto tab = apply_edits<game::ItemStack, game::ItemStack, SetCount>(
        std::span(old_tab), std::move(delta.tabs[i]),
        [](game::ItemStack&& stack) -> std::expected<game::ItemStack, std::string_view> { return stack; },
        [](game::ItemStack stack, SetCount&& set) -> std::expected<game::ItemStack, std::string_view> {
          stack.count = set.count;
          return stack;
        });
    if (!tab) return fail(tab.error());
    tabs.push_back(std::move(*tab));
  }
  // The edits were checked tab by tab; this checks the bank as a whole, and its refusal is
  // BankRefused, not EditRefused.
  auto checked = recheck_bank(tabs);
  if (!checked) return fail(LinkFailure::Kind::BankRefused, std::string(text(checked.error())));
  return ServerEvent{BankTabs{std::move(*checked)}};
}

// History days arrive counted from the quote's base and are stored as absolute days: day 5 with
// base 1000 becomes 1005.
std::vector<PriceDay> days_from_base(const std::vector<HistoryDay>& days, std::uint64_t base) {
  std::vector<PriceDay> out;
  out.reserve(days.size());
  for (const auto& day : days) {
    out.push_back(PriceDay{static_cast<std::uint64_t>(day.day) + base, day.traded, day.lowest, day.highest,
                           day.value});
  }
  return out;
}

// The event carries only the quotes this message names. Each change starts from the copy held
// before the message, so it does not see a snapshot earlier in the same message.
std::expected<ServerEvent, LinkFailure> apply_quote_updates(const LinkCopies& copies, QuoteUpdates& message) {
  std::vector<Quote> quotes;
  quotes.reserve(message.updates.size());
  for (auto& update : message.updates) {
    if (auto* snapshot = std::get_if<QuoteSnapshot>(&update)) {
      quotes.push_back(Quote{snapshot->item, snapshot->sell_price, snapshot->buy_price, snapshot->base,
                             days_from_base(snapshot->history, snapshot->base)});
      continue;
    }
    auto& change = std::get<QuoteChange>(update);
    const auto found = copies.quotes.find(change.item->key);
    if (found == copies.quotes.end()) return missing("quote");
    const Quote& old = found->second;
    // The base moves first and the history edits are applied against the new one: 1000 with an
    // add_base of 2 gives 1002.
    const std::uint64_t base = old.base + change.add_base;
    auto history = apply_list_edits(static_cast<std::int64_t>(base), old.history, std::move(change.history_edits));
    if (!history) return fail(history.error());
    Quote quote{change.item, old.sell_price, old.buy_price, base, std::move(*history)};
    // Both prices change together; without new ones the old pair stays.
    if (change.prices) {
      quote.sell_price = change.prices->sell_price;
      quote.buy_price = change.prices->buy_price;
    }
    quotes.push_back(std::move(quote));
  }
  return ServerEvent{MarketAnswer{market_answer::Quotes{std::move(quotes)}}};
}

std::expected<ServerEvent, LinkFailure> apply_book_delta_message(const LinkCopies& copies, BookDelta& delta) {
  if (!copies.book) return missing("book");
  const MarketBook& old = *copies.book;
  // The history edits count from the last day already held, or from 0 when the history is empty.
  const std::int64_t base = old.history.empty() ? 0 : static_cast<std::int64_t>(old.history.back().day);
  auto sell = apply_book_delta(std::move(delta.sell_side), old.sell_lines);
  if (!sell) return fail(sell.error());
  auto buy = apply_book_delta(std::move(delta.buy_side), old.buy_lines);
  if (!buy) return fail(buy.error());
  auto history = apply_list_edits(base, old.history, std::move(delta.history_edits));
  if (!history) return fail(history.error());
  // The item stays that of the old book, and for_sale and wanted keep their old values when the
  // delta leaves them out.
  MarketBook book{old.item,
                  std::move(*sell),
                  std::move(*buy),
                  std::move(*history),
                  delta.for_sale.value_or(old.for_sale),
                  delta.wanted.value_or(old.wanted)};
  return ServerEvent{MarketAnswer{std::move(book)}};
}

// Fields the change leaves out keep their old values, and a field given twice ends with the later
// one. Nothing is refused here; the return type matches the other functions given to apply_edits.
std::expected<MyOrder, std::string_view> change_order(MyOrder order, OrderChange&& change) {
  for (const auto& field : change.fields) {
    switch (field.field) {
      case OrderField::Price: order.price = field.value; break;
      case OrderField::Quantity: order.quantity = field.value; break;
      case OrderField::Left: order.left = field.value; break;
      case OrderField::Expires: order.expires = field.value; break;
      case OrderField::LockedUntil: order.locked_until = field.value; break;
      case OrderField::Extra: order.extra = static_cast<std::uint32_t>(field.value); break;
    }
  }
  return order;
}

std::expected<ServerEvent, LinkFailure> apply_my_orders_delta(const LinkCopies& copies, MyOrdersDelta& delta) {
  if (!copies.my_orders) return fail(LinkFailure::Kind::OrdersBeforeCopy);
  auto orders = apply_edits<MyOrder, MyOrder, OrderChange>(
      std::span(*copies.my_orders), std::move(delta.edits),
      [](MyOrder&& order) -> std::expected<MyOrder, std::string_view> { return order; }, change_order);
  if (!orders) return fail(orders.error());
  return ServerEvent{MarketAnswer{market_answer::MyOrders{std::move(*orders)}}};
}

constexpr std::string_view TILE_PAST_COORDINATES = "a tile past the coordinates";

// One coordinate of a place given from the player's tile, computed without wrapping.
std::optional<std::uint16_t> offset_coordinate(std::uint16_t from, std::int32_t by) {
  const std::int64_t at = std::int64_t{from} + by;
  // 10 moved by -11 gives -1, and 65535 moved by 1 gives 65536; both come back empty instead of
  // wrapping to the far side of the map.
  if (at < 0 || at > 65'535) return std::nullopt;
  return static_cast<std::uint16_t>(at);
}

std::expected<ServerEvent, LinkFailure> apply_ground_delta(const LinkCopies& copies, GroundDelta& delta) {
  if (!copies.ground) return missing("ground");
  if (!copies.view) return missing("view");
  // Offsets count from the position in the view copy, so a view update that came before this delta
  // must already be remembered, or items land on the wrong tiles.
  const game::Tile player = copies.view->position;
  auto make_item = [&](GroundEntry&& entry) -> std::expected<GroundItem, std::string_view> {
    game::Tile tile;
    if (const auto* offset = std::get_if<Offset>(&entry.place)) {
      const auto x = offset_coordinate(player.x, offset->dx);
      const auto y = offset_coordinate(player.y, offset->dy);
      if (!x || !y) return std::unexpected(TILE_PAST_COORDINATES);
      tile = game::Tile{*x, *y, player.level};
    } else {
      tile = std::get<game::Tile>(entry.place);
    }
    return GroundItem{entry.id, tile, entry.item, entry.count, entry.flag};
  };
  // The id, tile and flag stay as they were, so a change cannot move an item.
  auto change_item = [](GroundItem item, GroundChange&& change) -> std::expected<GroundItem, std::string_view> {
    item.item = change.item;
    item.count = change.count;
    return item;
  };
  auto items = apply_edits<GroundItem, GroundEntry, GroundChange>(std::span(*copies.ground), std::move(delta.edits),
                                                                  make_item, change_item);
  if (!items) return fail(items.error());
  return ServerEvent{GroundItems{std::move(*items)}};
}

}  // namespace

std::string text(const LinkFailure& failure) {
  using Kind = LinkFailure::Kind;
  switch (failure.kind) {
    case Kind::DeltaBeforeCopy:
      return fmt::format("a delta of the {} before the {} itself", failure.detail, failure.detail);
    case Kind::OrdersBeforeCopy: return "a delta of my orders before my orders";
    case Kind::SlotPastPack: return "a slot past the end of the pack";
    case Kind::PieceWithinPieces: return "a piece within pieces";
    case Kind::EditRefused:
    case Kind::BankRefused:
    case Kind::ViewRefused: return failure.detail;
  }
  return failure.detail;
}

std::expected<ServerEvent, LinkFailure> apply_to_link(const LinkCopies& copies, ServerMessage message) {
  using Result = std::expected<ServerEvent, LinkFailure>;
  // The message was taken by value and is visited as non-const, so handlers can move its contents
  // into the new event.
  return std::visit(
      base::overloaded{
          [](EventMessage& m) -> Result { return std::move(*m.event); },
          [&](ViewDeltaMessage& m) -> Result {
            if (!copies.view) return missing("view");
            auto step = apply_view_delta(*copies.view, std::move(*m.delta));
            // A view failure keeps the kind and detail it came with.
            if (!step) return Failure(std::move(step.error()));
            return ServerEvent{Box<WorldUpdate>(WorldUpdate{std::move(step->view), std::move(step->events)})};
          },
          [&](PackDelta& m) -> Result { return apply_pack_delta(copies, m); },
          [&](BankDelta& m) -> Result { return apply_bank_delta(copies, m); },
          [](const MessagePiece&) -> Result { return fail(LinkFailure::Kind::PieceWithinPieces); },
          [&](QuoteUpdates& m) -> Result { return apply_quote_updates(copies, m); },
          [&](BookDeltaMessage& m) -> Result { return apply_book_delta_message(copies, m.delta); },
          [&](MyOrdersDelta& m) -> Result { return apply_my_orders_delta(copies, m); },
          [&](GroundDelta& m) -> Result { return apply_ground_delta(copies, m); },
      },
      static_cast<ServerMessageValue&>(message));
}

void remember_event(LinkCopies& copies, const ServerEvent& event) {
  // A welcome starts all copies afresh. The ground becomes an empty list, so a ground delta can
  // follow at once; bank, book and orders become unset, so their deltas are refused until a
  // snapshot arrives.
  if (const auto* welcome = std::get_if<Box<Welcome>>(&event)) {
    copies.view = (*welcome)->view;
    copies.pack = (*welcome)->pack;
    copies.bank.reset();
    copies.ground.emplace();
    copies.book.reset();
    copies.my_orders.reset();
    // A new map is assigned, where clearing the old one would keep its hash keys.
    copies.quotes = decltype(copies.quotes){};
  } else if (const auto* pack = std::get_if<PackSlots>(&event)) {
    copies.pack = pack->slots;
  } else if (const auto* bank = std::get_if<BankTabs>(&event)) {
    copies.bank = bank->tabs;
  } else if (const auto* update = std::get_if<Box<WorldUpdate>>(&event)) {
    // Only the view is kept; the events in the update are not stored.
    copies.view = (*update)->view;
  } else if (const auto* ground = std::get_if<GroundItems>(&event)) {
    copies.ground = ground->items;
  } else if (const auto* answer = std::get_if<MarketAnswer>(&event)) {
    if (const auto* quotes = std::get_if<market_answer::Quotes>(answer)) {
      // Quotes gather over messages, and those not named here stay. The map's key is a view, so
      // the key text must outlive the entry.
      for (const auto& quote : quotes->quotes) copies.quotes.insert_or_assign(quote.item->key, quote);
    } else if (const auto* book = std::get_if<MarketBook>(answer)) {
      copies.book = *book;
    } else if (const auto* orders = std::get_if<market_answer::MyOrders>(answer)) {
      copies.my_orders = orders->orders;
    }
  }
}

}  // namespace dm::protocol
