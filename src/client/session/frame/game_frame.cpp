/*
 * Runs one frame of the session: it applies what the inbox holds, hands the typed keys to a single
 * receiver, advances the clocks and posts the frame's requests. Keys are routed after the inbox is
 * applied, so the receiver is chosen from the updated state. The bank and quest searches share one
 * key loop, which works through references to the field, its focus flag and its scroll.
 */
#include "client/session/frame/game_frame.hpp"

#include <chrono>
#include <utility>
#include <vector>

#include "client/motion/facing.hpp"
#include "client/session/frame/clocks.hpp"
#include "client/session/frame/key_routing.hpp"
#include "client/session/frame/pending_frame.hpp"
#include "client/session/frame/requests.hpp"
#include "client/session/timed_openings.hpp"
#include "client/text_input/text_input.hpp"
#include "protocol/wire/text_rules.hpp"

namespace dm::client {
namespace {

constexpr std::uint32_t SUBMIT = 0x110006;
constexpr std::uint32_t CANCEL = 0x110007;
constexpr std::uint32_t SWITCH = 0x110008;
constexpr std::uint32_t CONTINUE = 0x110009;

bool playing(const SessionState& state) { return std::holds_alternative<session_phase::Playing>(state.phase); }

// The result of the send is discarded, so callers cannot learn from here whether the line went
// out.
void say(SessionRequests& requests, std::uint8_t scope, std::string text) {
  (void)requests.send(protocol::client_message::Say{scope, std::move(text)});
}

void dialog_keys(SessionState& state, std::span<const std::uint32_t> keys) {
  for (const std::uint32_t key : keys) {
    if (key == CANCEL) {
      // The test keeps a second Cancel in the same span from reaching an emptied optional. The
      // dialog is dropped before the reset because that call still needs the object.
      if (state.open_dialog) {
        drop_open_dialog(*state.open_dialog);
        state.open_dialog.reset();
      }
    } else if (key == CONTINUE) {
      continue_dialogue(state);
    }
  }
}

void market_keys(SessionState& state, std::span<const std::uint32_t> keys) {
  // The session optional is dereferenced without a test, so this may run only while a market
  // session exists. A result of 2 is what submits the form.
  if (type_into_two_fields(*state.market_panel.session, keys) == 2) submit_market_form(state);
  if (!keys.empty()) wanted_quote_items(state);
}

}  // namespace

// Edits the field key by key until Submit or Cancel ends the entry; keys after either one are
// ignored. Submit keeps the text, Cancel clears it, and both release the focus.
void type_into_text_search(TextEntry& field, std::uint8_t& editing, float& reset,
                           std::span<const std::uint32_t> keys) {
  bool changed = false;
  for (const std::uint32_t key : keys) {
    if (key == SWITCH) continue;
    if (key == SUBMIT) {
      editing = 0;
      break;
    }
    if (key == CANCEL) {
      changed = changed || !field.text.empty();
      field.text.clear();
      field.caret = 0;
      editing = 0;
      break;
    }
    // The text is moved into the editor and back again after the key. Leaving the loop between the
    // two moves would lose what was typed.
    TextInput input{std::move(field.text), field.names_only ? name_char_ok : printable_char_ok, field.caret,
                    field.limit};
    // A change is recognised by the text's length, so moving the caret alone does not reset the
    // scroll.
    const std::size_t before = input.text.size();
    edit_text_input(input, key);
    changed = changed || input.text.size() != before;
    field.text = std::move(input.text);
    field.caret = input.caret;
  }
  if (changed) reset = 0.0f;
}

void route_typed_keys(SessionState& state, SessionRequests& requests, std::span<const std::uint32_t> keys) {
  // The receiver is chosen once for the whole span, so a key that changes the focus does not
  // redirect the keys after it. The book editor's case consumes the keys without acting on them
  // here.
  switch (choose_key_receiver(state)) {
    case KeyReceiver::Dialog: return dialog_keys(state, keys);
    case KeyReceiver::MuteDialog: return type_into_mute_dialog(state, keys);
    case KeyReceiver::BookEditor: return;
    case KeyReceiver::MarketForm: return market_keys(state, keys);
    case KeyReceiver::BankSearch:
      return type_into_text_search(state.bank_panel->search, state.bank_panel->search_focus, state.bank_panel->scroll,
                                   keys);
    case KeyReceiver::QuestSearch:
      return type_into_text_search(state.quest_search.input, state.quest_search.focus, state.quest_search.scroll,
                                   keys);
    case KeyReceiver::MapSearch: return type_into_search_field(state.map_sketches, keys);
    case KeyReceiver::AmountPrompt: return type_into_amount_prompt(state, keys);
    case KeyReceiver::Conversation: return conversation_entry(state, keys);
    case KeyReceiver::Chat:
      if (auto line = chat_entry(state, keys)) say(requests, line->first, std::move(line->second));
      return;
  }
}

void run_game_frame(SessionInbox& inbox, SessionRequests& requests, SessionState& state,
                    const FrameOptions& options, FrameScript script, std::span<const std::uint32_t> keys,
                    float frame_time) {
  // 1. Everything the session thread sent, in order.
  std::vector<protocol::InboxItem> items = drain_session_inbox(inbox);
  // The items are moved from in this loop, so the discarding call must come after it and cannot
  // count on their contents.
  for (protocol::InboxItem& item : items) apply_inbox_item(state, std::move(item));
  discard_inbox_items(items);

  // 2. The mute dialog the menu asked for.
  if (playing(state) && state.world && state.moderation.moderator.value_or(false))
    open_mute_dialog(state.moderation);

  // 3, 4. Typed keys, then the scripted say once playing.
  route_typed_keys(state, requests, keys);
  if (options.say) {
    if (std::optional<std::string> text = protocol::check_short_text(*options.say)) {
      if (!script.said && playing(state)) {
        script.said = true;
        say(requests, 0, std::move(*text));
      }
    }
  }

  // 5-9. The clocks, the fight pause, the windows' countdowns, what has come
  // due, and the figures turned.
  const double dt = frame_time;
  advance_motion_clock(state, dt);
  advance_fight_pause(state);
  advance_window_countdowns(state, frame_time);
  advance_orders(state);
  if (state.world) turn_figures(state, frame_time);

  // 21. The queues and the frame's own requests.
  post_frame_requests(state, requests, {});
}

}  // namespace dm::client
