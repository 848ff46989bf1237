#include "client/platform/write_signals.hpp"

#if !defined(_WIN32)
#include <signal.h>

#include <atomic>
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

#if !defined(_WIN32)
namespace {

constexpr int END_SIGNALS[] = {SIGTERM, SIGINT};
// No write runs, a write runs, or (above 0) the signal that came during one.
constexpr int NO_WRITE = 0, WRITING = -1;
std::atomic<int> write_state{NO_WRITE};
static_assert(std::atomic<int>::is_always_lock_free, "read and written inside a signal handler");

void set_action(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  (void)::sigaction(signal, &action, nullptr);
}

// Only async-signal-safe steps: a lock-free exchange, sigaction and raise.
void end_after_write(int signal) {
  int expected = WRITING;
  if (write_state.compare_exchange_strong(expected, signal) || expected > 0) return;
  // The write is over: the signal's own action, at once.
  set_action(signal, SIG_DFL);
  (void)::raise(signal);
}

}  // namespace
#endif

EndWaitsForWrite::EndWaitsForWrite() {
#if !defined(_WIN32)
  for (int i = 0; i < 2; ++i) {
    struct sigaction now {};
    if (::sigaction(END_SIGNALS[i], nullptr, &now) != 0) continue;
    installed_[i] = (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == SIG_DFL;
    if (installed_[i]) set_action(END_SIGNALS[i], end_after_write);
  }
  write_state.store(WRITING);
#endif
}

EndWaitsForWrite::~EndWaitsForWrite() {
#if !defined(_WIN32)
  const int came = write_state.exchange(NO_WRITE);
  for (int i = 0; i < 2; ++i)
    if (installed_[i]) set_action(END_SIGNALS[i], SIG_DFL);
  if (came > 0) (void)::raise(came);
#endif
}

}  // namespace dm::client
