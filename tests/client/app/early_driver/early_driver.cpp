// Stands in for the GPU driver the program loads first of all under
// AddressSanitizer, or is preloaded before the program: as it is loaded it
// copies the program's command line, as the system shows it to every local
// user at that moment, into the file the environment names, and ends the
// program there.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

__attribute__((constructor)) void copy_command_line_and_end() {
  const char* out = std::getenv("DM_COMMAND_LINE_COPY");
  if (out == nullptr) return;
  // Asked of the start the program makes of itself alone, with its libraries
  // bound.
  if (std::getenv("DM_COMMAND_LINE_COPY_BOUND") != nullptr && std::getenv("LD_BIND_NOW") == nullptr) return;
  const int from = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
  const int to = ::open(out, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  char bytes[4096];
  ssize_t n = 0;
  while (from >= 0 && to >= 0 && (n = ::read(from, bytes, sizeof bytes)) > 0)
    if (::write(to, bytes, static_cast<std::size_t>(n)) != n) break;
  ::_exit(0);
}

}  // namespace
