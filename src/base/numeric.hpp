#pragma once
// Float-to-integer conversion and saturating integer arithmetic.
// Every float that becomes an integer goes through saturate_cast, so NaN and
// out-of-range values can never reach undefined behaviour.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace dm::base {

inline constexpr std::uint64_t U64_MAX = std::numeric_limits<std::uint64_t>::max();

// Truncates toward zero and clamps to I's range; NaN gives 0.
template <std::integral I, std::floating_point F>
constexpr I saturate_cast(F value) {
  if (std::isnan(value)) return 0;
  // The limits as F can round up past the integer range, so compare against
  // the exact powers of two instead.
  constexpr F lo = static_cast<F>(std::numeric_limits<I>::min());
  constexpr F hi_excl = std::numeric_limits<I>::is_signed
                            ? -lo
                            : static_cast<F>(std::numeric_limits<I>::max() / 2 + 1) * F(2);
  if (value <= lo) return std::numeric_limits<I>::min();
  if (value >= hi_excl) return std::numeric_limits<I>::max();
  return static_cast<I>(value);
}

// a + b, held at the type's maximum instead of wrapping.
template <std::unsigned_integral U>
constexpr U saturating_add(U a, U b) {
  U sum = static_cast<U>(a + b);
  return sum < a ? std::numeric_limits<U>::max() : sum;
}

// a - b, held at zero instead of wrapping.
template <std::unsigned_integral U>
constexpr U saturating_sub(U a, U b) {
  return a > b ? static_cast<U>(a - b) : U{0};
}

// a * b, held at the type's maximum instead of wrapping.
template <std::unsigned_integral U>
constexpr U saturating_mul(U a, U b) {
  U product{};
  return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<U>::max() : product;
}

}  // namespace dm::base
