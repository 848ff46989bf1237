#pragma once
// Where the frame's typed keys go: the one field that has the keyboard. Each
// handler runs once a frame on the user-interface thread and edits the
// session; none sends anything itself.
#include <cstdint>
#include <optional>
#include <span>

#include "client/session/mirror/sketches.hpp"
#include "client/text/text_entry.hpp"
#include "client/session/order_form.hpp"
#include "client/session/session_state.hpp"
#include "client/widgets/prefilled_field.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

// One key into a session field, through the one text editor.
void edit_text_entry(TextEntry& field, std::uint32_t key);

// How typing into the market ended.
enum class MarketTyping : std::uint8_t {
  SearchSubmitted = 0,
  SearchCancelled = 1,
  SubmitForm = 2,
  FormLeft = 3,  // the form lost the keyboard
  KeysOut = 4,
};

// The market's search field, or the order form when one of its fields has
// the focus. The market list goes back to its top when the search changes.
MarketTyping type_into_two_fields(MarketSession& market, std::span<const std::uint32_t> keys);

// The map's search field, while it has the keyboard.
void type_into_search_field(MapSketches& map, std::span<const std::uint32_t> keys);

// Whether the conversations panel's fields take the frame's keys instead of
// the chat line.
[[nodiscard]] bool conversation_has_keyboard(const SessionState& state);

// The chat line: the line to say, the last one submitted this frame.
[[nodiscard]] std::optional<protocol::client_message::Say> chat_entry(SessionState& state,
                                                                      std::span<const std::uint32_t> keys);

// The add-friend field or the conversation line; a submitted message becomes
// a whisper in the session's social queue.
void conversation_entry(SessionState& state, std::span<const std::uint32_t> keys);

}  // namespace dm::client
