/*
 * Turns the frame's typed keys into edits of the chat line and at most one line to say.
 * ChatLineKeys accepts keys unconditionally and leaves it to chat_entry to turn them down, which
 * it does before its key loop when another field or dialogue has the keyboard.
 */
#include "client/screen/log/chat_line.hpp"

#include <string>
#include <utility>

#include "client/input/frame_input.hpp"
#include "client/session/closers.hpp"
#include "client/session/conversations.hpp"
#include "client/widgets/text_entry_keys.hpp"
#include "protocol/wire/text_rules.hpp"

namespace dm::client {

std::optional<protocol::client_message::Say> chat_entry(SessionState& state, std::span<const std::uint32_t> keys) {
  if (!is_playing(state) || !state.world.has_value()) return std::nullopt;
  if (state.open_dialog.has_value() && state.open_dialog->mode != DialogueMode::Closed) return std::nullopt;
  if (state.moderation.mute_dialog_open || state.moderation.unmute_field.has_value()) return std::nullopt;
  if (state.town_book.book.has_value() && state.town_book.write_page) return std::nullopt;
  if (amount_prompt_live(state)) return std::nullopt;
  if (state.bank_panel.has_value() && state.bank_panel->search_focus) return std::nullopt;
  if (state.quest_search.focus || state.map_sketches.search_focus) return std::nullopt;
  if (const auto& market = state.market_panel.session;
      market.has_value() &&
      (market->search_focus || (market->form.has_value() && market->form->focus != FormFocus::Neither)))
    return std::nullopt;
  if (conversation_has_keyboard(state)) return std::nullopt;

  std::optional<protocol::client_message::Say> said;
  // Keys are applied in order, so a scope switch before a submit in the same frame changes where
  // that line goes, and one after it does not.
  for (const std::uint32_t key : keys) {
    switch (key) {
      case KEY_SUBMIT:
        // Text that fails the check is not sent but is cleared all the same. A later submit
        // replaces `said` only if its own text passes, so a failed one leaves the earlier line
        // standing.
        if (std::optional<std::string> text = protocol::check_short_text(state.chat_input.text))
          said = protocol::client_message::Say{static_cast<std::uint8_t>(state.chat_scope), std::move(*text)};
        clear_text_entry(state.chat_input);
        break;
      case KEY_CANCEL: clear_text_entry(state.chat_input); break;
      case KEY_SWITCH: state.chat_scope = other_chat_scope(state.chat_scope); break;
      default: edit_text_entry(state.chat_input, key); break;
    }
  }
  return said;
}

bool ChatLineKeys::takes_keys(const SessionState&) { return true; }

void ChatLineKeys::typed_keys(const PanelKeys& k) {
  if (std::optional<protocol::client_message::Say> line = chat_entry(k.state, k.keys)) k.said.push_back(std::move(*line));
}

}  // namespace dm::client
