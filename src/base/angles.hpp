#pragma once
// The single-precision angle constants every layer draws with.
#include <numbers>

namespace dm::base {

inline constexpr float PI = std::numbers::pi_v<float>;
inline constexpr float HALF_PI = PI / 2;
inline constexpr float TWO_PI = 2 * PI;
// One degree in radians.
inline constexpr float DEGREE = PI / 180;

// The roundings the drawing was built and tested with.
static_assert(PI == 3.1415927f && HALF_PI == 1.5707964f && TWO_PI == 6.2831855f && DEGREE == 0.017453292f);

}  // namespace dm::base
