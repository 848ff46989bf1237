/*
 * Decodes a message payload into a ServerMessage. One Reader moves through the bytes: a leading
 * tag picks the message kind, then that kind's helpers read their fields in wire order, so the
 * order of the statements is the format. A failed read ends decoding with that failure, and no
 * partly filled message is returned. Nothing is applied to the pack, bank, market or ground here;
 * the deltas come out as plain lists of edits.
 */
#include "protocol/messages/server_message.hpp"

#include "base/variant_index.hpp"

namespace dm::protocol {

namespace {

// Upper limits on the element counts taken from the wire. An edit list takes two, one for its
// edits and one for the elements it inserts: orders allow 32,768 and 16,384.
constexpr std::size_t PACK_CHANGES_CAP = 43'690;
constexpr std::size_t BANK_EDIT_LISTS_CAP = 43'690;
constexpr std::size_t BANK_EDITS_CAP = 43'690;
constexpr std::size_t BANK_INSERT_CAP = 65'536;
constexpr std::size_t QUOTE_UPDATES_CAP = 13'107;
constexpr std::size_t ORDER_EDITS_CAP = 32'768;
constexpr std::size_t ORDER_INSERT_CAP = 16'384;
constexpr std::size_t ORDER_FIELDS_CAP = 65'536;
constexpr std::size_t GROUND_EDITS_CAP = 43'690;
constexpr std::size_t GROUND_INSERT_CAP = 26'214;

// The slot is read at full 64-bit width and is not compared with a pack size here.
Decoded<PackChange> read_pack_change(Reader& in) {
  PackChange change;
  DM_TRY(change.slot, in.read_u64());
  DM_TRY(change.content, in.read_optional<game::ItemStack>(read_item_stack));
  return change;
}

Decoded<SetCount> read_set_count(Reader& in) {
  DM_TRY(const auto count, in.read_u64());
  return SetCount{count};
}

Decoded<std::vector<BankEdit>> read_bank_edits(Reader& in) {
  return read_edit_list<game::ItemStack, SetCount>(in, BANK_EDITS_CAP, BANK_INSERT_CAP, read_item_stack, read_set_count);
}

Decoded<QuotePrices> read_quote_prices(Reader& in) {
  QuotePrices prices;
  DM_TRY(prices.sell_price, read_optional_u64(in));
  DM_TRY(prices.buy_price, read_optional_u64(in));
  return prices;
}

// Tag 0 is a full snapshot, tag 1 a change to a quote, the same order as the alternatives of
// QuoteUpdate.
Decoded<QuoteUpdate> read_quote_update(Reader& in) {
  DM_TRY(const auto kind, in.read_variant(2));
  if (kind == 0) {
    QuoteSnapshot snapshot;
    DM_TRY(snapshot.item, read_item_ref(in));
    DM_TRY(snapshot.sell_price, read_optional_u64(in));
    DM_TRY(snapshot.buy_price, read_optional_u64(in));
    DM_TRY(snapshot.base, in.read_u64());
    DM_TRY(snapshot.history, read_history(in));
    return QuoteUpdate{std::move(snapshot)};
  }
  QuoteChange change;
  DM_TRY(change.item, read_item_ref(in));
  // Two levels of absence: no QuotePrices at all means unchanged, while a present one with an
  // empty sell_price says that there is no such price.
  DM_TRY(change.prices, in.read_optional<QuotePrices>(read_quote_prices));
  DM_TRY(change.add_base, in.read_u64());
  DM_TRY(change.history_edits, read_list_edits(in));
  return QuoteUpdate{std::move(change)};
}

Decoded<BookSideDelta> read_book_side_delta(Reader& in) {
  BookSideDelta side;
  DM_TRY(side.front, in.read_u64());
  DM_TRY(side.back, in.read_u64());
  DM_TRY(side.lines, read_book_lines(in));
  return side;
}

// Both sides have the same layout, so swapping these two reads would still decode but exchange
// sellers and buyers.
Decoded<BookDelta> read_book_delta(Reader& in) {
  BookDelta delta;
  DM_TRY(delta.sell_side, read_book_side_delta(in));
  DM_TRY(delta.buy_side, read_book_side_delta(in));
  DM_TRY(delta.history_edits, read_list_edits(in));
  DM_TRY(delta.for_sale, read_optional_u64(in));
  DM_TRY(delta.wanted, read_optional_u64(in));
  return delta;
}

Decoded<OrderFieldChange> read_order_field_change(Reader& in) {
  DM_TRY(const auto kind, in.read_variant(6));
  OrderFieldChange change;
  // The tag is cast straight to the enum, so the enumerators must keep the values 0 to 5 in wire
  // order.
  change.field = static_cast<OrderField>(kind);
  // Extra is the one 32-bit field, as in read_my_order; reading 64 bits for it would swallow the
  // start of whatever follows.
  if (change.field == OrderField::Extra) {
    DM_TRY(change.value, in.read_u32());
  } else {
    DM_TRY(change.value, in.read_u64());
  }
  return change;
}

Decoded<OrderChange> read_order_change(Reader& in) {
  DM_TRY(auto fields, in.read_list<OrderFieldChange>(ORDER_FIELDS_CAP, read_order_field_change));
  return OrderChange{std::move(fields)};
}

Decoded<GroundEntry> read_ground_entry(Reader& in) {
  GroundEntry entry;
  DM_TRY(entry.id, in.read_u64());
  // Tag 0 is an offset and 1 a tile, matching the order in GroundPlace.
  DM_TRY(const auto place, in.read_variant(2));
  if (place == 0) {
    DM_TRY(entry.place, read_offset(in));
  } else {
    DM_TRY(entry.place, read_tile(in));
  }
  DM_TRY(entry.item, read_item_ref(in));
  DM_TRY(entry.count, in.read_u64());
  DM_TRY(const auto flag, in.read_variant(2));
  entry.flag = static_cast<std::uint8_t>(flag);
  return entry;
}

// No id or place is sent, because the edit is matched to its ground item by its position in the
// list.
Decoded<GroundChange> read_ground_change(Reader& in) {
  GroundChange change;
  DM_TRY(change.item, read_item_ref(in));
  DM_TRY(change.count, in.read_u64());
  return change;
}

}  // namespace

// The moves stay noexcept so that a growing std::vector of messages moves its elements instead of
// copying them.
ServerMessage::ServerMessage(const ServerMessage& other) = default;
ServerMessage::ServerMessage(ServerMessage&& other) noexcept = default;
ServerMessage& ServerMessage::operator=(const ServerMessage& other) = default;
ServerMessage& ServerMessage::operator=(ServerMessage&& other) noexcept = default;
ServerMessage::~ServerMessage() = default;

Decoded<ServerMessage> read_server_message(std::span<const std::uint8_t> payload) {
  Reader in(payload);
  DM_TRY(const auto kind, in.read_variant(std::variant_size_v<ServerMessageValue>));
  switch (kind) {
    case 0: {
      DM_TRY(auto event, read_server_event(in));
      return ServerMessage{EventMessage{Box<ServerEvent>(std::move(event))}};
    }
    case 1: {
      DM_TRY(auto delta, read_view_record(in));
      return ServerMessage{ViewDeltaMessage{Box<ViewDelta>(std::move(delta))}};
    }
    case 2: {
      DM_TRY(auto changes, in.read_list<PackChange>(PACK_CHANGES_CAP, read_pack_change));
      return ServerMessage{PackDelta{std::move(changes)}};
    }
    case 3: {
      DM_TRY(auto tabs, in.read_list<std::vector<BankEdit>>(BANK_EDIT_LISTS_CAP, read_bank_edits));
      return ServerMessage{BankDelta{std::move(tabs)}};
    }
    // The bytes stay undecoded, since a piece alone need not hold a whole message; once joined
    // they go through read_server_message again. MAX_JOINED_PIECES is not applied here, where only
    // one piece is seen.
    case 4: {
      MessagePiece piece;
      DM_TRY(piece.more, in.read_bool());
      DM_TRY(piece.bytes, read_byte_string(in));
      return ServerMessage{std::move(piece)};
    }
    case 5: {
      DM_TRY(auto updates, in.read_list<QuoteUpdate>(QUOTE_UPDATES_CAP, read_quote_update));
      return ServerMessage{QuoteUpdates{std::move(updates)}};
    }
    case 6: {
      DM_TRY(auto delta, read_book_delta(in));
      return ServerMessage{BookDeltaMessage{std::move(delta)}};
    }
    case 7: {
      // The extra parentheses make the call one macro argument; without them the comma between the
      // template arguments would split it.
      DM_TRY(auto edits, (read_edit_list<MyOrder, OrderChange>(in, ORDER_EDITS_CAP, ORDER_INSERT_CAP, read_my_order,
                                                            read_order_change)));
      return ServerMessage{MyOrdersDelta{std::move(edits)}};
    }
    // Only tag 8 arrives here, as the tag is read below the variant's size of 9. A tenth message
    // needs its own case, or its tag 9 would be decoded as ground edits.
    default: {
      DM_TRY(auto edits, (read_edit_list<GroundEntry, GroundChange>(in, GROUND_EDITS_CAP, GROUND_INSERT_CAP,
                                                                 read_ground_entry, read_ground_change)));
      return ServerMessage{GroundDelta{std::move(edits)}};
    }
  }
}

// Each tag read above is its message's place in the variant.
static_assert(base::alternative_index<ServerMessageValue, EventMessage> == 0);
// The cases build their messages by type, so a reordered variant would still compile without these
// checks. Swapping PackDelta and BankDelta, for example, fails the checks for 2 and 3.
static_assert(base::alternative_index<ServerMessageValue, ViewDeltaMessage> == 1);
static_assert(base::alternative_index<ServerMessageValue, PackDelta> == 2);
static_assert(base::alternative_index<ServerMessageValue, BankDelta> == 3);
static_assert(base::alternative_index<ServerMessageValue, MessagePiece> == 4);
static_assert(base::alternative_index<ServerMessageValue, QuoteUpdates> == 5);
static_assert(base::alternative_index<ServerMessageValue, BookDeltaMessage> == 6);
static_assert(base::alternative_index<ServerMessageValue, MyOrdersDelta> == 7);
static_assert(base::alternative_index<ServerMessageValue, GroundDelta> == 8);

}  // namespace dm::protocol
