#include "client/update/restart.hpp"

#include "client/process/own_file.hpp"

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "protocol/messages/client_message.hpp"

#if defined(__unix__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <unistd.h>
extern char** environ;
#endif
#if defined(__linux__)
#include <link.h>
#include <sys/auxv.h>

#include <charconv>
#include <sstream>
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

// The kernel's copy of the command line, the program's name first. Started
// through the loader, the loader's own words come before the program's.
std::optional<std::vector<std::string>> system_words() {
#if defined(__linux__)
  // Each word ends with a zero byte.
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  if (!file) return std::nullopt;
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find('\0', at);
    const std::size_t stop = end == std::string::npos ? bytes.size() : end;
    words.emplace_back(bytes, at, stop - at);
    at = stop + 1;
  }
  if (words.empty()) return std::nullopt;
  return words;
#else
  return std::nullopt;
#endif
}

std::optional<std::vector<std::string>> system_arguments() {
  std::optional<std::vector<std::string>> words = system_words();
  if (words) words->erase(words->begin());
  return words;
}

// The words and environment a program is started with, made from this
// process's environment without a password of its own, the password for the
// new process alone and `setting` in place of the variable it names. The
// copies that may hold the password are wiped when done.
class StartWords {
 public:
  StartWords(std::vector<std::string> words, std::string_view password, std::string_view setting,
             bool marked = false)
      : words_(std::move(words)) {
    for (std::string& w : words_) argv_.push_back(w.data());
    argv_.push_back(nullptr);
#if defined(__unix__)
    const std::string prefix = std::string(PASSWORD_VARIABLE) + "=";
    const std::string marks = std::string(PASSWORD_MARKS_VARIABLE) + "=";
    const std::string_view set_name = setting.substr(0, setting.find('=') + 1);
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
      const std::string_view entry(*e);
      if (!entry.starts_with(prefix) && !entry.starts_with(marks) &&
          (set_name.empty() || !entry.starts_with(set_name)))
        envp_.push_back(*e);
    }
    setting_ = setting;
    if (!setting_.empty()) envp_.push_back(setting_.data());
    marks_ = marks + "1";
    if (marked) envp_.push_back(marks_.data());
    if (!password.empty()) {
      handed_.reserve(prefix.size() + password.size());
      handed_.append(prefix).append(password);
      envp_.push_back(handed_.data());
    }
#endif
    envp_.push_back(nullptr);
  }
  StartWords(const StartWords&) = delete;
  StartWords& operator=(const StartWords&) = delete;
  ~StartWords() {
    wipe_all(words_);
    wipe_text(handed_);
  }

  char* const* argv() { return argv_.data(); }
  char* const* envp() { return envp_.data(); }

 private:
  std::vector<std::string> words_;
  std::string setting_, marks_, handed_;
  std::vector<char*> argv_, envp_;
};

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

bool take_password_marks() {
#if defined(__unix__)
  const char* value = std::getenv(PASSWORD_MARKS_VARIABLE);
  const bool marked = value != nullptr && std::string_view(value) == "1";
  ::unsetenv(PASSWORD_MARKS_VARIABLE);
  return marked;
#else
  return false;
#endif
}

std::expected<void, RestartError> start_program(const std::filesystem::path& path,
                                                const std::vector<std::string>& arguments,
                                                std::string_view password) {
#if defined(__unix__)
  std::vector<std::string> words;
  words.reserve(arguments.size() + 1);
  words.push_back(path.string());
  words.insert(words.end(), arguments.begin(), arguments.end());
  StartWords start(std::move(words), password, {});
  pid_t child = 0;
  // The standard streams are inherited as they are; nothing waits for the child.
  const int error = posix_spawn(&child, path.c_str(), nullptr, nullptr, start.argv(), start.envp());
  if (error != 0) return std::unexpected(RestartError{RestartError::Kind::System, error});
  return {};
#else
  (void)path;
  (void)arguments;
  (void)password;
  return std::unexpected(RestartError{RestartError::Kind::NotBuilt, 0});
#endif
}

RestartError start_again(const std::vector<std::string>& arguments, std::string_view setting) {
#if defined(__linux__)
  // The words before the arguments: the program's name, or the loader's
  // words and then the program's.
  std::optional<std::vector<std::string>> words = system_words();
  const std::optional<OwnFile> own = OwnFile::find();
  const std::optional<std::filesystem::path> path = own ? own->path() : std::nullopt;
  if (!words || words->size() <= arguments.size() || !path)
    return RestartError{RestartError::Kind::ArgumentsUnknown, 0};
  words->resize(words->size() - arguments.size());
  const bool by_its_file = own->started_as() == StartedAs::ItsFile;
  std::string start_file = "/proc/self/exe";
  if (by_its_file) {
    // The file by its name keeps the process's name; the system's own link
    // still reaches a file moved away.
    std::error_code unread;
    const std::string exe = std::filesystem::read_symlink(start_file, unread).string();
    if (!unread && own->is_at(exe.c_str())) start_file = exe;
  } else if (own->started_as() == StartedAs::ByAnotherProgram) {
    // Loaded by another program, whose file /proc/self/exe names and whose
    // words come first: this program starts again through its own loader.
    if (own->interpreter().empty()) return RestartError{RestartError::Kind::ArgumentsUnknown, 0};
    start_file = own->interpreter();
    *words = {own->interpreter(), words->back()};
  }
  // The loader opens the program by the name it is given, which may name
  // another file or none by then: a handle the new process inherits names
  // this very file. Above the standard streams, which stay as they were
  // given, closed ones too.
  int handle = -1;
  if (!by_its_file) {
    const int opened = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (opened < 0) return RestartError{RestartError::Kind::System, errno};
    handle = ::fcntl(opened, F_DUPFD, 3);
    const int error = errno;
    ::close(opened);
    if (handle < 0) return RestartError{RestartError::Kind::System, error};
    if (!own->is(handle)) {
      ::close(handle);
      return RestartError{RestartError::Kind::ArgumentsUnknown, 0};
    }
#if __GLIBC_PREREQ(2, 33)
    // Right after the loader's name, so that a name the user gave it still
    // comes later and wins.
    const std::string name = words->back();
    words->back() = fmt::format("/proc/self/fd/{}", handle);
    words->insert(words->begin() + 1, {"--argv0", name});
#else
    words->back() = path->string();
#endif
  }
  words->insert(words->end(), arguments.begin(), arguments.end());
  RestartError refused{RestartError::Kind::System, 0};
  // Read where it is kept, so that no copy outlives a refusal.
  const auto replace = [&](std::string_view password) {
    StartWords start(std::move(*words), password, setting, true);
    (void)::execve(start_file.c_str(), start.argv(), start.envp());
    if (by_its_file) (void)::execve("/proc/self/exe", start.argv(), start.envp());
    refused.code = errno;
  };
  if (!read_kept_password(replace)) replace({});
  if (handle >= 0) ::close(handle);
  return refused;
#else
  (void)arguments;
  (void)setting;
  return RestartError{RestartError::Kind::NotBuilt, 0};
#endif
}

void close_inherited_program_handles() {
#if defined(__linux__)
  const std::optional<OwnFile> own = OwnFile::find();
  if (!own || own->started_as() == StartedAs::ItsFile) return;
  // Listed first, closed after: the listing holds a handle of its own. The
  // standard streams are the user's.
  std::vector<int> handles;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    const std::string name = entry.path().filename().string();
    int handle = -1;
    const auto read = std::from_chars(name.data(), name.data() + name.size(), handle);
    if (read.ec == std::errc{} && read.ptr == name.data() + name.size() && handle > 2) handles.push_back(handle);
  }
  for (int handle : handles)
    if (own->is(handle)) ::close(handle);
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
