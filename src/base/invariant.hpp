#pragma once
// Stops the program when compiled-in data breaks a claim it must keep.
// Nothing the server, a file or the user sends may reach these.
#include <string_view>

namespace dm::base {

// Prints "error: {claim}" on standard error and exits with code 1.
[[noreturn]] void stop_program(std::string_view claim);

// Stops the program with `claim` unless `holds`.
inline void require(bool holds, std::string_view claim) {
  if (!holds) stop_program(claim);
}

}  // namespace dm::base
