#include "server/thread_start.hpp"

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

namespace dm::net {

void stop_for_thread_start(std::string_view what, const std::system_error& error) {
  std::fputs(fmt::format("error: can't start a thread for {}: {}\n", what, error.code().message()).c_str(), stderr);
  std::fflush(nullptr);
  // The other network threads may be in the middle of a handshake: the
  // process ends without tearing the libraries down under them, as main's
  // own end does.
  std::quick_exit(1);
}

}  // namespace dm::net
