#pragma once
// Starting the program anew once an update is in place: the new file with
// the arguments this process was given, the console streams inherited. The
// password never goes on the new command line, where every local user can
// read it: its words there are left empty and it travels in the environment
// of that one new process, which only its own user can read.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace dm::client {

// Why a program could not be started.
struct RestartError {
  enum class Kind : std::uint8_t {
    System,            // the system refused to start it; `code` says why
    ArgumentsUnknown,  // the system does not tell this process's arguments
    NotBuilt,          // this platform's build has no way to start a program
  };
  Kind kind = Kind::System;
  int code = 0;  // the system's error number, for System

  friend bool operator==(const RestartError&, const RestartError&) = default;
};

// The system's own text for System, else the kind's fixed text.
[[nodiscard]] std::string text(const RestartError& error);

// Starts `path` with `arguments` (after the program name) and does not wait
// for it; a non-empty `password` goes into the new process's environment only.
[[nodiscard]] std::expected<void, RestartError> start_program(const std::filesystem::path& path,
                                                             const std::vector<std::string>& arguments,
                                                             std::string_view password = {});

// What a restart starts the new program with: this process's arguments
// without the words masked as possibly secret and with the password's words
// emptied, and the password handed over beside them (empty when none).
struct RestartCommand {
  std::vector<std::string> arguments;
  std::string password;

  RestartCommand() = default;
  RestartCommand(const RestartCommand&) = delete;
  RestartCommand& operator=(const RestartCommand&) = delete;
  RestartCommand(RestartCommand&&) = default;
  RestartCommand& operator=(RestartCommand&&) = default;
  ~RestartCommand();
};
[[nodiscard]] std::expected<RestartCommand, RestartError> restart_command();

// Starts the program file at `path` with the restart command.
[[nodiscard]] std::expected<void, RestartError> restart_program(const std::filesystem::path& path);

}  // namespace dm::client

template <>
struct fmt::formatter<dm::client::RestartError> : fmt::formatter<std::string_view> {
  auto format(const dm::client::RestartError& e, fmt::format_context& ctx) const -> fmt::format_context::iterator {
    return fmt::formatter<std::string_view>::format(dm::client::text(e), ctx);
  }
};
