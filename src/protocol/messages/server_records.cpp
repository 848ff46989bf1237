/*
 * Reads the records that events and messages have in common: item stacks, map positions, price
 * history, orders and optional values. Small readers for one record are passed to the Reader's
 * list and optional helpers, which call them per element, so a record's layout is written down
 * once. Fields are read in wire order, and the first failure is passed up to the caller. Items
 * travel as indexes and leave here as pointers into the item registry.
 */
#include "protocol/messages/server_records.hpp"

#include "game/content/registry.hpp"

namespace dm::protocol {

namespace {

// Limits on element counts, applied to each list on its own: a list of tabs may hold 43,690
// entries, and each of those up to 65,536 stacks.
constexpr std::size_t ITEM_STACKS_CAP = 65'536;
constexpr std::size_t BANK_TABS_CAP = 43'690;
constexpr std::size_t HISTORY_CAP = 26'214;
constexpr std::size_t LIST_EDITS_CAP = 21'845;
constexpr std::size_t BOOK_LINES_CAP = 65'536;
constexpr std::size_t MY_ORDERS_CAP = 16'384;
constexpr std::size_t TEXTS_CAP = 43'690;

Decoded<HistoryDay> read_history_day(Reader& in) {
  HistoryDay day;
  // Signed, because days are counted relative to a base and may lie before it.
  DM_TRY(day.day, in.read_i64());
  DM_TRY(day.traded, in.read_u64());
  DM_TRY(day.lowest, in.read_u64());
  DM_TRY(day.highest, in.read_u64());
  DM_TRY(day.value, in.read_u64());
  return day;
}

// Traded and value arrive as amounts to add, lowest and highest as optional values of their own.
Decoded<HistoryChange> read_history_change(Reader& in) {
  HistoryChange change;
  DM_TRY(change.add_traded, in.read_u64());
  DM_TRY(change.add_value, in.read_u64());
  DM_TRY(change.lowest, read_optional_u64(in));
  DM_TRY(change.highest, read_optional_u64(in));
  return change;
}

Decoded<BookLine> read_book_line(Reader& in) {
  BookLine line;
  DM_TRY(line.price, in.read_u64());
  DM_TRY(line.quantity, in.read_u64());
  return line;
}

}  // namespace

Decoded<const game::ItemDef*> read_item_ref(Reader& in) {
  const auto& registry = game::item_registry();
  // The bound keeps the lookup below inside the registry: with 3 definitions, only 0, 1 and 2
  // pass. The index is a position, so the sender must number the items in the same order.
  DM_TRY(const auto index, in.read_index_below(registry.defs.size()));
  return registry.defs[index];
}

Decoded<game::ItemStack> read_item_stack(Reader& in) {
  game::ItemStack stack{};
  DM_TRY(stack.item, read_item_ref(in));
  DM_TRY(stack.count, in.read_u64());
  return stack;
}

Decoded<std::vector<game::ItemStack>> read_item_stacks(Reader& in) {
  return in.read_list<game::ItemStack>(ITEM_STACKS_CAP, read_item_stack);
}

// An empty inner list still takes its place in the outer one, so the positions of later lists do
// not shift.
Decoded<std::vector<std::vector<game::ItemStack>>> read_checked_list(Reader& in) {
  return in.read_list<std::vector<game::ItemStack>>(BANK_TABS_CAP, read_item_stacks);
}

// One checked copy: a count past the end is the same end of input that
// reading byte by byte would reach.
Decoded<std::vector<std::uint8_t>> read_byte_string(Reader& in) { return in.read_byte_list(); }

Decoded<game::Tile> read_tile(Reader& in) { return in.read_tile_pos(); }

Decoded<Offset> read_offset(Reader& in) {
  Offset offset;
  DM_TRY(offset.dx, in.read_i32());
  DM_TRY(offset.dy, in.read_i32());
  return offset;
}

// All three parts are 16 bits wide, so a changed order would still decode, but to a different
// sector.
Decoded<game::SectorKey> read_sector_key(Reader& in) {
  game::SectorKey key;
  DM_TRY(key.level, in.read_u16());
  DM_TRY(key.x, in.read_u16());
  DM_TRY(key.y, in.read_u16());
  return key;
}

Decoded<game::MapLevel> read_map_level(Reader& in) {
  game::MapLevel level;
  DM_TRY(level.level, in.read_u16());
  DM_TRY(level.origin_sector_x, in.read_u16());
  DM_TRY(level.origin_sector_y, in.read_u16());
  DM_TRY(level.width, in.read_u16());
  DM_TRY(level.height, in.read_u16());
  return level;
}

Decoded<std::vector<HistoryDay>> read_history(Reader& in) {
  return in.read_list<HistoryDay>(HISTORY_CAP, read_history_day);
}

// Inserted days share the cap of a full history, while the number of edits has its own, lower one.
Decoded<std::vector<ListEdit>> read_list_edits(Reader& in) {
  return read_edit_list<HistoryDay, HistoryChange>(in, LIST_EDITS_CAP, HISTORY_CAP, read_history_day,
                                               read_history_change);
}

Decoded<std::vector<BookLine>> read_book_lines(Reader& in) {
  return in.read_list<BookLine>(BOOK_LINES_CAP, read_book_line);
}

Decoded<MyOrder> read_my_order(Reader& in) {
  MyOrder order;
  DM_TRY(order.id, in.read_u64());
  DM_TRY(const auto side, in.read_variant(2));
  // The cast relies on OrderSide having the values 0 and 1 in wire order.
  order.side = static_cast<OrderSide>(side);
  DM_TRY(order.item, read_item_ref(in));
  DM_TRY(order.price, in.read_u64());
  DM_TRY(order.quantity, in.read_u64());
  DM_TRY(order.left, in.read_u64());
  DM_TRY(order.expires, in.read_u64());
  DM_TRY(order.locked_until, in.read_u64());
  DM_TRY(order.extra, in.read_u32());
  return order;
}

Decoded<std::vector<MyOrder>> read_my_orders(Reader& in) {
  return in.read_list<MyOrder>(MY_ORDERS_CAP, read_my_order);
}

Decoded<std::vector<std::string>> read_text_list(Reader& in) {
  // The lambda turns the member function read_text into the callable taking a Reader that
  // read_list expects.
  return in.read_list<std::string>(TEXTS_CAP, [](Reader& r) { return r.read_text(); });
}

Decoded<std::optional<std::uint32_t>> read_optional_u32(Reader& in) {
  return in.read_optional<std::uint32_t>([](Reader& r) { return r.read_u32(); });
}

// Absent and zero stay apart: an absent price gives an empty optional, a sent 0 gives an optional
// holding 0.
Decoded<std::optional<std::uint64_t>> read_optional_u64(Reader& in) {
  return in.read_optional<std::uint64_t>([](Reader& r) { return r.read_u64(); });
}

Decoded<std::optional<std::string>> read_optional_text(Reader& in) {
  return in.read_optional<std::string>([](Reader& r) { return r.read_text(); });
}

}  // namespace dm::protocol
