/*
 * Feeds typed keys to the text field that has the keyboard: market, map search, conversations or
 * the chat line. Each entry function checks focus itself and leaves its field alone without it;
 * chat_entry also stands back for dialogs and prompts. Submit, cancel and switch are handled in
 * each loop, and other keys go to edit_text_entry, except in the market form, which uses
 * type_into_prefilled. Results leave as a return value or as requests and flags in the session.
 */
#include "client/screen/frame/typed_keys.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "client/text/amount.hpp"
#include "client/screen/menu/asks.hpp"
#include "client/session/closers.hpp"
#include "client/input/frame_input.hpp"
#include "client/text/line_edit.hpp"
#include "client/widgets/caret.hpp"
#include "protocol/wire/text_rules.hpp"

namespace dm::client {

namespace {

void empty_entry(TextEntry& field) {
  field.text.clear();
  field.caret = 0;
}

// Focus alone is not enough: the panel must also be open and unfolded, with at least one entry in
// open.
bool conversation_line_has_keyboard(const SessionState& state) {
  const Conversations& c = state.conversations;
  return c.message_focus && c.panel_open && !c.panel_folded && !c.open.empty();
}

}  // namespace

void edit_text_entry(TextEntry& field, std::uint32_t key) {
  // The text is moved into the editor, so both it and the caret must be written back afterwards or
  // the field would lose its content.
  TextInput input{std::move(field.text), field.names_only ? name_char_ok : printable_char_ok, field.caret, field.limit};
  edit_text_input(input, key);
  field.text = std::move(input.text);
  field.caret = input.caret;
}

// A form with a focused field takes the keys ahead of the search. KeysOut is also the answer after
// plain typing, so it does not mean that nothing changed.
MarketTyping type_into_two_fields(MarketSession& market, std::span<const std::uint32_t> keys) {
  const bool form_focused = market.form.has_value() && market.form->focus != FormFocus::Neither;
  if (!form_focused) {
    if (!market.search_focus) return MarketTyping::KeysOut;
    const std::string before = market.search.text;
    MarketTyping outcome = MarketTyping::KeysOut;
    for (const std::uint32_t key : keys) {
      if (key == KEY_SWITCH) continue;
      if (key == KEY_SUBMIT) {
        market.search_focus = false;
        outcome = MarketTyping::SearchSubmitted;
        // Keys after a submit or cancel in the same batch are dropped, because the field has given
        // up focus.
        break;
      }
      if (key == KEY_CANCEL) {
        empty_entry(market.search);
        market.search_focus = false;
        outcome = MarketTyping::SearchCancelled;
        break;
      }
      edit_text_entry(market.search, key);
    }
    // Compared over the whole batch, so typing a letter and deleting it again keeps the scroll
    // position.
    if (market.search.text != before) market.scroll = 0.0f;
    return outcome;
  }
  MarketForm& form = *market.form;
  for (const std::uint32_t key : keys) {
    if (key == KEY_SWITCH) {
      form.focus = form.focus == FormFocus::Quantity ? FormFocus::Price : FormFocus::Quantity;
    } else if (key == KEY_SUBMIT) {
      return MarketTyping::SubmitForm;
    } else if (key == KEY_CANCEL) {
      form.focus = FormFocus::Neither;
      return MarketTyping::FormLeft;
    } else {
      type_into_prefilled(form.focus == FormFocus::Quantity ? form.quantity : form.price, key);
      // Character keys (Unicode ends at 0x10FFFF) and the two deleting keys can alter the values,
      // so they clear placed; other key codes leave it.
      if (key < 0x110000 || key == KEY_BACKSPACE || key == KEY_DELETE) form.placed = false;
    }
  }
  return MarketTyping::KeysOut;
}

void type_into_search_field(MapSketches& map, std::span<const std::uint32_t> keys) {
  if (!map.search_focus || keys.empty()) return;
  const std::string before = map.search_field.text;
  for (const std::uint32_t key : keys) {
    if (key == KEY_SWITCH) continue;
    if (key == KEY_SUBMIT) {
      map.search_focus = false;
      break;
    }
    if (key == KEY_CANCEL) {
      empty_entry(map.search_field);
      map.search_focus = false;
      break;
    }
    edit_text_entry(map.search_field, key);
  }
  if (map.search_field.text == before) return;
  map.search_choice = 0;
  // take_map_requests picks this flag up and sends the search, or drops the old results if the
  // text is no query.
  map.search_refresh = true;
  // Length is tested both trimmed and as typed. A lone letter between spaces trims to 1 character,
  // below the minimum of 2, so the old results go at once.
  const std::uint64_t trimmed = count_characters(trim_white_space(map.search_field.text));
  const bool searchable = trimmed >= 2 && trimmed <= SEARCH_LIMIT && count_characters(map.search_field.text) <= SEARCH_LIMIT;
  if (!searchable) map.search_results.reset();
}

bool conversation_has_keyboard(const SessionState& state) {
  return state.conversations.name_focus || conversation_line_has_keyboard(state);
}

std::optional<protocol::client_message::Say> chat_entry(SessionState& state, std::span<const std::uint32_t> keys) {
  // The chat line reads keys only when nothing else claims them. Each test below stands for
  // another claimant, and a new text field needs its own test here, or its keys would be typed
  // into the chat as well.
  if (!is_playing(state) || !state.world.has_value()) return std::nullopt;
  if (state.open_dialog.has_value() && state.open_dialog->mode != DIALOGUE_CLOSED) return std::nullopt;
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
  for (const std::uint32_t key : keys) {
    switch (key) {
      case KEY_SUBMIT:
        if (std::optional<std::string> text = protocol::check_short_text(state.chat_input.text))
          said = protocol::client_message::Say{static_cast<std::uint8_t>(state.chat_scope), std::move(*text)};
        // The line is emptied whether or not check_short_text accepted it, so a rejected text does
        // not stay in the field.
        empty_entry(state.chat_input);
        break;
      case KEY_CANCEL: empty_entry(state.chat_input); break;
      case KEY_SWITCH: state.chat_scope = other_chat_scope(state.chat_scope); break;
      default: edit_text_entry(state.chat_input, key); break;
    }
  }
  return said;
}

void conversation_entry(SessionState& state, std::span<const std::uint32_t> keys) {
  Conversations& c = state.conversations;
  if (c.name_focus) {
    for (const std::uint32_t key : keys) {
      if (key == KEY_SUBMIT) {
        // The exchange leaves the text empty, and the caret must follow it to 0. Focus stays, so
        // keys after the submit start a new name.
        std::string name = std::exchange(c.name.text, {});
        c.name.caret = 0;
        queue_add_friend(state, std::move(name));
      } else if (key == KEY_CANCEL) {
        empty_entry(c.name);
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
      // Text is kept only if it passes the check while a conversation is shown; the field is
      // emptied either way.
      if (text.has_value() && c.shown.has_value()) kept = std::move(text);
      empty_entry(c.message);
    } else if (key == KEY_CANCEL) {
      // Unlike the name field, cancelling here keeps the typed draft and gives up only the focus.
      c.message_focus = false;
      break;
    } else if (key != KEY_SWITCH) {
      edit_text_entry(c.message, key);
    }
  }
  if (kept.has_value() && c.shown.has_value())
    c.requests.push_back(protocol::social_request::Whisper{player_name_text(*c.shown), std::move(*kept)});
}

}  // namespace dm::client
