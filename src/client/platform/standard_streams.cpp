#include "client/platform/standard_streams.hpp"

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace dm::client {

void open_closed_standard_streams() {
#if defined(__unix__)
  for (int stream = 0; stream <= 2; ++stream) {
    if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number: this one, unless a lower one stayed closed.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != stream) {
      (void)::dup2(opened, stream);
      (void)::close(opened);
    }
  }
#endif
}

}  // namespace dm::client
