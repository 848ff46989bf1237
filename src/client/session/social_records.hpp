#pragma once
// The session's social records: friends, private conversations and the
// Town Book while its panel is open.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "client/session/player_name.hpp"
#include "client/session/wrapped_rows.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

namespace conversation_message {
struct Said {
  std::string text;
  bool own = false;          // the player wrote it
  mutable WrappedRows rows;  // filled by the panel as it shows the message
  friend bool operator==(const Said&, const Said&) = default;
};
// A line of the system shown inside the conversation.
struct Notice {
  std::string text;
  mutable WrappedRows rows;  // filled by the panel as it shows the notice
  friend bool operator==(const Notice&, const Notice&) = default;
};
struct Silent {
  friend bool operator==(const Silent&, const Silent&) = default;
};
}  // namespace conversation_message
using ConversationMessage =
    std::variant<conversation_message::Said, conversation_message::Notice, conversation_message::Silent>;

inline constexpr std::size_t CONVERSATION_MESSAGE_LIMIT = 50;

struct Conversation {
  PlayerName player;
  std::deque<ConversationMessage> messages;  // oldest first
  bool unread = false;
  std::uint64_t last_use = 0;
};

// The player's vote on a suggestion of others.
enum class OwnVote : std::uint8_t { For = 0, Against = 1, None = 2 };

// One suggestion of the book's list, own when the player wrote it. The two
// vote counts come in the order the server sends them.
struct Suggestion {
  std::string text;
  std::optional<std::string> signer;
  std::array<std::uint32_t, 2> votes{};
  std::uint32_t id = 0;
  OwnVote own_vote = OwnVote::None;
  bool own = false;
  friend bool operator==(const Suggestion&, const Suggestion&) = default;
};

// One of the player's own suggestions. State 0 waits for the keeper to read
// it; state 2 is read and carries its vote counts.
struct OwnSuggestion {
  std::string text;
  std::uint32_t state = 0;
  std::array<std::uint32_t, 2> votes{};
  std::uint32_t id = 0;
  std::uint64_t extra = 0;
  mutable WrappedRows row;  // filled by the Write page as it shows the text: one row
  friend bool operator==(const OwnSuggestion&, const OwnSuggestion&) = default;
};

inline constexpr std::uint32_t WAITING_SUGGESTION_LIMIT = 15;

// What the writing request that awaits the server's answer is: a new
// suggestion, a change, or nothing awaits it.
enum class BookRequestState : std::uint8_t { New = 0, Change = 1, Idle = 2 };

struct TownBook {
  std::vector<Suggestion> suggestions;
  // One entry a suggestion, wrapped for the panel, each run of characters
  // without width cut to one.
  std::vector<std::vector<std::string>> suggestion_lines;
  std::vector<OwnSuggestion> own;                          // newest first
  std::optional<std::uint32_t> changing;
  std::optional<std::uint32_t> marked;
  BookRequestState pending = BookRequestState::Idle;
  std::uint32_t pending_id = 0;  // the own suggestion a change is for
  bool added = false;  // a sent suggestion was taken: the Write page thanks the player
  std::vector<protocol::BookAction> actions;  // the open book's own, sent after the Town Book queue
  float list_scroll = 0;
  float list_wheel_remainder = 0;
  float own_scroll = 0;
  float own_wheel_remainder = 0;
};

}  // namespace dm::client
