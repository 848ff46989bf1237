#include "client/process/kept_arguments.hpp"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "protocol/messages/client_message.hpp"

namespace dm::client {

namespace {

using protocol::wipe_text;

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

}  // namespace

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

namespace {

std::optional<std::vector<std::string>> system_arguments() {
  std::optional<std::vector<std::string>> words = system_words();
  if (words) words->erase(words->begin());
  return words;
}

}  // namespace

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

bool pass_on_kept(std::vector<std::string>& arguments, std::string& password) {
  KeptArguments& kept = kept_arguments();
  std::lock_guard lock(kept.lock);
  if (!kept.kept) return false;
  if (std::optional<std::string> copy = kept.password.copy()) {
    password = std::move(*copy);
    wipe_text(*copy);
  }
  // The kept password words are already empty; the new process fills the
  // handed password into them.
  arguments.reserve(kept.arguments.size());
  for (std::size_t i = 0; i < kept.arguments.size(); ++i)
    if (std::ranges::find(kept.hidden_words, i) == kept.hidden_words.end()) arguments.push_back(kept.arguments[i]);
  return true;
}

}  // namespace dm::client
