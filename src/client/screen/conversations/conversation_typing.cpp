/*
 * Applies a batch of typed keys to whichever conversation field has the keyboard. The add-friend
 * field comes first and ends the call, so its keys never reach the message line. Submitting a name
 * queues a friend request; submitting a message queues a whisper to the shown player.
 */
#include "client/screen/conversations/conversation_typing.hpp"

#include <optional>
#include <string>
#include <utility>

#include "client/input/frame_input.hpp"
#include "client/session/asks.hpp"
#include "client/session/conversations.hpp"
#include "client/widgets/text_entry_keys.hpp"
#include "protocol/wire/text_rules.hpp"

namespace dm::client {

void conversation_entry(SessionState& state, std::span<const std::uint32_t> keys) {
  Conversations& c = state.conversations;
  if (c.name_focus) {
    for (const std::uint32_t key : keys) {
      if (key == KEY_SUBMIT) {
        // The field is emptied as the name is taken, so later keys in the batch start a new name.
        std::string name = std::exchange(c.name.text, {});
        c.name.caret = 0;
        queue_add_friend(state, std::move(name));
      } else if (key == KEY_CANCEL) {
        clear_text_entry(c.name);
        c.name_focus = false;
        break;
      } else if (key != KEY_SWITCH) {
        edit_text_entry(c.name, key);
      }
    }
    return;
  }
  if (!conversation_line_has_keyboard(state)) return;
  std::optional<std::string> kept;
  for (const std::uint32_t key : keys) {
    if (key == KEY_SUBMIT) {
      std::optional<std::string> text = protocol::check_short_text(c.message.text);
      if (text.has_value() && c.shown.has_value()) kept = std::move(text);
      clear_text_entry(c.message);
    } else if (key == KEY_CANCEL) {
      c.message_focus = false;
      // Keys after a cancel are dropped, and the half-typed message stays.
      break;
    } else if (key != KEY_SWITCH) {
      edit_text_entry(c.message, key);
    }
  }
  // Queued after the loop, so a cancel following a submit does not lose the whisper.
  if (kept.has_value() && c.shown.has_value())
    c.requests.push_back(protocol::social_request::Whisper{player_name_text(*c.shown), std::move(*kept)});
}

}  // namespace dm::client
