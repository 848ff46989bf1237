/*
 * Starts a program file as a new process with this one's arguments. restart_command gathers the
 * arguments and password, and start_program passes them to the system, with the password kept
 * apart from the argument list. Failures come back as a RestartError, which text turns into words.
 * The calling process goes on running after a successful start; ending it is left to the caller.
 */
#include "client/update/restart.hpp"

#include <cstdint>
#include <system_error>

#include "client/process/handed_password.hpp"
#include "client/process/kept_arguments.hpp"
#include "protocol/messages/client_message.hpp"

#if defined(__unix__)
#include <spawn.h>
#include <sys/types.h>
#endif

namespace dm::client {

namespace {

// The texts of the kinds that carry nothing; System's is the system's own.
constexpr std::string_view FIXED_TEXTS[] = {
    {},
    "the program's arguments are unknown",
    "starting a program is not built for this system",
};
// The texts are indexed by the kind's number, so they must follow the enum's order. This catches a
// kind added at the end of the enum without its text, but not a swapped pair.
static_assert(std::size(FIXED_TEXTS) == static_cast<std::size_t>(RestartError::Kind::NotBuilt) + 1);

// The arguments may hold the password: their copies are overwritten when done.
using protocol::wipe_text;

void wipe_all(std::vector<std::string>& texts) {
  // Each text is overwritten before the clear, which would release its memory with the bytes still
  // in it.
  for (std::string& t : texts) wipe_text(t);
  texts.clear();
}

}  // namespace

std::string text(const RestartError& error) {
  if (error.kind == RestartError::Kind::System) return std::system_category().message(error.code);
  return std::string(FIXED_TEXTS[static_cast<std::size_t>(error.kind)]);
}

std::expected<void, RestartError> start_program(const std::filesystem::path& path,
                                                const std::vector<std::string>& arguments,
                                                std::string_view password) {
#if defined(__unix__)
  std::vector<std::string> words;
  words.reserve(arguments.size() + 1);
  // By convention the first word is the program's own name, so the arguments follow it.
  words.push_back(path.string());
  words.insert(words.end(), arguments.begin(), arguments.end());
  // Must stay alive until the spawn returns, since the argument and environment arrays come from
  // it.
  StartWords start(std::move(words), password, {});
  pid_t child = 0;
  // The standard streams are inherited as they are; nothing waits for the child.
  const int error = posix_spawn(&child, path.c_str(), nullptr, nullptr, start.argv(), start.envp());
  // posix_spawn returns the error number itself instead of setting errno.
  if (error != 0) return std::unexpected(RestartError{RestartError::Kind::System, error});
  return {};
#else
  (void)path;
  (void)arguments;
  (void)password;
  return std::unexpected(RestartError{RestartError::Kind::NotBuilt, 0});
#endif
}

RestartCommand::~RestartCommand() {
  wipe_all(arguments);
  wipe_text(password);
}

std::expected<RestartCommand, RestartError> restart_command() {
  RestartCommand command;
  // Kept arguments come first; the process's own are asked for only when there are none to pass
  // on.
  if (pass_on_kept(command.arguments, command.password)) return command;
  std::optional<std::vector<std::string>> arguments = process_arguments();
  if (!arguments) return std::unexpected(RestartError{RestartError::Kind::ArgumentsUnknown, 0});
  command.arguments = std::move(*arguments);
  return command;
}

std::expected<void, RestartError> restart_program(const std::filesystem::path& path) {
  auto command = restart_command();
  if (!command) return std::unexpected(command.error());
  // The command outlives this call, and its destructor then overwrites the arguments and password,
  // whether or not the start succeeded.
  return start_program(path, command->arguments, command->password);
}

}  // namespace dm::client
