// Preloaded into the program by the start tests. Just before the program
// replaces itself with its second start, it moves its own file as a user's
// hand may at that moment: DM_MOVE_FROM is renamed to DM_MOVE_TO, or
// removed when that is empty. The start made with the libraries bound copies
// its command line into DM_SECOND_START_COPY, so the test sees that it ran.
// In the program only (named DM_PROGRAM_NAME; the helpers that start it load
// this too): with DM_REFUSE set to "CALL:ERROR" the system refuses one call
// of the start as an old kernel, a sandbox or a security module may, with the
// error named (EPERM, EACCES, ENOENT, EIO, ENOSYS, EMFILE or EINVAL; ENOSYS
// for any other): "statx" (every statx, in the kernel), "name" (a file named
// without being opened, O_PATH), "reopen" (an open through /proc/self/fd),
// "open" (an open of the program's file by its path), "read" (a read of the
// program's file), "link" (reading the link /proc/self/exe), "duplicate" (a
// handle duplicated), "note" (a handle's note in /proc/self/fdinfo),
// "mounts" (the mount table), "words" (the process's words as the system
// shows them) or "start" (the first start's first start of a program). With DM_FIRST_START_READY set the first start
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

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

namespace {

bool in_the_program() {
  const char* name = std::getenv("DM_PROGRAM_NAME");
  return name != nullptr && std::strcmp(program_invocation_short_name, name) == 0;
}

// The call refused and its error, from DM_REFUSE; none when it is unset.
struct Refusal {
  std::string_view call;
  int error = 0;
};
const Refusal& refusal() {
  static const Refusal refused = [] {
    const char* text = std::getenv("DM_REFUSE");
    if (text == nullptr || !in_the_program()) return Refusal{};
    const std::string_view whole(text);
    const std::size_t colon = whole.find(':');
    struct Named {
      const char* name;
      int error;
    };
    constexpr Named ERRORS[] = {{"EPERM", EPERM}, {"EACCES", EACCES}, {"ENOENT", ENOENT}, {"EIO", EIO},
                                {"EMFILE", EMFILE}, {"EINVAL", EINVAL}};
    int error = ENOSYS;
    for (const Named& e : ERRORS)
      if (colon != std::string_view::npos && whole.substr(colon + 1) == e.name) error = e.error;
    return Refusal{whole.substr(0, colon), error};
  }();
  return refused;
}

// Whether `call` is refused, errno then set to its error.
bool refused(std::string_view call) {
  if (refusal().call != call) return false;
  errno = refusal().error;
  return true;
}

// Whether `path` names the program's file by its path: its last part is the program's name.
bool names_the_program(std::string_view path) {
  const char* name = std::getenv("DM_PROGRAM_NAME");
  const std::size_t slash = path.rfind('/');
  return name != nullptr && slash != std::string_view::npos && path.substr(slash + 1) == name;
}

// Whether an open of `path` with `flags` is refused.
bool open_refused(const char* path, int flags) {
  const std::string_view named = path != nullptr ? path : "";
  if ((flags & O_PATH) != 0) return refused("name");
  if (named.starts_with("/proc/self/fd/")) return refused("reopen");
  return names_the_program(named) && refused("open");
}

// Whether a read of the file open at `handle` is refused: asked of the
// system itself, since the readlink below may be refused.
bool read_refused(int handle) {
  if (refusal().call != "read") return false;
  char link[4096];
  const std::string proc = "/proc/self/fd/" + std::to_string(handle);
  const long size = ::syscall(SYS_readlinkat, AT_FDCWD, proc.c_str(), link, sizeof link - 1);
  if (size <= 0) return false;
  std::string_view named(link, static_cast<std::size_t>(size));
  if (named.ends_with(" (deleted)")) named.remove_suffix(10);
  return names_the_program(named) && refused("read");
}

void refuse_statx(int error) {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_statx, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(error)),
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
  if (refusal().call == "statx") refuse_statx(refusal().error);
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

// The next definition of `name`, of type T.
template <typename T>
T next(const char* name) {
  return reinterpret_cast<T>(::dlsym(RTLD_NEXT, name));
}

extern "C" {

int execve(const char* path, char* const argv[], char* const envp[]) {
  using Execve = int (*)(const char*, char* const[], char* const[]);
  static const auto next_execve = next<Execve>("execve");
  // Once: a second try finds the file gone.
  const char* from = std::getenv("DM_MOVE_FROM");
  if (from != nullptr && ::access(from, F_OK) == 0) {
    const char* to = std::getenv("DM_MOVE_TO");
    if (to != nullptr && *to != '\0')
      (void)std::rename(from, to);
    else
      (void)::unlink(from);
  }
  static bool tried = false;
  if (!tried && std::getenv("LD_BIND_NOW") == nullptr && refused("start")) {
    tried = true;
    return -1;
  }
  tried = true;
  return next_execve(path, argv, envp);
}

// The opens a program may make: the mode is read only where the flags say there is one.
#define DM_OPEN(NAME)                                                            \
  int NAME(const char* path, int flags, ...) {                                   \
    using Open = int (*)(const char*, int, ...);                                 \
    static const auto next_open = next<Open>(#NAME);                             \
    if (open_refused(path, flags)) return -1;                                    \
    if ((flags & (O_CREAT | O_TMPFILE)) == 0) return next_open(path, flags);     \
    va_list rest;                                                                \
    va_start(rest, flags);                                                       \
    const mode_t mode = va_arg(rest, mode_t);                                    \
    va_end(rest);                                                                \
    return next_open(path, flags, mode);                                         \
  }
#define DM_OPENAT(NAME)                                                          \
  int NAME(int folder, const char* path, int flags, ...) {                       \
    using Open = int (*)(int, const char*, int, ...);                            \
    static const auto next_open = next<Open>(#NAME);                             \
    if (open_refused(path, flags)) return -1;                                    \
    if ((flags & (O_CREAT | O_TMPFILE)) == 0) return next_open(folder, path, flags); \
    va_list rest;                                                                \
    va_start(rest, flags);                                                       \
    const mode_t mode = va_arg(rest, mode_t);                                    \
    va_end(rest);                                                                \
    return next_open(folder, path, flags, mode);                                 \
  }
DM_OPEN(open)
DM_OPEN(open64)
DM_OPENAT(openat)
DM_OPENAT(openat64)

// The system's listings the start reads as files.
#define DM_FOPEN(NAME)                                                            \
  FILE* NAME(const char* path, const char* mode) {                                \
    using Fopen = FILE* (*)(const char*, const char*);                            \
    static const auto next_fopen = next<Fopen>(#NAME);                            \
    const std::string_view named = path != nullptr ? path : "";                   \
    if (named.starts_with("/proc/self/fdinfo/") && refused("note")) return nullptr; \
    if (named == "/proc/self/mountinfo" && refused("mounts")) return nullptr;     \
    if (named == "/proc/self/cmdline" && refused("words")) return nullptr;        \
    return next_fopen(path, mode);                                                \
  }
DM_FOPEN(fopen)
DM_FOPEN(fopen64)

#define DM_PREAD(NAME)                                                           \
  ssize_t NAME(int handle, void* bytes, size_t size, off_t at) {                 \
    using Pread = ssize_t (*)(int, void*, size_t, off_t);                        \
    static const auto next_pread = next<Pread>(#NAME);                           \
    if (read_refused(handle)) return -1;                                         \
    return next_pread(handle, bytes, size, at);                                  \
  }
DM_PREAD(pread)
DM_PREAD(pread64)

ssize_t readlink(const char* path, char* text, size_t size) {
  using Readlink = ssize_t (*)(const char*, char*, size_t);
  static const auto next_readlink = next<Readlink>("readlink");
  if (std::string_view(path) == "/proc/self/exe" && refused("link")) return -1;
  return next_readlink(path, text, size);
}

#define DM_FCNTL(NAME)                                                           \
  int NAME(int handle, int command, ...) {                                       \
    using Fcntl = int (*)(int, int, ...);                                        \
    static const auto next_fcntl = next<Fcntl>(#NAME);                           \
    va_list rest;                                                                \
    va_start(rest, command);                                                     \
    void* const argument = va_arg(rest, void*);                                  \
    va_end(rest);                                                                \
    if ((command == F_DUPFD || command == F_DUPFD_CLOEXEC) && refused("duplicate")) return -1; \
    return next_fcntl(handle, command, argument);                                \
  }
DM_FCNTL(fcntl)
DM_FCNTL(fcntl64)

}  // extern "C"
