/*
 * Checks that read_server_message picks the message from the first byte, reads its fields in order
 * and reports the expected error for a bad one. One test is a table of short messages with their
 * errors. The other decodes two fuller messages and compares the values, including optional
 * prices, list edits and signed offsets.
 */
#include "protocol/messages/server_message.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "protocol/message_bytes.hpp"

namespace dm::protocol {
namespace {

using testing::Wire;

using testing::DecodeCase;
using testing::expect_decodes_as;

TEST(ServerMessage, EnvelopeChecksInWireOrder) {
  // The count `a0 8d 06` is 32 + 13 * 128 + 6 * 16384 = 100,000, announced with 46 bytes behind
  // it. The bytes `ff ff ff ff 10` exceed a u32 and fail as an order's extra, yet they decode as
  // its price, which is therefore wider. A pack change gives a slot and a marker, and marker 00
  // empties the slot. Bytes left over after a complete message are accepted.
  expect_decodes_as({
      {"variant 9", Wire().hex("09"), CodecError::DecodingRefused},
      {"empty payload", Wire(), CodecError::EndOfInput},
      {"view step", Wire().hex("01 00 00 00 00 00 00 00 00 00"), std::nullopt},
      {"view step monsters marker 2", Wire().hex("01 00 00 00 00 02"), CodecError::BadOption},
      {"piece flag 2", Wire().hex("04 02 00"), CodecError::BadBool},
      {"piece", Wire().hex("04 01 03 aa bb cc"), std::nullopt},
      {"piece longer than its frame", Wire().hex("04 00 05 aa bb"), CodecError::EndOfInput},
      {"pack change marker 2", Wire().hex("02 01 00 02"), CodecError::BadOption},
      {"pack change emptying", Wire().hex("02 01 07 00"), std::nullopt},
      {"pack change at the registry's end", Wire().hex("02 01 00 01").item_past_registry().u(1),
       CodecError::DecodingRefused},
      {"pack change of the last item", Wire().hex("02 01 00 01").u(game::item_registry().defs.size() - 1).u(1),
       std::nullopt},
      {"bank edit kind 4", Wire().hex("03 01 01 04"), CodecError::DecodingRefused},
      {"bank set count", Wire().hex("03 02 01 03 05 00"), std::nullopt},
      {"ground place 2", Wire().hex("08 01 02 01 09 02"), CodecError::DecodingRefused},
      {"ground tile x past u16", Wire().hex("08 01 02 01 09 01 ff ff 04"), CodecError::BadVarint},
      {"ground flag 2", Wire().hex("08 01 02 01 09 00 02 02").item("coins").u(1).hex("02"),
       CodecError::DecodingRefused},
      {"ground entry at an offset", Wire().hex("08 01 02 01 09 00 01 02").item("coins").u(1).hex("01"),
       std::nullopt},
      {"ground change", Wire().hex("08 02 00 01 03").item("coins").u(4), std::nullopt},
      {"order side 2", Wire().hex("07 01 02 01 05 02"), CodecError::DecodingRefused},
      {"order field 6", Wire().hex("07 01 03 01 06 01"), CodecError::DecodingRefused},
      {"order extra past u32", Wire().hex("07 01 03 01 05 ff ff ff ff 10"), CodecError::BadVarint},
      {"order price change", Wire().hex("07 01 03 01 00 ff ff ff ff 10"), std::nullopt},
      {"100000 quote updates in 50 bytes", Wire().hex("05 a0 8d 06").hex(std::string(92, '0')),
       CodecError::EndOfInput},
      {"quote kind 2", Wire().hex("05 01 02"), CodecError::DecodingRefused},
      {"quote change prices marker 2", Wire().hex("05 01 01").item("coins").hex("02"), CodecError::BadOption},
      {"history edit kind 4", Wire().hex("05 01 01").item("coins").hex("00 00 01 04"), CodecError::DecodingRefused},
      {"book delta", Wire().hex("06 00 00 00 01 00 01 05 06 00 00 01 07"), std::nullopt},
      {"book delta cut short", Wire().hex("06 00 00 00 01 00 01 05"), CodecError::EndOfInput},
      {"extra bytes after a message", Wire().hex("02 00 ff ff ff"), std::nullopt},
  });
}

TEST(ServerMessage, FieldsLandWhereTheWireSaysSo) {
  // Expected values hold the registry's own pointer, so the key must exist before they are built.
  const auto coins = game::item_by_key("coins");
  ASSERT_NE(coins, nullptr);

  // 05 is the variant and 02 the number of updates. Kind 00 is a snapshot: coins, marker 01 with
  // 10, marker 00, 19000, and one day whose 06 is zigzag for 3. Kind 01 is a change: coins, prices
  // with only the second present, 2, and two edits.
  const auto quotes =
      read_server_message(Wire()
                              .hex("05 02 00")
                              .item("coins")
                              .hex("01 0a 00")
                              .u(19000)
                              .hex("01 06 01 02 03 04")
                              .hex("01")
                              .item("coins")
                              .hex("01 00 01 05 02 02 01 03 00 01")
                              .bytes());
  ASSERT_TRUE(quotes.has_value());
  const auto& updates = std::get<QuoteUpdates>(*quotes).updates;
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(std::get<QuoteSnapshot>(updates[0]),
            (QuoteSnapshot{coins, 10, std::nullopt, 19000, {HistoryDay{3, 1, 2, 3, 4}}}));
  // The edits `01 03` and `00 01` drop three days and then keep one.
  EXPECT_EQ(std::get<QuoteChange>(updates[1]),
            (QuoteChange{coins, QuotePrices{std::nullopt, 5}, 2, {ListEdit{Drop{3}}, ListEdit{Keep{1}}}}));

  // Three edits: `01 02` drops two, 02 inserts one entry, and 03 changes one.
  const auto ground = read_server_message(
      Wire().hex("08 03 01 02 02 01 2a 00 7f 01").item("coins").hex("09 01").hex("03").item("coins").hex("08").bytes());
  ASSERT_TRUE(ground.has_value());
  const auto& edits = std::get<GroundDelta>(*ground).edits;
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(std::get<Drop>(edits[0]).n, 2u);
  // 2a is 42 and place 00 is an offset. In zigzag form 7f is -64 and 01 is -1.
  EXPECT_EQ(std::get<Insert<GroundEntry>>(edits[1]).entries,
            (std::vector<GroundEntry>{{42, Offset{-64, -1}, coins, 9, 1}}));
  EXPECT_EQ(std::get<GroundChange>(edits[2]), (GroundChange{coins, 8}));
}

}  // namespace
}  // namespace dm::protocol
