#pragma once
// The update check as the shell runs it: started on its own detached thread,
// followed through its progress channel, and what an earlier update left
// beside the program cleared away before a new check.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "base/channel.hpp"
#include "server/settings.hpp"
#include "server/update.hpp"

namespace dm::client {

// This build's version, yyyymmddhhmmss; only a greater release is installed.
inline constexpr std::uint64_t BUILD_VERSION = 20261201202706;

// A running update check: its progress channel, the latest progress it sent
// (Checking until something arrives) and the program file a restart starts.
struct UpdateRun {
  base::Receiver<net::UpdateProgress> progress;
  net::UpdateProgress latest;
  std::filesystem::path program_path;
};

// Starts the update thread with the check and gives its run. A thread that
// cannot start stops the program.
UpdateRun start_update_check(net::UpdateCheck check, net::UpdateLimits limits = {});

// The program's path with symbolic links and "." or ".." resolved by the
// file system; the path as given when that fails.
std::filesystem::path canonical_program_path(const std::filesystem::path& program);

// Deletes the "old" and then the "new" file an earlier update left beside
// the program (named as the installer names them), each only when it exists
// and is not the program itself; failures are ignored. Nothing is deleted
// while another process holds the program folder's lock for an install.
void remove_update_leftovers(const std::filesystem::path& program);

}  // namespace dm::client
