#include "client/platform/bound_start.hpp"

#include "client/update/restart.hpp"

#if defined(__linux__)
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

extern char** environ;
#endif

namespace dm::client {

void start_with_libraries_bound(char** argv) {
#if defined(__linux__)
  // glibc binds at load for any value but the empty one.
  const char* now = std::getenv("LD_BIND_NOW");
  if (now != nullptr && *now != '\0') return;
  static char bind_now[] = "LD_BIND_NOW=1";
  std::vector<char*> environment;
  for (char** e = environ; *e != nullptr; ++e)
    if (!std::string_view(*e).starts_with("LD_BIND_NOW=")) environment.push_back(*e);
  environment.push_back(bind_now);
  environment.push_back(nullptr);
  // The same process, so its id, open files and parent stay; the password on
  // the command line or in DUNMARSH_PASSWORD goes on untouched, to be taken
  // there by the program that starts. The file by its name keeps the
  // process's name; the system's own link still reaches a file moved away.
  if (const std::optional<std::filesystem::path> file = running_program_path())
    (void)::execve(file->c_str(), argv, environment.data());
  (void)::execve("/proc/self/exe", argv, environment.data());
#else
  (void)argv;
#endif
}

}  // namespace dm::client
