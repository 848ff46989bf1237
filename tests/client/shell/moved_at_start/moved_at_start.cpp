// Preloaded into the program by the start tests. Just before the program
// replaces itself with its second start, it moves its own file as a user's
// hand may at that moment: DM_MOVE_FROM is renamed to DM_MOVE_TO, or
// removed when that is empty. The start made with the libraries bound copies
// its command line into DM_SECOND_START_COPY, so the test sees that it ran.
// In the program only (named DM_PROGRAM_NAME; the helpers that start it load
// this too): with DM_REFUSE_STATX set the system refuses statx as an old
// kernel or a sandbox does, with the error it names (ENOSYS, EPERM, EACCES
// or EIO; ENOSYS for any other value); with DM_FIRST_START_READY set the first start
// creates that file once loaded and waits for DM_FIRST_START_GO, so that the
// test can change the program's path meanwhile.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

bool in_the_program() {
  const char* name = std::getenv("DM_PROGRAM_NAME");
  return name != nullptr && std::strcmp(program_invocation_short_name, name) == 0;
}

void refuse_statx(const char* error_name) {
  struct Named {
    const char* name;
    unsigned error;
  };
  constexpr Named ERRORS[] = {{"EPERM", EPERM}, {"EACCES", EACCES}, {"EIO", EIO}};
  unsigned error = ENOSYS;
  for (const Named& e : ERRORS)
    if (std::strcmp(error_name, e.name) == 0) error = e.error;
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_statx, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | error),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
    std::abort();
}

// A generous deadline: the test answers as soon as it sees the file.
void wait_at_first_start(const char* ready, const char* go) {
  ::close(::open(ready, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
  for (int tries = 0; tries < 12'000 && ::access(go, F_OK) != 0; ++tries) {
    const timespec pause{0, 10'000'000};
    ::nanosleep(&pause, nullptr);
  }
}

__attribute__((constructor)) void at_start() {
  if (!in_the_program()) return;
  if (const char* refused = std::getenv("DM_REFUSE_STATX"); refused != nullptr) refuse_statx(refused);
  const char* ready = std::getenv("DM_FIRST_START_READY");
  const char* go = std::getenv("DM_FIRST_START_GO");
  if (ready != nullptr && go != nullptr && std::getenv("LD_BIND_NOW") == nullptr) wait_at_first_start(ready, go);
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
