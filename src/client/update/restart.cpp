#include "client/update/restart.hpp"

#include <sodium.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "protocol/messages/client_message.hpp"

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
using protocol::wipe_text;

void wipe_all(std::vector<std::string>& texts) {
  for (std::string& t : texts) wipe_text(t);
  texts.clear();
}

// A text in memory of its own that libsodium guards: left out of core
// dumps, locked out of swap, closed to reading between uses, zeroed when freed.
class GuardedText {
 public:
  GuardedText() = default;
  GuardedText(const GuardedText&) = delete;
  GuardedText& operator=(const GuardedText&) = delete;
  ~GuardedText() { clear(); }

  // Takes the text, wiping it where it was before the copy is closed, so that
  // the closed copy is never seen beside another. Without guarded memory
  // nothing is kept: a restart then asks again.
  void take(std::string& text) {
    clear();
    if (sodium_init() >= 0) bytes_ = static_cast<char*>(sodium_malloc(std::max<std::size_t>(text.size(), 1)));
    if (bytes_ != nullptr) {
      std::memcpy(bytes_, text.data(), text.size());
      size_ = text.size();
    }
    wipe_text(text);
    if (bytes_ != nullptr) sodium_mprotect_noaccess(bytes_);
  }
  std::optional<std::string> copy() const {
    if (bytes_ == nullptr) return std::nullopt;
    sodium_mprotect_readonly(bytes_);
    // Made where it is returned: a moved short text would leave its bytes behind.
    std::optional<std::string> text(std::in_place, bytes_, size_);
    sodium_mprotect_noaccess(bytes_);
    return text;
  }
  bool read(const std::function<void(std::string_view)>& use) const {
    if (bytes_ == nullptr) return false;
    sodium_mprotect_readonly(bytes_);
    use(std::string_view(bytes_, size_));
    sodium_mprotect_noaccess(bytes_);
    return true;
  }
  void clear() {
    if (bytes_ != nullptr) sodium_free(bytes_);
    bytes_ = nullptr;
    size_ = 0;
  }

 private:
  char* bytes_ = nullptr;
  std::size_t size_ = 0;
};

struct KeptArguments {
  std::mutex lock;
  bool kept = false;
  std::vector<std::string> arguments;
  std::vector<std::size_t> hidden_words;
  GuardedText password;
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
                            std::vector<std::size_t> hidden_words, std::optional<std::string>&& password) {
  for (std::size_t at : password_words)
    if (at < arguments.size()) wipe_text(arguments[at]);
  for (std::size_t at : hidden_words)
    if (at < arguments.size()) wipe_text(arguments[at]);
  KeptArguments& kept = kept_arguments();
  std::lock_guard lock(kept.lock);
  kept.kept = true;
  kept.arguments = std::move(arguments);
  kept.hidden_words = std::move(hidden_words);
  if (password)
    kept.password.take(*password);
  else
    kept.password.clear();
}

std::optional<std::vector<std::string>> process_arguments() {
  {
    KeptArguments& kept = kept_arguments();
    std::lock_guard lock(kept.lock);
    if (kept.kept) return kept.arguments;
  }
  return system_arguments();
}

std::optional<std::string> kept_password() {
  KeptArguments& kept = kept_arguments();
  std::lock_guard lock(kept.lock);
  return kept.password.copy();
}

bool read_kept_password(const std::function<void(std::string_view)>& use) {
  KeptArguments& kept = kept_arguments();
  std::lock_guard lock(kept.lock);
  return kept.password.read(use);
}

void forget_kept_password() {
  KeptArguments& kept = kept_arguments();
  std::lock_guard lock(kept.lock);
  kept.password.clear();
}

std::optional<std::string> take_handed_password() {
#if defined(__unix__)
  // Read once at start, before any other thread exists.
  char* value = std::getenv(PASSWORD_VARIABLE);
  if (value == nullptr) return std::nullopt;
  // Made where it is returned: a moved short text would leave its bytes behind.
  std::optional<std::string> password(std::in_place, value);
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
  wipe_text(handed);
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
  std::vector<std::size_t> hidden_words;
  std::optional<std::vector<std::string>> arguments;
  {
    KeptArguments& kept = kept_arguments();
    std::lock_guard lock(kept.lock);
    if (kept.kept) {
      arguments = kept.arguments;
      hidden_words = kept.hidden_words;
      if (std::optional<std::string> password = kept.password.copy()) {
        command.password = std::move(*password);
        wipe_text(*password);
      }
    }
  }
  if (!arguments) arguments = system_arguments();
  if (!arguments) return std::unexpected(RestartError{RestartError::Kind::ArgumentsUnknown, 0});
  // The kept password words are already empty; the new process fills the
  // handed password into them.
  command.arguments.reserve(arguments->size());
  for (std::size_t i = 0; i < arguments->size(); ++i)
    if (std::ranges::find(hidden_words, i) == hidden_words.end()) command.arguments.push_back((*arguments)[i]);
  return command;
}

std::expected<void, RestartError> restart_program(const std::filesystem::path& path) {
  auto command = restart_command();
  if (!command) return std::unexpected(command.error());
  return start_program(path, command->arguments, command->password);
}

}  // namespace dm::client
