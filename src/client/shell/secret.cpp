#include "client/shell/secret.hpp"

#include <sodium.h>

namespace dm::client {

void wipe_text(std::string& text) {
  text.resize(text.capacity());
  sodium_memzero(text.data(), text.size());
  text.clear();
}

void wipe_text(std::optional<std::string>& text) {
  if (text) wipe_text(*text);
}

}  // namespace dm::client
