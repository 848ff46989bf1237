#include "protocol/wire/when.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace dm::protocol {
namespace {

TEST(When, UtcTimeFollowsTheCivilCalendar) {
  const std::vector<std::pair<std::uint64_t, std::string>> cases = {
      {0, "1 January 1970, 00:00 UTC"},
      {951'782'400, "29 February 2000, 00:00 UTC"},
      {86'399, "1 January 1970, 23:59 UTC"},
      {951'868'800, "1 March 2000, 00:00 UTC"},
      {4'107'542'400, "1 March 2100, 00:00 UTC"},  // 2100 is no leap year
      {1'767'225'599, "31 December 2025, 23:59 UTC"},
      {1'767'225'600, "1 January 2026, 00:00 UTC"},
      {253'402'300'799, "31 December 9999, 23:59 UTC"},
      {std::numeric_limits<std::uint64_t>::max(), "9 November 584554051223, 07:00 UTC"},
  };
  for (const auto& [seconds, want] : cases) EXPECT_EQ(format_utc_time(seconds), want) << seconds;
}

TEST(When, PenaltySpansUseMonthsOnlyForTheirTwoLengths) {
  const std::vector<std::pair<std::optional<std::uint32_t>, std::string>> cases = {
      {1, "1 hour"},       {2, "2 hours"},        {168, "1 week"},      {336, "2 weeks"},
      {720, "1 month"},    {2160, "3 months"},    {1440, "1440 hours"}, {0, "0 hours"},
      {std::nullopt, "life"}, {4'294'967'295u, "4294967295 hours"}, {167, "167 hours"},
  };
  for (const auto& [hours, want] : cases) EXPECT_EQ(format_penalty_span(hours), want);
}

}  // namespace
}  // namespace dm::protocol
