#pragma once
// The chat line under the log: the frame's typed keys when no other field
// or dialog has the keyboard.
#include <cstdint>
#include <optional>
#include <span>

#include "client/session/session_state.hpp"
#include "client/widgets/panel_passes.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

// The line to say, the last one submitted this frame.
[[nodiscard]] std::optional<protocol::client_message::Say> chat_entry(SessionState& state,
                                                                      std::span<const std::uint32_t> keys);

// The last of the receivers: the chat line has the keyboard when no other
// field has; a line submitted goes out as a say.
struct ChatLineKeys {
  static bool takes_keys(const SessionState& state);
  static void typed_keys(const PanelKeys& k);
};

}  // namespace dm::client
