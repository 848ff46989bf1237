#pragma once
// The self-update: ask the server for a newer release of this platform,
// download the package, unpack it, prove it with the release key and swap
// it in beside the running program. Until a release is announced every
// fault ends quietly with NoUpdate; after that, with a Failed text.
// The network side of it; the shell sees only server/update.hpp.
#include <asio.hpp>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/channel.hpp"
#include "protocol/update/keys.hpp"
#include "server/link_error.hpp"
#include "server/quic/quic.hpp"
#include "server/release_package.hpp"
#include "server/settings.hpp"
#include "server/update.hpp"
#include "server/update_answer.hpp"

namespace dm::net {

// The open link the answer leaves behind for the download.
struct UpdateLink {
  std::shared_ptr<quic::Connection> connection;
  std::int64_t stream = -1;
  std::vector<std::uint8_t> leftover;
  std::vector<std::uint8_t> read_buffer;
};

// Connects, sends the request and reads the answer frame, all before the
// deadline. A failure is for the caller to drop.
[[nodiscard]] asio::awaitable<std::expected<std::pair<UpdateAnswer, UpdateLink>, LinkError>> ask_for_release(
    const ServerSettings& server, std::vector<std::uint8_t> certificate, const asio::ip::udp::endpoint& address,
    const UpdateRequest& request, quic::Deadline deadline);

// The next piece of the download, or nothing at its end; Receive "timed out"
// when no byte has come by the deadline.
[[nodiscard]] asio::awaitable<std::expected<std::optional<std::vector<std::uint8_t>>, LinkError>> next_update_chunk(
    UpdateLink& link, quic::Deadline deadline);

// Closes with code 0 and no reason and waits until the connection is gone.
asio::awaitable<void> close_and_wait_idle(UpdateLink link);

// The whole check; sends Downloading and Installing itself and gives the
// outcome: Installed, NoUpdate or Failed.
asio::awaitable<UpdateProgress> run_update_client(const UpdateCheck& check, base::Sender<UpdateProgress>& progress,
                                                  UpdateLimits limits = {});

}  // namespace dm::net
