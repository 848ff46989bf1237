#pragma once
// Skipping a test for something the machine lacks. Where CI is set the
// test fails instead, so a green run never hides a missing install step.
#include <gtest/gtest.h>

#include <cstdlib>

#define DM_SKIP_OR_FAIL_UNDER_CI(why)                             \
  do {                                                            \
    if (std::getenv("CI") != nullptr) {                           \
      GTEST_FAIL() << (why) << " (a skip is a fault under CI)";   \
    } else {                                                      \
      GTEST_SKIP() << (why);                                      \
    }                                                             \
  } while (false)
