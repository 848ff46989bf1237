/*
 * Pins down what the numeric helpers return at and just past the ends of their integer types,
 * where a plain cast would be undefined and plain unsigned arithmetic would wrap.
 */
#include "base/numeric.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace dm::base {
namespace {

TEST(SaturateCast, ClampsTruncatesAndMapsNanToZero) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case { double in; std::int32_t i32; std::uint16_t u16; std::uint64_t u64; };
  // 65536.0 is one past the 16-bit maximum, so only the u16 column clamps. 18446744073709551616.0
  // is 2^64, the value the 64-bit maximum rounds up to as a double, so a bare greater-than test
  // against that converted maximum would let it through.
  const Case cases[] = {
      {0.0, 0, 0, 0},
      {1.9, 1, 1, 1},
      {-1.9, -1, 0, 0},
      {65535.99, 65535, 65535, 65535},
      {65536.0, 65536, 65535, 65536},
      {3e9, 2147483647, 65535, 3000000000ULL},
      {-3e9, -2147483648, 0, 0},
      {1e30, 2147483647, 65535, std::numeric_limits<std::uint64_t>::max()},
      {18446744073709551616.0, 2147483647, 65535, std::numeric_limits<std::uint64_t>::max()},
      {inf, 2147483647, 65535, std::numeric_limits<std::uint64_t>::max()},
      {-inf, -2147483648, 0, 0},
      {nan, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(saturate_cast<std::int32_t>(c.in), c.i32) << c.in;
    EXPECT_EQ(saturate_cast<std::uint16_t>(c.in), c.u16) << c.in;
    EXPECT_EQ(saturate_cast<std::uint64_t>(c.in), c.u64) << c.in;
  }
  EXPECT_EQ(saturate_cast<std::int64_t>(9.3e18f), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(saturate_cast<std::int64_t>(-9.3e18), std::numeric_limits<std::int64_t>::min());
}

TEST(SaturatingArithmetic, HoldsAtTheBounds) {
  constexpr auto max64 = std::numeric_limits<std::uint64_t>::max();
  // Wrapped, this sum would be 3.
  EXPECT_EQ(saturating_add<std::uint64_t>(max64 - 1, 5), max64);
  EXPECT_EQ(saturating_add<std::uint64_t>(2, 3), 5u);
  EXPECT_EQ(saturating_sub<std::uint32_t>(2, 3), 0u);
  EXPECT_EQ(saturating_sub<std::uint32_t>(7, 3), 4u);
  // The product is 2^70, whose low 64 bits are all zero, so a wrapped result would be 0.
  EXPECT_EQ(saturating_mul<std::uint64_t>(1ULL << 40, 1ULL << 30), max64);
  EXPECT_EQ(saturating_mul<std::uint64_t>(6, 7), 42u);
}

}  // namespace
}  // namespace dm::base
