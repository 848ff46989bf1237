#pragma once
// Starting the program anew once an update is in place: the new file with
// the arguments this process was given, the console streams inherited.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dm::client {

// The arguments of the running process after the program name, exactly as
// the system handed them; none when the system cannot tell.
std::optional<std::vector<std::string>> process_arguments();

// The running program's file, when the system can tell.
std::optional<std::filesystem::path> running_program_path();

// Starts `path` with `arguments` (after the program name) and does not wait
// for it; the system's error text when it cannot be started.
std::expected<void, std::string> start_program(const std::filesystem::path& path,
                                               const std::vector<std::string>& arguments);

// Starts the program file at `path` with this process's arguments.
std::expected<void, std::string> restart_program(const std::filesystem::path& path);

}  // namespace dm::client
