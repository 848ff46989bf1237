/*
 * Formats the claim, flushes it to standard error, then leaves through std::exit, so static
 * destructors still run.
 */
#include "base/invariant.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>

namespace dm::base {

void stop_program(std::string_view claim) {
  std::fputs(fmt::format("error: {}\n", claim).c_str(), stderr);
  std::fflush(stderr);
  std::exit(1);
}

}  // namespace dm::base
