#pragma once
// Everything the game server sends on the session stream: one event, one
// step of the view, a delta of one of the session thread's copies, or a
// piece of a message too long for one frame.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "protocol/messages/box.hpp"
#include "protocol/messages/server_event.hpp"
#include "protocol/messages/server_records.hpp"
#include "protocol/messages/view_record.hpp"

namespace dm::protocol {

// The joined pieces of one message are at most this long.
inline constexpr std::size_t MAX_JOINED_PIECES = 4'194'304;

struct PackChange {
  std::uint64_t slot = 0;
  std::optional<game::ItemStack> content;  // absent: the slot empties
};

// The new count of the next stack of a tab; its item stays.
struct SetCount {
  std::uint64_t count = 0;
  bool operator==(const SetCount&) const = default;
};

using BankEdit = std::variant<Keep, Drop, Insert<game::ItemStack>, SetCount>;

struct QuoteSnapshot {
  const game::ItemDef* item = nullptr;
  std::optional<std::uint64_t> sell_price;
  std::optional<std::uint64_t> buy_price;
  std::uint64_t base = 0;
  std::vector<HistoryDay> history;  // days relative to `base`
  bool operator==(const QuoteSnapshot&) const = default;
};

struct QuotePrices {
  std::optional<std::uint64_t> sell_price;
  std::optional<std::uint64_t> buy_price;
  bool operator==(const QuotePrices&) const = default;
};

struct QuoteChange {
  const game::ItemDef* item = nullptr;
  std::optional<QuotePrices> prices;  // absent: unchanged
  std::uint64_t add_base = 0;
  std::vector<ListEdit> history_edits;
  bool operator==(const QuoteChange&) const = default;
};

using QuoteUpdate = std::variant<QuoteSnapshot, QuoteChange>;

struct BookDelta {
  BookSideDelta sell_side;
  BookSideDelta buy_side;
  std::vector<ListEdit> history_edits;
  std::optional<std::uint64_t> for_sale;  // absent: unchanged
  std::optional<std::uint64_t> wanted;
  bool operator==(const BookDelta&) const = default;
};

using GroundPlace = std::variant<Offset, game::Tile>;

struct GroundEntry {
  std::uint64_t id = 0;
  GroundPlace place;
  const game::ItemDef* item = nullptr;
  std::uint64_t count = 0;
  std::uint8_t flag = 0;  // 0 or 1
  bool operator==(const GroundEntry&) const = default;
};

// The new item and count of the next ground item.
struct GroundChange {
  const game::ItemDef* item = nullptr;
  std::uint64_t count = 0;
  bool operator==(const GroundChange&) const = default;
};

using GroundEdit = std::variant<Keep, Drop, Insert<GroundEntry>, GroundChange>;

// The nine variants, in wire order.
struct EventMessage {
  Box<ServerEvent> event;
  bool operator==(const EventMessage&) const = default;
};
struct ViewDeltaMessage {
  Box<ViewDelta> delta;
  bool operator==(const ViewDeltaMessage&) const = default;
};
struct PackDelta {
  std::vector<PackChange> changes;
};
struct BankDelta {
  std::vector<std::vector<BankEdit>> tabs;  // one edit list per tab of the new bank
};
struct MessagePiece {
  bool more = false;
  std::vector<std::uint8_t> bytes;
  bool operator==(const MessagePiece&) const = default;
};
struct QuoteUpdates {
  std::vector<QuoteUpdate> updates;
  bool operator==(const QuoteUpdates&) const = default;
};
struct BookDeltaMessage {
  BookDelta delta;
  bool operator==(const BookDeltaMessage&) const = default;
};
struct MyOrdersDelta {
  std::vector<OrderEdit> edits;
  bool operator==(const MyOrdersDelta&) const = default;
};
struct GroundDelta {
  std::vector<GroundEdit> edits;
  bool operator==(const GroundDelta&) const = default;
};

using ServerMessageValue = std::variant<EventMessage, ViewDeltaMessage, PackDelta, BankDelta, MessagePiece,
                                        QuoteUpdates, BookDeltaMessage, MyOrdersDelta, GroundDelta>;

// One message, read as the variant it derives from; like ServerEvent, its
// copies, moves and destruction are compiled once, in server_message.cpp.
struct ServerMessage : ServerMessageValue {
  using ServerMessageValue::ServerMessageValue;
  ServerMessage(const ServerMessage& other);
  ServerMessage(ServerMessage&& other) noexcept;
  ServerMessage& operator=(const ServerMessage& other);
  ServerMessage& operator=(ServerMessage&& other) noexcept;
  ~ServerMessage();
};

// Decodes one message from a frame's payload (or joined pieces); bytes after
// the message are not looked at.
[[nodiscard]] Decoded<ServerMessage> read_server_message(std::span<const std::uint8_t> payload);

}  // namespace dm::protocol
