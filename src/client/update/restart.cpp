#include "client/update/restart.hpp"

#include <sodium.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#if defined(__unix__)
#include <spawn.h>
#include <sys/types.h>
extern char** environ;
#endif

namespace dm::client {

namespace {

// The texts of the kinds that carry nothing; System's is the system's own.
constexpr std::string_view FIXED_TEXTS[] = {
    {},
    "the program's arguments are unknown",
    "starting a program is not built for this system",
};
static_assert(std::size(FIXED_TEXTS) == static_cast<std::size_t>(RestartError::Kind::NotBuilt) + 1);

// The arguments may hold the password: their copies are overwritten when done.
void wipe(std::string& text) {
  sodium_memzero(text.data(), text.size());
  text.clear();
}

void wipe_all(std::vector<std::string>& texts) {
  for (std::string& t : texts) wipe(t);
  texts.clear();
}

struct KeptArguments {
  std::mutex lock;
  bool kept = false;
  std::vector<std::string> arguments;
  std::vector<std::size_t> password_words;
  std::vector<std::size_t> hidden_words;
  std::string environment_password;
};

KeptArguments& kept_arguments() {
  static KeptArguments kept;
  return kept;
}

std::optional<std::vector<std::string>> system_arguments() {
#if defined(__linux__)
  // The kernel's copy of the command line: each argument ends with a zero byte.
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  if (!file) return std::nullopt;
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::string> arguments;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find('\0', at);
    const std::size_t stop = end == std::string::npos ? bytes.size() : end;
    arguments.emplace_back(bytes, at, stop - at);
    at = stop + 1;
  }
  if (arguments.empty()) return std::nullopt;
  arguments.erase(arguments.begin());
  return arguments;
#else
  return std::nullopt;
#endif
}

}  // namespace

std::string text(const RestartError& error) {
  if (error.kind == RestartError::Kind::System) return std::system_category().message(error.code);
  return std::string(FIXED_TEXTS[static_cast<std::size_t>(error.kind)]);
}

void keep_process_arguments(std::vector<std::string> arguments, std::vector<std::size_t> password_words,
                            std::vector<std::size_t> hidden_words, std::string environment_password) {
  KeptArguments& kept = kept_arguments();
  std::lock_guard lock(kept.lock);
  wipe_all(kept.arguments);
  wipe(kept.environment_password);
  kept.kept = true;
  kept.arguments = std::move(arguments);
  kept.password_words = std::move(password_words);
  kept.hidden_words = std::move(hidden_words);
  kept.environment_password = std::move(environment_password);
}

std::optional<std::vector<std::string>> process_arguments() {
  {
    KeptArguments& kept = kept_arguments();
    std::lock_guard lock(kept.lock);
    if (kept.kept) return kept.arguments;
  }
  return system_arguments();
}

std::optional<std::string> take_handed_password() {
#if defined(__unix__)
  // Read once at start, before any other thread exists.
  char* value = std::getenv(PASSWORD_VARIABLE);
  if (value == nullptr) return std::nullopt;
  std::string password(value);
  // The bytes stay in the process's first environment block, which the
  // system shows as the process's environment, unless overwritten.
  sodium_memzero(value, std::strlen(value));
  ::unsetenv(PASSWORD_VARIABLE);
  return password;
#else
  return std::nullopt;
#endif
}

std::optional<std::filesystem::path> running_program_path() {
#if defined(__linux__)
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || path.empty()) return std::nullopt;
  return path;
#else
  return std::nullopt;
#endif
}

std::expected<void, RestartError> start_program(const std::filesystem::path& path,
                                                const std::vector<std::string>& arguments,
                                                std::string_view password) {
#if defined(__unix__)
  std::string program = path.string();
  std::vector<char*> argv;
  argv.push_back(program.data());
  std::vector<std::string> copies = arguments;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  // This process's environment without a password of its own, and the
  // password for the new process alone.
  const std::string prefix = std::string(PASSWORD_VARIABLE) + "=";
  std::vector<char*> envp;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e)
    if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) envp.push_back(*e);
  std::string handed;
  if (!password.empty()) {
    handed.reserve(prefix.size() + password.size());
    handed.append(prefix).append(password);
    envp.push_back(handed.data());
  }
  envp.push_back(nullptr);
  pid_t child = 0;
  // The standard streams are inherited as they are; nothing waits for the child.
  const int error = posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), envp.data());
  wipe_all(copies);
  wipe(handed);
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
  wipe(password);
}

std::expected<RestartCommand, RestartError> restart_command() {
  RestartCommand command;
  std::vector<std::size_t> password_words, hidden_words;
  std::optional<std::vector<std::string>> arguments;
  {
    KeptArguments& kept = kept_arguments();
    std::lock_guard lock(kept.lock);
    if (kept.kept) {
      arguments = kept.arguments;
      password_words = kept.password_words;
      hidden_words = kept.hidden_words;
      command.password = kept.environment_password;
    }
  }
  if (!arguments) arguments = system_arguments();
  if (!arguments) return std::unexpected(RestartError{RestartError::Kind::ArgumentsUnknown, 0});
  // Every password word is emptied; the last one is the password the option
  // reading took, and the new process fills it into each empty word.
  for (std::size_t at : password_words) {
    if (at >= arguments->size()) continue;
    wipe(command.password);
    command.password = (*arguments)[at];
    wipe((*arguments)[at]);
  }
  for (std::size_t at : hidden_words)
    if (at < arguments->size()) wipe((*arguments)[at]);
  command.arguments.reserve(arguments->size());
  for (std::size_t i = 0; i < arguments->size(); ++i)
    if (std::ranges::find(hidden_words, i) == hidden_words.end()) command.arguments.push_back((*arguments)[i]);
  wipe_all(*arguments);
  return command;
}

std::expected<void, RestartError> restart_program(const std::filesystem::path& path) {
  auto command = restart_command();
  if (!command) return std::unexpected(command.error());
  return start_program(path, command->arguments, command->password);
}

}  // namespace dm::client
