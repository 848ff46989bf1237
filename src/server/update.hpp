#pragma once
// The self-update as the shell sees it: the progress the update thread
// sends, the thread's body and the names of the files an update leaves
// beside the program. No network types.
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "base/channel.hpp"
#include "server/settings.hpp"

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

// How long the question may take, from connecting to the whole answer frame,
// and how long the download may bring no byte before it counts as cut: the
// link's own idle time-out, which its keep-alive never lets pass while the
// server stays, so a server that stops sending would hold the check for ever.
struct UpdateLimits {
  std::chrono::milliseconds ask{5'000};
  std::chrono::milliseconds download_idle{LINK_IDLE_TIMEOUT};
};

// "x.new" and "x.old" beside a program "x" or "x.exe".
[[nodiscard]] std::filesystem::path new_program_path(const std::filesystem::path& program);
[[nodiscard]] std::filesystem::path old_program_path(const std::filesystem::path& program);

// Why an install failed.
struct InstallError {
  enum class Kind : std::uint8_t {
    System,     // a file step failed; the detail is the system's description
    Stopped,    // an injected fault ended the swap after a step
    NameIsNew,  // the program's own name ends in ".new", which the swap writes
    NameIsOld,  // the program's own name ends in ".old", which the swap removes
  };
  Kind kind = Kind::System;
  std::string detail;  // for System
};

// The system's description, or the kind's fixed text.
[[nodiscard]] std::string text(const InstallError& error);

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
[[nodiscard]] std::expected<void, InstallError> swap_in_program(const std::filesystem::path& program,
                                                                const SwapFaults& faults = {});

// The lock on the program's folder that keeps the installs and the start's
// clean-ups of one program apart, across every process of its user. The
// folder itself is locked, so there is no lock file to leave behind or to
// find planted; the system releases the lock when its holder dies.
class ProgramFolderLock {
 public:
  enum class State : std::uint8_t {
    Held,
    Busy,     // another held it all the wait
    Refused,  // the folder cannot be opened or its file system keeps no locks
  };
  // Waits up to `wait` for the lock, then Busy. The wait is bounded: any
  // process that can read the folder can hold its lock, another user's too,
  // and an install goes on without it as where locks are refused.
  [[nodiscard]] static ProgramFolderLock take(const std::filesystem::path& program,
                                              std::chrono::milliseconds wait);
  [[nodiscard]] State state() const { return state_; }

  ProgramFolderLock(ProgramFolderLock&& other) noexcept;
  ProgramFolderLock& operator=(ProgramFolderLock&&) = delete;
  ProgramFolderLock(const ProgramFolderLock&) = delete;
  ProgramFolderLock& operator=(const ProgramFolderLock&) = delete;
  ~ProgramFolderLock();

 private:
  ProgramFolderLock(int folder, State state) : folder_(folder), state_(state) {}
  int folder_ = -1;
  State state_ = State::Refused;
};

// Faults a test injects into writing the new file.
struct InstallFaults {
  // What the disk holds before it is full: a write past it fails as a full
  // disk's does, after the bytes that fit.
  std::optional<std::uint64_t> room;
  bool no_lock = false;     // as on a file system that keeps no locks
  bool no_unnamed = false;  // as on one that makes no unnamed file
  // How long an install waits for another to let go of the folder's lock.
  std::chrono::milliseconds lock_wait{30'000};
};

// Writes the new program beside the old one (same file mode, flushed to
// disk), keeps the old one as the "old" file and puts the new one in its
// place, all under the program folder's lock. The new file is written
// unnamed where the system allows and named "new" only once whole (without
// the lock always so, through a name of this process's own where there is
// no unnamed file), so the program is always the old one or the whole new
// one. A program that already is the release (another client of this user
// installed it) is success, untouched. Fails with the system's description
// of the fault; a failure leaves the program as it was and no "new" file.
[[nodiscard]] std::expected<void, InstallError> install_release(const std::filesystem::path& program,
                                                                std::span<const std::uint8_t> bytes,
                                                                const InstallFaults& faults = {});

// Starts the update thread, detached: the check's progress comes through the
// receiver, its outcome last.
base::Receiver<UpdateProgress> start_update_thread(UpdateCheck check, UpdateLimits limits = {});

// The update thread's body: its own runtime, then the outcome as the last item.
void run_update_thread(UpdateCheck check, base::Sender<UpdateProgress> progress, UpdateLimits limits = {});

}  // namespace dm::net
