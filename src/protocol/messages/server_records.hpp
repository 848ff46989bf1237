#pragma once
// Records and readers shared by the server's messages and events: item
// references, places, market history days, book lines, own orders, and the
// edit steps that change the session thread's copies.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/variant_index.hpp"
#include "game/content/defs.hpp"
#include "game/state/map.hpp"
#include "protocol/messages/client_message.hpp"
#include "protocol/wire/codec.hpp"

namespace dm::protocol {

// A place relative to a reference tile.
struct Offset {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  bool operator==(const Offset&) const = default;
};

// The edit steps every edited list shares: keep n old entries, drop n,
// insert new ones; the fourth step (change the next entry) is per list.
struct Keep {
  std::uint64_t n = 0;
  bool operator==(const Keep&) const = default;
};
struct Drop {
  std::uint64_t n = 0;
  bool operator==(const Drop&) const = default;
};
template <class Entry>
struct Insert {
  std::vector<Entry> entries;
  bool operator==(const Insert&) const = default;
};

// One day of an item's market history, its day relative to a base.
struct HistoryDay {
  std::int64_t day = 0;
  std::uint64_t traded = 0;
  std::uint64_t lowest = 0;
  std::uint64_t highest = 0;
  std::uint64_t value = 0;
  bool operator==(const HistoryDay&) const = default;
};

// Adds to the next day's totals; absent prices stay as they were.
struct HistoryChange {
  std::uint64_t add_traded = 0;
  std::uint64_t add_value = 0;
  std::optional<std::uint64_t> lowest;
  std::optional<std::uint64_t> highest;
  bool operator==(const HistoryChange&) const = default;
};

using ListEdit = std::variant<Keep, Drop, Insert<HistoryDay>, HistoryChange>;

struct BookLine {
  std::uint64_t price = 0;
  std::uint64_t quantity = 0;
  bool operator==(const BookLine&) const = default;
};

// Keeps `front` lines at the start and `back` at the end, `lines` between.
struct BookSideDelta {
  std::uint64_t front = 0;
  std::uint64_t back = 0;
  std::vector<BookLine> lines;
  bool operator==(const BookSideDelta&) const = default;
};

struct MyOrder {
  std::uint64_t id = 0;
  OrderSide side = OrderSide::Sell;
  const game::ItemDef* item = nullptr;
  std::uint64_t price = 0;
  std::uint64_t quantity = 0;
  std::uint64_t left = 0;
  std::uint64_t expires = 0;
  std::uint64_t locked_until = 0;
  std::uint32_t extra = 0;
  bool operator==(const MyOrder&) const = default;
};

enum class OrderField : std::uint8_t { Price, Quantity, Left, Expires, LockedUntil, Extra };

// The new value of one field of an order (`Extra` values fit 32 bits).
struct OrderFieldChange {
  OrderField field = OrderField::Price;
  std::uint64_t value = 0;
  bool operator==(const OrderFieldChange&) const = default;
};

struct OrderChange {
  std::vector<OrderFieldChange> fields;
  bool operator==(const OrderChange&) const = default;
};

using OrderEdit = std::variant<Keep, Drop, Insert<MyOrder>, OrderChange>;

// ---- readers ----

// A list of edit steps: each a variant index below 4, then keep's or drop's
// count, insert's entries (`read_entry`, at most `entry_cap` reserved), or
// the change (`read_change`).
template <class Entry, class Change, class ReadEntry, class ReadChange>
[[nodiscard]] Decoded<std::vector<std::variant<Keep, Drop, Insert<Entry>, Change>>> read_edit_list(
    Reader& in, std::size_t edit_cap, std::size_t entry_cap, ReadEntry&& read_entry, ReadChange&& read_change) {
  using Edit = std::variant<Keep, Drop, Insert<Entry>, Change>;
  static_assert(base::alternative_index<Edit, Keep> == 0 && base::alternative_index<Edit, Drop> == 1 &&
                base::alternative_index<Edit, Insert<Entry>> == 2 && base::alternative_index<Edit, Change> == 3);
  return in.read_list<Edit>(edit_cap, [&](Reader& r) -> Decoded<Edit> {
    DM_TRY(const auto kind, r.read_variant(4));
    switch (kind) {
      case 0: {
        DM_TRY(const auto n, r.read_u64());
        return Decoded<Edit>(std::in_place, Keep{n});
      }
      case 1: {
        DM_TRY(const auto n, r.read_u64());
        return Decoded<Edit>(std::in_place, Drop{n});
      }
      case 2: {
        DM_TRY(auto entries, r.template read_list<Entry>(entry_cap, read_entry));
        return Decoded<Edit>(std::in_place, Insert<Entry>{std::move(entries)});
      }
      default: {
        DM_TRY(auto change, read_change(r));
        return Decoded<Edit>(std::in_place, std::in_place_type<Change>, std::move(change));
      }
    }
  });
}

// An item by its registry position.
[[nodiscard]] Decoded<const game::ItemDef*> read_item_ref(Reader& in);
[[nodiscard]] Decoded<game::ItemStack> read_item_stack(Reader& in);
[[nodiscard]] Decoded<std::vector<game::ItemStack>> read_item_stacks(Reader& in);
// The bank's tabs, each a list of stacks.
[[nodiscard]] Decoded<std::vector<std::vector<game::ItemStack>>> read_checked_list(Reader& in);
[[nodiscard]] Decoded<std::vector<std::uint8_t>> read_byte_string(Reader& in);
[[nodiscard]] Decoded<game::Tile> read_tile(Reader& in);
[[nodiscard]] Decoded<Offset> read_offset(Reader& in);
[[nodiscard]] Decoded<game::SectorKey> read_sector_key(Reader& in);
[[nodiscard]] Decoded<game::MapLevel> read_map_level(Reader& in);
[[nodiscard]] Decoded<std::vector<HistoryDay>> read_history(Reader& in);
[[nodiscard]] Decoded<std::vector<ListEdit>> read_list_edits(Reader& in);
[[nodiscard]] Decoded<std::vector<BookLine>> read_book_lines(Reader& in);
[[nodiscard]] Decoded<MyOrder> read_my_order(Reader& in);
[[nodiscard]] Decoded<std::vector<MyOrder>> read_my_orders(Reader& in);

// A list of texts.
[[nodiscard]] Decoded<std::vector<std::string>> read_text_list(Reader& in);
// Optional values: a marker byte, then the value when it is 1.
[[nodiscard]] Decoded<std::optional<std::uint32_t>> read_optional_u32(Reader& in);
[[nodiscard]] Decoded<std::optional<std::uint64_t>> read_optional_u64(Reader& in);
[[nodiscard]] Decoded<std::optional<std::string>> read_optional_text(Reader& in);

}  // namespace dm::protocol
