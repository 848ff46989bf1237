#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "client/app/frame_tail.hpp"
#include "client/app/runs.hpp"
#include "client/platform/bound_start.hpp"
#include "client/platform/driver_keep.hpp"
#include "client/platform/standard_streams.hpp"
#include "client/platform/write_signals.hpp"
#include "client/process/kept_arguments.hpp"
#include "client/shell/options.hpp"

int main(int argc, char** argv) {
  // Before anything opens a file: a closed standard stream would hand its
  // number to it, and the program's messages would go there.
  dm::client::open_closed_standard_streams();
  // Then, before anything else, the password leaves the system's copy of the
  // command line.
  dm::client::record_process_args(argc, argv);
  // Then, before the password is used, so that no lazy binding ever saves a
  // register that held it.
  dm::client::start_with_libraries_bound();
  dm::client::ignore_write_signals();
  // Too late to hide it from the others who looked, so it is said.
  if (dm::client::password_on_command_line())
    std::fprintf(stderr, "warning: %s\n", dm::client::PASSWORD_ON_COMMAND_LINE);
  dm::client::keep_gpu_drivers_mapped();
  std::vector<std::string> args = dm::client::collect_args();
  const bool help = dm::client::help_asked(args);
  const bool headless = dm::client::screenshot_word_given();
  // A headless run without a file to write would never end.
  const std::optional<std::string> no_path =
      headless ? dm::client::screenshot_path_missing(args) : std::optional<std::string>();
  int code = 1;
  if (help) {
    std::fputs(dm::client::options_help().c_str(), stdout);
    code = 0;
  } else if (no_path) {
    dm::client::print_error(*no_path);
  } else {
    code = headless ? dm::client::run_headless() : dm::client::run_windowed();
  }
  dm::client::forget_kept_password();
  // The network threads are detached and may still be in the middle of a
  // handshake: the process ends without tearing the libraries down under them.
  std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
  std::quick_exit(code);
}
