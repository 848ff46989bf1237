#include "client/update/update_check.hpp"

#include <utility>

#include "server/update.hpp"

namespace dm::client {

UpdateRun start_update_check(net::UpdateCheck check, net::UpdateLimits limits) {
  std::filesystem::path program_path = check.program_path;
  return UpdateRun{net::start_update_thread(std::move(check), limits), net::update_progress::Checking{},
                   std::move(program_path)};
}

std::filesystem::path canonical_program_path(const std::filesystem::path& program) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::canonical(program, error);
  if (error || canonical.empty()) return program;
  return canonical;
}

void remove_update_leftovers(const std::filesystem::path& program) {
  // While another client of this user installs, these names are its work
  // in progress, not leftovers: they are left for a later start.
  const auto lock = net::ProgramFolderLock::take(program, std::chrono::milliseconds(0));
  if (lock.state() == net::ProgramFolderLock::State::Busy) return;
  // The files the installer makes, under its own names for them.
  for (const std::filesystem::path& leftover : {net::old_program_path(program), net::new_program_path(program)}) {
    // A program named like its own leftover is the program, not a leftover.
    if (leftover == program) continue;
    std::error_code error;
    const auto status = std::filesystem::symlink_status(leftover, error);
    // A folder of that name is not ours to delete.
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_directory(status))
      std::filesystem::remove(leftover, error);
  }
}

}  // namespace dm::client
