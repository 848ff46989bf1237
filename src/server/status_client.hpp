#pragma once
// The status poll behind the login screen: how many players are online,
// asked once every 30 seconds over one kept connection. Failures are silent.
// The network side of it; the shell sees only server/status.hpp.
#include <asio.hpp>
#include <atomic>
#include <cstdint>
#include <expected>

#include "base/channel.hpp"
#include "server/link_error.hpp"
#include "server/quic/quic.hpp"
#include "server/settings.hpp"
#include "server/status.hpp"
#include "server/status_answer.hpp"

namespace dm::net {

asio::awaitable<void> run_status_client(base::Sender<StatusReport>& reports, const ServerSettings& server,
                                        const std::atomic<bool>& stop, StatusPace pace = {},
                                        StatusLimits limits = {});

// One poll's exchange on an open connection; an empty error at the deadline.
[[nodiscard]] asio::awaitable<std::expected<std::uint32_t, quic::Waited>> ask_status(quic::Connection& connection,
                                                                      quic::Deadline deadline);

}  // namespace dm::net
