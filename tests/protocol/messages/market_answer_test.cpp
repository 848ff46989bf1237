/*
 * Checks how market answers decode from hex fixtures and which error broken ones give. The first
 * byte picks one of the answer kinds 0 to 6 and the rest is that kind's payload. The first test
 * runs a table of outcomes through the shared case checker, with both the reader and the writer;
 * the second looks at decoded values, above all signed coins and the echo of a refused request.
 */
#include "protocol/messages/market_answer.hpp"

#include <gtest/gtest.h>

#include "protocol/record_fixture.hpp"

namespace dm::protocol {
namespace {

using namespace testing;

// C0 84 3D announces 64 + 4 * 128 + 61 * 16384 = 1,000,000 quotes, far more than the bytes behind
// it can hold, and must fail as the end of input. Option markers of 2 are bad options, except for
// the duration in a refused order, where the same byte is refused.
TEST(MarketAnswer, FixturesDecodeOrFailWithTheFirstBrokenRule) {
  static const Case cases[] = {
      {"a kind past the last", "07", fails(REFUSED)},
      {"a quote with history", "00 01 {logs} 01 0A 00 80 02 01 80 02 03 01 04 06", DECODES},
      {"a quote whose sell price marker is 2", "00 01 {logs} 02", fails(CodecError::BadOption)},
      {"a million quotes in a few bytes", "00 C0 84 3D 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
       fails(CodecError::EndOfInput)},
      {"a quote of an item past the registry", "00 01 <items>", fails(REFUSED)},
      {"a book nobody trades", "01 {logs} 00 00 00 00 00", DECODES},
      {"a book with lines", "01 {logs} 01 05 02 01 04 03 00 07 03", DECODES},
      {"own orders", "02 01 09 01 {logs} 05 06 04 80 01 81 01 02", DECODES},
      {"an own order of a third side", "02 01 09 02", fails(REFUSED)},
      {"a transaction paying two coins", "03 01 05 01 {logs} 01 02 03 00", DECODES},
      {"a transaction gaining two coins", "03 01 05 00 {logs} 01 02 04 01", DECODES},
      {"a transaction kind past the last", "03 01 05 05", fails(REFUSED)},
      {"a page whose more byte is 2", "03 00 02", fails(CodecError::BadBool)},
      {"a sale with tax", "04 01 00 {logs} 02 64 05", DECODES},
      {"a trade kind past the last", "04 01 03", fails(REFUSED)},
      {"nothing happened while away", "05 00 00", DECODES},
      {"a refused order with a duration", "06 03 01 {logs} 05 64 01 07 05 03", DECODES},
      {"a refused order without a duration", "06 03 00 {logs} 05 64 00 07 80 01", DECODES},
      {"a duration marker of 2 is refused, not a bad option", "06 03 00 {logs} 05 64 02", fails(REFUSED)},
      {"a refused item view without an item", "06 00 00 00", DECODES},
      {"a refused item view marker of 2", "06 00 02", fails(CodecError::BadOption)},
      {"a refused watch list", "06 01 02 {logs} {coins} 0E", DECODES},
      {"a refused reprice", "06 04 01 02 0C", DECODES},
      {"a refused cancel", "06 05 01 0D", DECODES},
      {"a request kind past the last", "06 06", fails(REFUSED)},
      {"a market refusal past the last", "06 05 01 10", fails(REFUSED)},
  };
  check_cases(cases, read_market_answer, write_market_answer);
}

TEST(MarketAnswer, DecodedFieldsKeepTheirValues) {
  // Coins are signed and zigzag coded, odd for negative: 03 is -2 and 04 is +2. Two transactions
  // check both signs, and the closing 00 says that no more pages follow.
  const Bytes coins = fixture("03 02 05 01 {logs} 01 02 03 07 00 {logs} 01 02 04 00");
  Reader in(coins);
  auto answer = read_market_answer(in);
  ASSERT_TRUE(answer.has_value());
  const auto& page = std::get<market_answer::Transactions>(*answer);
  ASSERT_EQ(page.page.size(), 2u);
  EXPECT_EQ(page.page[0].coins, -2);
  EXPECT_EQ(page.page[0].kind, TransactionKind::Bought);
  EXPECT_EQ(page.page[1].coins, 2);
  EXPECT_EQ(page.page[1].item, item("logs"));
  EXPECT_FALSE(page.more);

  // 06 is a refusal, 05 01 the cancel request it echoes, 07 the reason, and 80 01 the wait of 128
  // seconds that comes with this reason.
  const Bytes refused = fixture("06 05 01 07 80 01");
  Reader in2(refused);
  auto echo = read_market_answer(in2);
  ASSERT_TRUE(echo.has_value());
  const auto& r = std::get<market_answer::MarketRefused>(*echo);
  EXPECT_EQ(r.refusal.kind, game::MarketRefusalKind::WaitBeforeAgain);
  EXPECT_EQ(r.refusal.seconds, 128u);
}

}  // namespace
}  // namespace dm::protocol
