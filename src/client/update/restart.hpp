#pragma once
// Starting the program anew once an update is in place: the new file with
// the arguments this process was given, the console streams inherited. The
// password never goes on the new command line, where every local user can
// read it: its words there are left empty and it travels in the environment
// of that one new process, which only its own user can read.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace dm::client {

// The variable of the new process's environment that carries the password.
inline constexpr char PASSWORD_VARIABLE[] = "DUNMARSH_PASSWORD";
// Set ("1") by the program starting itself again alone: the password's words
// that read "…" stand for the handed password. A word never says so itself,
// since a user may type that mark as a password.
inline constexpr char PASSWORD_MARKS_VARIABLE[] = "DUNMARSH_PASSWORD_MARKED";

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

// Keeps the arguments the program was given (after its name) for a restart,
// and the password the restart hands over. `password_words` are the
// positions of the password's values and `hidden_words` those of the other
// words the program entry masked as possibly secret: both are wiped here and
// kept empty, and a restart never passes the hidden ones on. The password is
// the one copy the process keeps: in guarded memory, which core dumps leave
// out, until the next keep or `forget_kept_password`; it is taken, and wiped
// where it was before the kept copy is closed.
void keep_process_arguments(std::vector<std::string> arguments, std::vector<std::size_t> password_words,
                            std::vector<std::size_t> hidden_words = {},
                            std::optional<std::string>&& password = std::nullopt);

// The arguments of the running process after the program name: those kept at
// start (their secret words empty), else the system's copy exactly as it
// handed them; none when the system cannot tell.
std::optional<std::vector<std::string>> process_arguments();

// A copy of the kept password, for the caller to wipe; none when none is kept.
std::optional<std::string> kept_password();
// Hands the kept password to `use` where it is kept, its memory open to
// reading only for the call, so that no copy is made; false when none is kept.
bool read_kept_password(const std::function<void(std::string_view)>& use);
// Wipes and frees the kept password; at exit.
void forget_kept_password();

// The password a restarting program handed to this one through its
// environment, taken out of it (its bytes there overwritten) so that no
// program this one starts inherits it.
std::optional<std::string> take_handed_password();
// Whether the program that started this one marked the password's words
// (PASSWORD_MARKS_VARIABLE), taken out of the environment like the password.
bool take_password_marks();

// Starts `path` with `arguments` (after the program name) and does not wait
// for it; a non-empty `password` goes into the new process's environment only.
[[nodiscard]] std::expected<void, RestartError> start_program(const std::filesystem::path& path,
                                                             const std::vector<std::string>& arguments,
                                                             std::string_view password = {});

// Replaces this process with its own program, started as this one was (by
// its file, or through the same loader with the loader's own words), with
// `arguments` in place of those after the program's name (as many, none of
// them secret) and `setting` ("NAME=VALUE") in the environment in place of
// NAME's own; the kept password, if any, is handed over as a restart hands
// it, with the note that its words reading "…" stand for it. Through
// the loader the program is named to it by an open handle on its file, so
// that a file renamed or removed meanwhile still starts, with the program's
// own name as it was given. Returns only when the system refused or cannot
// tell how this process was started.
[[nodiscard]] RestartError start_again(const std::vector<std::string>& arguments, std::string_view setting);

// Closes the handle on the program's own file that a start through the
// loader named it by (see start_again): the file is loaded by then, and no
// program this one starts is to hold it.
void close_inherited_program_handles();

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
