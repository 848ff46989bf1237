#include "client/process/handed_password.hpp"

#include <sodium.h>

#include <cstdlib>
#include <cstring>

#include "protocol/messages/client_message.hpp"

#if defined(__unix__)
#include <unistd.h>
extern char** environ;
#endif

namespace dm::client {

using protocol::wipe_text;

StartWords::StartWords(std::vector<std::string> words, std::string_view password, std::string_view setting,
                       bool marked)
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

StartWords::~StartWords() {
  for (std::string& w : words_) wipe_text(w);
  wipe_text(handed_);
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

}  // namespace dm::client
