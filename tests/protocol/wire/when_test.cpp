#include "protocol/wire/when.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace dm::protocol {
namespace {

TEST(When, DayCountsGiveTheirCivilDates) {
  struct Case {
    std::uint64_t days;
    CivilDate date;
  };
  const std::vector<Case> cases = {
      {0, {1970, 1, 1}},
      {58, {1970, 2, 28}},
      {59, {1970, 3, 1}},                 // 1970 is no leap year
      {789, {1972, 2, 29}},               // a leap day of an ordinary leap year
      {11'016, {2000, 2, 29}},            // 2000 is a leap year though a hundredth
      {11'017, {2000, 3, 1}},             // the first day of a 400-year cycle
      {47'540, {2100, 2, 28}},
      {47'541, {2100, 3, 1}},             // 2100 is no leap year
      {146'097, {2370, 1, 1}},            // 400 years on
      {2'932'896, {9999, 12, 31}},        // the market's last day
      {std::numeric_limits<std::uint64_t>::max() / 86'400, {584'554'051'223, 11, 9}},
  };
  for (const Case& c : cases) EXPECT_EQ(civil_from_days(c.days), c.date) << c.days;
}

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
