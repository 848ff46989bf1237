/*
 * Calls the readers for shared server records directly on short byte strings. One test compares
 * the error of each read with the expected one, using std::nullopt for success, and the other
 * checks the order and sign of decoded values.
 */
#include "protocol/messages/server_records.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "protocol/message_bytes.hpp"

namespace dm::protocol {
namespace {

using testing::Wire;

// Reads with `read` and gives the error, or none when it succeeded.
template <class Read>
std::optional<CodecError> error_of(const std::vector<std::uint8_t>& bytes, Read read) {
  // Bytes left unread are not reported, so std::nullopt means only that the record itself could be
  // read.
  Reader in(bytes);
  const auto value = read(in);
  if (value) return std::nullopt;
  return value.error();
}

TEST(ServerRecords, SharedReadersRefuseWhatTheWireCannotHold) {
  // Valid item references are 0 to size - 1, so the boundary rows follow the registry when it
  // grows.
  const auto size = game::item_registry().defs.size();
  struct Case {
    const char* name;
    std::optional<CodecError> got;
    std::optional<CodecError> want;
  };
  // The reads run while the table is being built; the loop only compares results. An item index of
  // `ff ff 04` breaks the u16 limit and is a BadVarint, whereas one equal to the registry's size
  // is DecodingRefused. The offset `ff ff ff ff 0f` fills exactly 32 bits and is accepted; 1f
  // needs a 33rd.
  const std::vector<Case> cases = {
      {"last item", error_of(Wire().u(size - 1), read_item_ref), std::nullopt},
      {"item at the registry's size", error_of(Wire().u(size), read_item_ref), CodecError::DecodingRefused},
      {"item index past u16", error_of(Wire().hex("ff ff 04"), read_item_ref), CodecError::BadVarint},
      {"stack without its count", error_of(Wire().u(0), read_item_stack), CodecError::EndOfInput},
      {"tile coordinate past u16", error_of(Wire().hex("01 ff ff 04"), read_tile), CodecError::BadVarint},
      {"offset of five bytes", error_of(Wire().hex("ff ff ff ff 0f 00"), read_offset), std::nullopt},
      {"offset past i32", error_of(Wire().hex("ff ff ff ff 1f 00"), read_offset), CodecError::BadVarint},
      {"map level cut short", error_of(Wire().hex("00 01 02 03"), read_map_level), CodecError::EndOfInput},
      {"byte string past its bytes", error_of(Wire().hex("03 aa bb"), read_byte_string), CodecError::EndOfInput},
      {"ten million tabs in a few bytes", error_of(Wire().u(10'000'000).hex("00 00 00"), read_checked_list),
       CodecError::EndOfInput},
      {"history day relative", error_of(Wire().hex("01 03 00 00 00 00"), read_history), std::nullopt},
      {"list edit kind 4", error_of(Wire().hex("01 04"), read_list_edits), CodecError::DecodingRefused},
      {"history change price marker 2", error_of(Wire().hex("01 03 00 00 02"), read_list_edits),
       CodecError::BadOption},
      {"order side 2", error_of(Wire().hex("01 05 02"), read_my_orders), CodecError::DecodingRefused},
      {"order extra past u32", error_of(Wire().hex("01 05 01").u(0).hex("00 00 00 00 00 ff ff ff ff 10"),
                                        read_my_orders),
       CodecError::BadVarint},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
}

TEST(ServerRecords, ValuesComeOutInWireOrder) {
  // One order: id 1, side 00, item 0, then 05 to 0a for its six numbers. The closing 0b lands in
  // none of the expected fields. The bytes have a name so that they outlive the Reader.
  const std::vector<std::uint8_t> order_bytes = Wire().hex("01").u(1).hex("00").u(0).hex("05 06 07 08 09 0a 0b");
  Reader in(order_bytes);
  const auto orders = read_my_orders(in);
  ASSERT_TRUE(orders.has_value());
  ASSERT_EQ(orders->size(), 1u);
  const MyOrder want{1, OrderSide::Sell, game::item_registry().defs[0], 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(orders->front(), want);

  // Two days. The day numbers are zigzag, so 03 is -2 and 04 is 2; the four values after each are
  // plain.
  const std::vector<std::uint8_t> day_bytes = Wire().hex("02 03 01 02 03 04 04 00 00 00 00");
  Reader days(day_bytes);
  const auto history = read_history(days);
  ASSERT_TRUE(history.has_value());
  EXPECT_EQ(*history, (std::vector<HistoryDay>{{-2, 1, 2, 3, 4}, {2, 0, 0, 0, 0}}));
}

}  // namespace
}  // namespace dm::protocol
