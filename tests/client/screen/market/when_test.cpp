#include "client/screen/market/when.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace dm::client {
namespace {

// Sets the process's time zone for one test and puts the old one back.
class TimeZone : public ::testing::Test {
 protected:
  void use(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  void SetUp() override {
    if (const char* old = std::getenv("TZ")) saved = old;
  }
  void TearDown() override {
    if (saved) {
      setenv("TZ", saved->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  static std::string text(std::uint64_t when, std::uint64_t now) {
    return when_text(local_moment(when), local_moment(now));
  }

 private:
  std::optional<std::string> saved;
};

// Seconds of a UTC date and time.
std::uint64_t utc(int y, int m, int d, int hh, int mm) {
  std::tm t{};
  t.tm_year = y - 1900, t.tm_mon = m - 1, t.tm_mday = d, t.tm_hour = hh, t.tm_min = mm;
  return static_cast<std::uint64_t>(timegm(&t));
}

TEST_F(TimeZone, DatesSwitchAtLocalMidnightInUtc) {
  use("UTC");
  struct Case {
    std::uint64_t when, now;
    const char* want;
  };
  const Case cases[] = {
      {utc(2024, 6, 9, 23, 59), utc(2024, 6, 10, 8, 0), "Yesterday 23:59"},
      {utc(2024, 6, 10, 0, 0), utc(2024, 6, 10, 8, 0), "Today 00:00"},
      {utc(2024, 6, 8, 23, 59), utc(2024, 6, 10, 0, 1), "Jun 8 23:59"},
      {utc(2024, 2, 29, 21, 5), utc(2024, 3, 1, 0, 30), "Yesterday 21:05"},  // a leap day
      {utc(2023, 2, 28, 21, 5), utc(2023, 3, 1, 0, 30), "Yesterday 21:05"},
      {utc(2023, 12, 31, 12, 0), utc(2024, 1, 1, 9, 0), "Yesterday 12:00"},
      {utc(2024, 3, 5, 9, 12), utc(2024, 6, 10, 9, 0), "Mar 5 09:12"},
      {utc(2024, 6, 11, 1, 0), utc(2024, 6, 10, 9, 0), "Jun 11 01:00"},  // ahead of the clock
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.when, c.now), c.want) << c.want;
}

TEST_F(TimeZone, LocalTimeWithDaylightSaving) {
  use("CET-1CEST,M3.5.0,M10.5.0/3");
  // Summer: two hours ahead of UTC, so 21:59 UTC is 23:59 of the same local day.
  EXPECT_EQ(text(utc(2024, 7, 1, 21, 59), utc(2024, 7, 2, 6, 0)), "Yesterday 23:59");
  // Winter: one hour ahead; 23:30 UTC on the 31st is already the new year.
  EXPECT_EQ(text(utc(2023, 12, 31, 23, 30), utc(2024, 1, 1, 10, 0)), "Today 00:30");
  EXPECT_EQ(text(utc(2023, 12, 31, 22, 59), utc(2024, 1, 1, 10, 0)), "Yesterday 23:59");
}

TEST_F(TimeZone, TimesPastTheYear9999ShowItsLastSecond) {
  use("UTC");
  const std::uint64_t last = utc(9999, 12, 31, 23, 59) + 59;
  EXPECT_EQ(local_moment(std::numeric_limits<std::uint64_t>::max()), local_moment(last));
  EXPECT_EQ(text(std::numeric_limits<std::uint64_t>::max(), 0), "Dec 31 23:59");
  EXPECT_EQ(text(last, last), "Today 23:59");
}

}  // namespace
}  // namespace dm::client
