#include "base/invariant.hpp"

#include <cstdlib>
#include <fmt/core.h>

namespace dm::base {

void stop_program(std::string_view claim) {
  fmt::print(stderr, "error: {}\n", claim);
  std::fflush(stderr);
  std::exit(1);
}

}  // namespace dm::base
