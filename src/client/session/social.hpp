#pragma once
// The server's answers about friends, private messages, the moderation of
// the chat and the Town Book, kept in the session's social records with
// their notices in the log. Names that break the player-name rule are
// left out of every list and conversation.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/session/session_state.hpp"
#include "protocol/messages/quest_events.hpp"
#include "protocol/messages/social_events.hpp"

namespace dm::client {

// ---- friends and conversations ----

// A friend entry for each pair whose name follows the rule, in order.
[[nodiscard]] std::vector<Friend> split_names(std::span<const protocol::FriendEntry> list);

void set_friends(std::vector<Friend>& friends, std::span<const protocol::FriendEntry> list);

// Gives the friend's old status; 3 when he was not on the list (he is
// appended) or the name breaks the rule (nothing changes).
std::uint8_t set_friend_status(std::vector<Friend>& friends, std::string_view name, std::uint8_t status);

[[nodiscard]] std::string friend_refusal_text(std::string_view name, protocol::FriendRefusal reason);

// Appends to the player's conversation, dropping its oldest message past
// the limit; true when that conversation is on screen.
bool add_conversation_message(Conversations& conversations, const PlayerName& player, ConversationMessage message);

void log_whisper(ChatLog& log, const PlayerName& player, std::string_view sender, std::string_view text);
void log_friend_request(ChatLog& log, const PlayerName& player);

void apply_friends(SessionState& state, const protocol::FriendNotice& notice);

// ---- moderation ----

// Gives the old flag, or 2 when the flag was not known yet. Losing the
// flag empties the moderation lists and closes the mute dialog.
std::uint8_t set_moderator(Moderation& moderation, bool moderator);

[[nodiscard]] std::string describe_mute(const protocol::MuteReminder& mute);
[[nodiscard]] std::string describe_penalty_span(const protocol::MuteResult& change);

void apply_moderation(SessionState& state, const protocol::ModerationNews& news);

// ---- the Town Book ----

// How the panel's editor wraps a text at a size and width; the screen
// hands it down, since the session measures no text.
using TextWrap = std::function<std::vector<std::string>(std::string_view text, float size, float width)>;

inline constexpr float SUGGESTION_TEXT_SIZE = 13.0f;
inline constexpr float SUGGESTION_WIDTH = 530.0f;

[[nodiscard]] std::string town_book_refusal_text(protocol::BookRefusal reason);

// The suggestion and its wrapped lines leave their lists together.
void remove_suggestion(TownBook& book, std::uint32_t id);
// The suggestion and its wrapped lines enter their lists at the position.
void insert_suggestion(TownBook& book, std::size_t position, Suggestion suggestion, const TextWrap& wrap);

// One Town Book answer applied to the open book; the draft is the panel's.
void apply_town_book(TownBook& book, TextEntry& draft, const protocol::BookNews& news, const TextWrap& wrap);

// The notices of a Town Book answer, then the answer itself while the
// book's panel is open.
void apply_town_book_news(SessionState& state, const protocol::BookNews& news, const TextWrap& wrap);

}  // namespace dm::client
