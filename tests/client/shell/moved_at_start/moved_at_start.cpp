// Preloaded into the program by the start tests. Just before the program
// replaces itself with its second start, it moves its own file as a user's
// hand may at that moment: DM_MOVE_FROM is renamed to DM_MOVE_TO, or
// removed when that is empty. The start made with the libraries bound copies
// its command line into DM_SECOND_START_COPY, so the test sees that it ran.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void copy_second_start() {
  const char* out = std::getenv("DM_SECOND_START_COPY");
  if (out == nullptr || std::getenv("LD_BIND_NOW") == nullptr) return;
  const int from = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
  const int to = ::open(out, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  char bytes[4096];
  ssize_t n = 0;
  while (from >= 0 && to >= 0 && (n = ::read(from, bytes, sizeof bytes)) > 0)
    if (::write(to, bytes, static_cast<std::size_t>(n)) != n) break;
  if (from >= 0) ::close(from);
  if (to >= 0) ::close(to);
}

}  // namespace

extern "C" int execve(const char* path, char* const argv[], char* const envp[]) {
  using Execve = int (*)(const char*, char* const[], char* const[]);
  static const auto next = reinterpret_cast<Execve>(::dlsym(RTLD_NEXT, "execve"));
  // Once: a second try finds the file gone.
  const char* from = std::getenv("DM_MOVE_FROM");
  if (from != nullptr && ::access(from, F_OK) == 0) {
    const char* to = std::getenv("DM_MOVE_TO");
    if (to != nullptr && *to != '\0')
      (void)std::rename(from, to);
    else
      (void)::unlink(from);
  }
  return next(path, argv, envp);
}
