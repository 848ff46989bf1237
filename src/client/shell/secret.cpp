/*
 * Forwards the wiping to the protocol layer; an optional without a value is left alone.
 */
#include "client/shell/secret.hpp"

#include "protocol/messages/client_message.hpp"

namespace dm::client {

// Unqualified, this call would pick itself and recurse.
void wipe_text(std::string& text) { protocol::wipe_text(text); }

void wipe_text(std::optional<std::string>& text) {
  if (text) wipe_text(*text);
}

}  // namespace dm::client
