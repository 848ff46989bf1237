#pragma once
// The status poll as the shell sees it: the report it sends, the pause
// between polls and the thread's body. No network types.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "base/channel.hpp"
#include "server/settings.hpp"

namespace dm::net {

struct StatusReport {
  std::uint32_t players = 0;
};

// The pause between polls: steps of one sleep each, the stop flag looked at
// before every sleep.
struct StatusPace {
  std::uint32_t steps = 120;
  std::chrono::milliseconds step{250};
};

// How long one poll may take to connect, and then to ask.
struct StatusLimits {
  std::chrono::milliseconds connect{5'000};
  std::chrono::milliseconds ask{5'000};
};

// The user interface's end of a status poll: the reports, and the flag that
// stops the poll.
struct StatusPoll {
  base::Receiver<StatusReport> reports;
  std::shared_ptr<std::atomic<bool>> stop;
};

// Starts the status thread, detached.
StatusPoll start_status_thread(ServerSettings server, StatusPace pace = {}, StatusLimits limits = {});

// The status thread's body: its own runtime, polls until stopped or until
// the receiving end has gone.
void run_status_thread(base::Sender<StatusReport> reports, ServerSettings server,
                       std::shared_ptr<std::atomic<bool>> stop, StatusPace pace = {}, StatusLimits limits = {});

}  // namespace dm::net
