#pragma once
// Starting a network thread, detached; without one the program cannot go on.
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

namespace dm::net {

// Prints "error: can't start a thread for {what}: {the system's reason}" and
// ends the program with code 1.
[[noreturn]] void stop_for_thread_start(std::string_view what, const std::system_error& error);

// Starts `body` with `args` on a detached thread; `what` names the thread for
// the user when the system has none to give.
template <class Body, class... Args>
void start_detached_thread(std::string_view what, Body&& body, Args&&... args) {
  try {
    std::thread(std::forward<Body>(body), std::forward<Args>(args)...).detach();
  } catch (const std::system_error& error) {
    stop_for_thread_start(what, error);
  }
}

}  // namespace dm::net
