#pragma once
// A test that needs what a machine may lack (Xvfb, a GPU driver, IPv6) skips
// without it on a developer's machine, but fails under CI (the variable CI
// set, as .ci/run does), so a green run never hides a missing install step.
//   if (!on_path("Xvfb")) DM_SKIP_OR_FAIL("Xvfb is not installed");
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace dm::test {

inline bool under_ci() {
  const char* value = std::getenv("CI");
  if (value == nullptr) return false;
  const std::string_view v(value);
  return !v.empty() && v != "0" && v != "false";
}

}  // namespace dm::test

// Usable only where GTEST_SKIP is: in a test body, SetUp or a void helper.
#define DM_SKIP_OR_FAIL(why)                                                        \
  do {                                                                              \
    if (::dm::test::under_ci()) {                                                   \
      GTEST_FAIL() << "missing under CI (install it in scripts/setup): " << (why);  \
    }                                                                               \
    GTEST_SKIP() << (why);                                                          \
  } while (false)
