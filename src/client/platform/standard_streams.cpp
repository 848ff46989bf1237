#include "client/platform/standard_streams.hpp"

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace dm::client {

#if defined(__unix__)
namespace {

// A descriptor that reads as at its end and takes no writes: the read end of
// a pipe whose write end is closed. Writes to it fail as on a closed number
// (EBADF) and raise no signal, since it is no pipe's write end; it needs no
// file, so it is there where /dev/null is missing, a folder or read-only.
int empty_pipe() {
  int ends[2];
  if (::pipe(ends) != 0) return -1;
  (void)::close(ends[1]);
  return ends[0];
}

}  // namespace
#endif

void open_closed_standard_streams() {
#if defined(__unix__)
  for (int stream = 0; stream <= 2; ++stream) {
    if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number: this one, since the lower ones are open by now.
    int opened = ::open("/dev/null", O_RDWR);
    if (opened < 0) opened = empty_pipe();
    if (opened >= 0 && opened != stream) {
      (void)::dup2(opened, stream);
      (void)::close(opened);
    }
  }
#endif
}

}  // namespace dm::client
