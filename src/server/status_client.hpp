#pragma once
// The status poll behind the login screen: how many players are online,
// asked once every 30 seconds over one kept connection. Failures are silent.
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>

#include "server/channel.hpp"
#include "server/link_error.hpp"
#include "server/quic/quic.hpp"
#include "server/settings.hpp"
#include "server/status_answer.hpp"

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

// The status thread's body: its own runtime, polls until stopped or until
// the receiving end has gone.
void run_status_thread(Sender<StatusReport> reports, ServerSettings server,
                       std::shared_ptr<std::atomic<bool>> stop, StatusPace pace = {});

asio::awaitable<void> run_status_client(Sender<StatusReport>& reports, const ServerSettings& server,
                                        const std::atomic<bool>& stop, StatusPace pace = {});

// One poll's exchange on an open connection; an empty error at the deadline.
asio::awaitable<std::expected<std::uint32_t, quic::Waited>> ask_status(quic::Connection& connection,
                                                                      quic::Deadline deadline);

}  // namespace dm::net
