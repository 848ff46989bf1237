#include "client/platform/write_signals.hpp"

#if !defined(_WIN32)
#include <signal.h>
#endif

namespace dm::client {

void ignore_write_signals() {
#if !defined(_WIN32)
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (const int signal : {SIGPIPE, SIGXFSZ}) (void)::sigaction(signal, &ignore, nullptr);
#endif
}

}  // namespace dm::client
