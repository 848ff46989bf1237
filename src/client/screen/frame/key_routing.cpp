/*
 * Tests the session's open dialogs and focus flags one after another and returns at the first
 * match. A field whose flag stays set under an open dialog gets no keys until that dialog goes.
 * The order of the tests sets the priority, not the order of the enum values: the amount prompt is
 * tested third.
 */
#include "client/screen/frame/key_routing.hpp"

#include "client/session/closers.hpp"

namespace dm::client {
namespace {

// An open market is not enough: its search or one of its form's fields must have the focus.
bool market_takes_typing(const SessionState& state) {
  const std::optional<MarketSession>& market = state.market_panel.session;
  if (!market) return false;
  return market->search_focus || (market->form && market->form->focus != FormFocus::Neither);
}

}  // namespace

KeyReceiver choose_key_receiver(const SessionState& state) {
  if (state.open_dialog) return KeyReceiver::Dialog;
  if (state.moderation.mute_dialog_open || state.moderation.unmute_field) return KeyReceiver::MuteDialog;
  if (amount_prompt_live(state)) return KeyReceiver::AmountPrompt;
  if (state.town_book.book && state.town_book.write_page) return KeyReceiver::BookEditor;
  if (market_takes_typing(state)) return KeyReceiver::MarketForm;
  if (state.bank_panel && state.bank_panel->search_focus) return KeyReceiver::BankSearch;
  if (state.quest_search.focus) return KeyReceiver::QuestSearch;
  if (state.map_sketches.search_focus) return KeyReceiver::MapSearch;
  if (state.conversations.panel_open && state.conversations.shown) return KeyReceiver::Conversation;
  return KeyReceiver::Chat;
}

}  // namespace dm::client
