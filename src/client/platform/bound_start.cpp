#include "client/platform/bound_start.hpp"

#include <cstdlib>

#include "client/process/second_start.hpp"
#include "client/shell/options.hpp"

namespace dm::client {

void start_with_libraries_bound() {
#if defined(__linux__)
  // glibc binds at load for any value but the empty one.
  const char* now = std::getenv("LD_BIND_NOW");
  if (now != nullptr && *now != '\0') {
    close_inherited_program_handles();
    return;
  }
  // The same process, so its id, open files and parent stay. The words as
  // recorded, so that the new start reads them as this one did.
  (void)start_again(args_to_start_again(), "LD_BIND_NOW=1");
#endif
}

}  // namespace dm::client
