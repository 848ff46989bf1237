#pragma once
// The self-update: ask the server for a newer release of this platform,
// download the package, unpack it, prove it with the release key and swap
// it in beside the running program. Until a release is announced every
// fault ends quietly with NoUpdate; after that, with a Failed text.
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

#include "protocol/update/keys.hpp"
#include "server/channel.hpp"
#include "server/link_error.hpp"
#include "server/quic/quic.hpp"
#include "server/release_package.hpp"
#include "server/settings.hpp"
#include "server/update_answer.hpp"

namespace dm::net {

namespace update_progress {
struct Checking {};
struct Downloading {
  std::uint64_t version = 0;
  std::uint64_t received = 0;
  std::uint64_t total = 0;
};
struct Installing {
  std::uint64_t version = 0;
};
struct Installed {
  std::uint64_t version = 0;
};
struct NoUpdate {};
struct Failed {
  std::string text;  // "Update failed: {}"
};
}  // namespace update_progress

using UpdateProgress =
    std::variant<update_progress::Checking, update_progress::Downloading, update_progress::Installing,
                 update_progress::Installed, update_progress::NoUpdate, update_progress::Failed>;

// The open link the answer leaves behind for the download.
struct UpdateLink {
  std::shared_ptr<quic::Connection> connection;
  std::int64_t stream = -1;
  std::vector<std::uint8_t> leftover;
  std::vector<std::uint8_t> read_buffer;
};

// Connects, sends the request and reads the answer frame, all before the
// deadline. A failure's text is for the caller to drop.
asio::awaitable<std::expected<std::pair<UpdateAnswer, UpdateLink>, std::string>> ask_for_release(
    const ServerSettings& server, std::vector<std::uint8_t> certificate, const asio::ip::udp::endpoint& address,
    const UpdateRequest& request, quic::Deadline deadline);

// The next piece of the download, or nothing at its end.
asio::awaitable<std::expected<std::optional<std::vector<std::uint8_t>>, LinkError>> next_update_chunk(
    UpdateLink& link);

// Closes with code 0 and no reason and waits until the connection is gone.
asio::awaitable<void> close_and_wait_idle(UpdateLink link);

// "x.new" and "x.old" beside a program "x" or "x.exe".
[[nodiscard]] std::filesystem::path new_program_path(const std::filesystem::path& program);
[[nodiscard]] std::filesystem::path old_program_path(const std::filesystem::path& program);

// The steps by which the "new" file takes the program's place, in order.
enum class SwapStep : std::uint8_t { OldRemoved, OldLinked, OldMoved, NewMoved, FolderFlushed };

// Faults a test injects into the swap.
struct SwapFaults {
  bool no_hard_link = false;            // as on a file system that makes none
  std::function<bool(SwapStep)> go_on;  // asked after each step; false ends the swap there, as a crash would
};

// Puts the written "new" file in the program's place and keeps the program
// as the "old" file (an earlier one removed): the old name is linked to the
// program, then the new file is renamed over it and the folder flushed.
// Where no hard link can be made the program is moved aside first, which
// leaves its path empty for a moment. Fails with the system's description.
[[nodiscard]] std::expected<void, std::string> swap_in_program(const std::filesystem::path& program,
                                                               const SwapFaults& faults = {});

// Writes the new program beside the old one (same file mode, flushed to
// disk), keeps the old one as the "old" file and puts the new one in its
// place. Fails with the system's description of the fault.
[[nodiscard]] std::expected<void, std::string> install_release(const std::filesystem::path& program,
                                                               std::span<const std::uint8_t> bytes);

// The whole check; sends Downloading and Installing itself and gives the
// outcome: Installed, NoUpdate or Failed.
asio::awaitable<UpdateProgress> run_update_client(const UpdateCheck& check, Sender<UpdateProgress>& progress);

// The update thread's body: its own runtime, then the outcome as the last item.
void run_update_thread(UpdateCheck check, Sender<UpdateProgress> progress);

}  // namespace dm::net
