#pragma once
// The server's answers that change the session at once or park a value for
// the next world tick: refused orders and item actions, the market, the
// grave and the ground, quest states, the Town Book, the Landlord's sheet and
// the duel window.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/session/session_state.hpp"
#include "protocol/messages/market_answer.hpp"
#include "protocol/messages/server_event.hpp"
#include "protocol/messages/social_events.hpp"

namespace dm::client {

// A refused order lets go of the arrival waiting for it and of the monster
// it attacked, then explains itself.
void apply_order_failed(SessionState& state, const protocol::ActionRefused& refused);
void apply_item_action_refused(SessionState& state, const protocol::ItemActionRefused& refused);
void apply_market_answer(SessionState& state, protocol::MarketAnswer answer);
// Both wait for the next world update, which installs them in step with the tick.
void apply_grave(SessionState& state, std::optional<protocol::GraveContents> contents);
void apply_ground(SessionState& state, const std::vector<protocol::GroundItem>& items);
// Counter and step notices of the quests under way, then the new list.
void apply_quest_states(SessionState& state, std::vector<protocol::QuestEntry> entries);
// How the Town Book's panel cuts a suggestion into lines at a text size and
// width. The session measures no text: the screens above it install their
// panel's wrap for their thread.
using SuggestionWrap = std::vector<std::string> (*)(std::string_view text, float size, float width);
void install_suggestion_wrap(SuggestionWrap wrap);
// The suggestions it brings are wrapped by the installed wrap.
void apply_town_book_answer(SessionState& state, const protocol::BookNews& news);
void apply_commission_news(SessionState& state, protocol::CommissionNews news);
// The duel being arranged replaces the window's record; none closes it.
void apply_duel_window(SessionState& state, std::optional<protocol::DuelState> duel);

}  // namespace dm::client
