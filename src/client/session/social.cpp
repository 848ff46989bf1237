/*
 * Applies the server's social messages to the session: friends and whispers, moderation, and the
 * Town Book. Each area has one entry point that visits the message variant, changes the records
 * through the small helpers above it and writes notices to the chat log. Whispers go to the
 * partner's conversation first, and what that call returns decides whether they are logged as
 * well. Town Book notices are logged whether or not a book is held, but the book itself changes
 * only while one is. A book's suggestions and their wrapped lines are parallel lists, so both must
 * change together at the same position.
 */
#include "client/session/social.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "base/overloaded.hpp"
#include "base/siphash.hpp"
#include "client/session/moderation.hpp"
#include "client/session/conversations.hpp"
#include "client/text/still_runs.hpp"
#include "protocol/wire/when.hpp"

namespace dm::client {

namespace {

// For lines that nobody spoke: the sender stays empty, unlike in log_whisper.
void log_line(ChatLog& log, std::string text, LogLineKind kind) {
  push_log_line(log, LogLine{std::move(text), std::nullopt, kind});
}

// Differs from the 0 and 1 that the presence notices compare against, so a friend seen for the
// first time causes no login or logout line.
constexpr std::uint8_t NOT_LISTED = 3;

// The server's two vote counts travel in the slot its readers name a
// player; a line's status 2 carries them.
Suggestion to_suggestion(const protocol::SuggestionPage& page) {
  // The fields are filled by position, so their order must follow Suggestion's declaration. A page
  // without a vote becomes OwnVote::None.
  return Suggestion{page.text,
                    page.answer,
                    {page.author.index, page.author.generation},
                    page.number,
                    page.vote ? static_cast<OwnVote>(*page.vote) : OwnVote::None,  // the reader takes only 0 or 1
                    page.flag};
}

OwnSuggestion to_own_suggestion(const protocol::SuggestionLine& line) {
  // The votes start at zero and are filled only when the status carries the player slot, so a line
  // without counts reads as 0 and 0.
  OwnSuggestion own{line.text, line.status.kind, {}, line.number, static_cast<std::uint64_t>(line.flag)};
  if (line.status.player) own.votes = {line.status.player->index, line.status.player->generation};
  return own;
}

// Long lists from the server are matched by id through a map, so that an
// answer costs time in step with its length.
template <class T>
base::HashSet<std::uint32_t> ids_of(const std::vector<T>& list, std::uint32_t T::*id) {
  base::HashSet<std::uint32_t> ids;
  for (const T& entry : list) ids.insert(entry.*id);
  return ids;
}

// The position of the first entry with each id.
template <class T>
base::HashMap<std::uint32_t, std::size_t> first_by_id(const std::vector<T>& list, std::uint32_t T::*id) {
  base::HashMap<std::uint32_t, std::size_t> positions;
  // try_emplace leaves an existing key alone, which is what keeps the first position: ids 7, 9, 7
  // give 7 at 0 and 9 at 1. The positions hold only until the list is next inserted into or erased
  // from.
  for (std::size_t i = 0; i < list.size(); ++i) positions.try_emplace(list[i].*id, i);
  return positions;
}

// Text and caret are reset together, since a caret left at its old place would lie beyond the end
// of the empty text.
void empty_draft(TextEntry& draft) {
  draft.text.clear();
  draft.caret = 0;
}

}  // namespace

// ---- friends and conversations ----

std::vector<Friend> split_names(std::span<const protocol::FriendEntry> list) {
  std::vector<Friend> friends;
  for (const protocol::FriendEntry& entry : list) {
    if (const auto name = player_name(entry.name)) friends.push_back(Friend{static_cast<FriendState>(entry.presence), *name});
  }
  return friends;
}

void set_friends(std::vector<Friend>& friends, std::span<const protocol::FriendEntry> list) {
  // Replaces the whole list, so a friend missing from the new one disappears along with his old
  // status.
  friends = split_names(list);
}

// The result 3 covers both a broken name and a newly appended friend, so a caller can't tell them
// apart by it. For a listed friend the exchange stores the new status and gives the old one in one
// step: held at 1 and set to 0, it returns 1.
std::uint8_t set_friend_status(std::vector<Friend>& friends, std::string_view name, std::uint8_t status) {
  const auto held = player_name(name);
  if (!held) return NOT_LISTED;
  const auto found = std::ranges::find(friends, *held, &Friend::name);
  if (found == friends.end()) {
    friends.push_back(Friend{static_cast<FriendState>(status), *held});
    return NOT_LISTED;
  }
  return static_cast<std::uint8_t>(std::exchange(found->state, static_cast<FriendState>(status)));
}

std::string friend_refusal_text(std::string_view name, protocol::FriendRefusal reason) {
  // NotNow shares the closing return with any value outside the enum, so every path gives a text.
  // Leaving out a default lets compilers warn when a new reason has no case.
  switch (reason) {
    case protocol::FriendRefusal::NoSuchPlayer:
      return fmt::format("No player is called {}.", name);
    case protocol::FriendRefusal::Yourself:
      return "You can't add yourself.";
    case protocol::FriendRefusal::AlreadyListed:
      return fmt::format("{} is already on your friends list.", name);
    case protocol::FriendRefusal::ListFull:
      return "Your friends list is full.";
    case protocol::FriendRefusal::NotNow:
      break;
  }
  return "Friends can't be added right now.";
}

bool add_conversation_message(Conversations& conversations, const PlayerName& player, ConversationMessage message) {
  // The shown player is read only after the check that there is one. The panel must be open,
  // unfolded and showing this very player; otherwise the message counts as unseen.
  const bool on_screen = conversations.panel_open && !conversations.panel_folded && conversations.shown &&
                         *conversations.shown == player;
  Conversation& conversation = touch_conversation(conversations, player);
  // The oldest message goes before the new one is added, so a full conversation stays at the limit
  // instead of growing one past it.
  if (conversation.messages.size() >= CONVERSATION_MESSAGE_LIMIT) conversation.messages.pop_front();
  conversation.messages.push_back(std::move(message));
  // A visible conversation returns to scroll 0 and is not marked unread here. An unseen one is
  // marked unread and leaves the scroll alone, as that belongs to whatever is shown.
  if (on_screen) conversations.scroll = 0.0f;
  else conversation.unread = true;
  return on_screen;
}

// The sender is the name printed before the text, while the player is the conversation partner the
// line is tied to. The scope is given because it stands before the player in the record.
void log_whisper(ChatLog& log, const PlayerName& player, std::string_view sender, std::string_view text) {
  push_log_line(log, LogLine{fmt::format("{}: {}", sender, text), std::string(sender), LogLineKind::Whisper,
                             protocol::ChatScope::Local, player});
}

void log_friend_request(ChatLog& log, const PlayerName& player) {
  const std::string name = player_name_text(player);
  push_log_line(log, LogLine{fmt::format("{} has added you as a friend.", name_bytes(player)), name,
                             LogLineKind::FriendRequest, protocol::ChatScope::Local, player});
}

void apply_friends(SessionState& state, const protocol::FriendNotice& notice) {
  std::visit(
      base::overloaded{
        [&](const protocol::FriendList& n) {
          set_friends(state.friends, n.friends);
        },
        [&](const protocol::FriendAdded& n) {
          (void)set_friend_status(state.friends, n.entry.name, static_cast<std::uint8_t>(n.entry.presence));
          log_line(state.log, fmt::format("{} is now on your friends list.", n.entry.name), LogLineKind::Information);
        },
        [&](const protocol::FriendRefused& n) {
          log_line(state.log, friend_refusal_text(n.name, n.reason), LogLineKind::Refusal);
        },
        [&](const protocol::FriendPresence& n) {
          const auto now = static_cast<std::uint8_t>(n.entry.presence);
          // Updating the list and learning the old status are one call, as the old value is gone
          // afterwards. Only a change between 0 and 1 is announced: 1 to 0 is a login and 0 to 1 a
          // logout. A repeated status, or an old status of 3, changes the list without a notice.
          const std::uint8_t old = set_friend_status(state.friends, n.entry.name, now);
          if (now == 0 && old == 1)
            log_line(state.log, fmt::format("{} has logged in.", n.entry.name), LogLineKind::Information);
          else if (now == 1 && old == 0)
            log_line(state.log, fmt::format("{} has logged out.", n.entry.name), LogLineKind::Information);
        },
        [&](const protocol::AddedBy& n) {
          if (const auto name = player_name(n.name)) log_friend_request(state.log, *name);
        },
        [&](const protocol::Whispered& n) {
          const auto partner = player_name(n.partner);
          if (!partner) return;
          // The conversation is filed under the partner in both directions, so a speaker who does
          // not match the partner must be the player himself. With partner Ann, a whisper spoken
          // by Ann is incoming and any other speaker makes it the player's own.
          const bool own = !name_matches(*partner, n.speaker);
          const bool on_screen = add_conversation_message(
              state.conversations, *partner, conversation_message::Said{n.text, own});
          // An incoming whisper goes to the log only when its conversation is off screen, so it is
          // not shown twice. The player's own words are never repeated there.
          if (!on_screen && !own) log_whisper(state.log, *partner, n.speaker, n.text);
        },
        [&](const protocol::WhisperFailed& n) {
          const auto to = player_name(n.to);
          if (!to) return;
          // Every reason except NotAFriend is worded as the player being offline, so a new failure
          // reason needs its own branch here. The notice joins the conversation, and the log too
          // when that is not on screen.
          const std::string text = n.reason == protocol::WhisperFailure::NotAFriend
                                       ? fmt::format("{} hasn't added you as a friend.", name_bytes(*to))
                                       : fmt::format("{} is offline.", name_bytes(*to));
          if (!add_conversation_message(state.conversations, *to, conversation_message::Notice{text}))
            log_line(state.log, text, LogLineKind::Refusal);
        },
      },
      notice);
}

// ---- moderation ----

std::uint8_t set_moderator(Moderation& moderation, bool moderator) {
  // The exchange stores the new flag and keeps the old optional, which is still needed below to
  // tell "not known" from false. The clearing runs on every false, even when the flag was already
  // false or unknown.
  const std::optional<bool> old = std::exchange(moderation.moderator, moderator);
  if (!moderator) {
    moderation.muted.clear();
    moderation.muted_entries.clear();
    moderation.moderators.clear();
    moderation.request = MuteRequest::None;
    close_mute_dialogs(moderation);
  }
  if (!old) return 2;
  return *old ? 1 : 0;
}

std::string describe_mute(const protocol::MuteReminder& mute) {
  // A mute without an end time is one for life, so the time may be read only inside this test.
  if (mute.until) return fmt::format("You are muted until {}: {}", protocol::format_utc_time(*mute.until), mute.reason);
  return fmt::format("You are muted for life: {}", mute.reason);
}

std::string describe_penalty_span(const protocol::MuteResult& change) {
  if (const auto* muted = std::get_if<protocol::Muted>(&change))
    return fmt::format("{} is muted for {}.", muted->name, protocol::format_penalty_span(muted->hours));
  // std::get throws for any alternative but Released, so a further kind of result needs its own
  // branch before this line.
  return fmt::format("{} can talk again.", std::get<protocol::Released>(change).name);
}

void apply_moderation(SessionState& state, const protocol::ModerationNews& news) {
  std::visit(
      base::overloaded{
        [&](const protocol::ModeratorStatus& n) {
          // The first status of a session gives 2, which matches neither test, so the player is
          // told only of a real change and not of the flag he starts with.
          const std::uint8_t old = set_moderator(state.moderation, n.is_moderator);
          if (old == 1 && !n.is_moderator)
            log_line(state.log, "You are no longer a Player Moderator.", LogLineKind::QuestNews);
          else if (old == 0 && n.is_moderator)
            log_line(state.log, "You are now a Player Moderator: right-click a player to mute them.",
                     LogLineKind::QuestNews);
        },
        [&](const protocol::ModerationBoard& n) {
          set_muted_list(state.moderation, n);
        },
        [&](const protocol::YouAreMuted& n) {
          log_line(state.log, fmt::format("You have been muted for {}: {}", protocol::format_penalty_span(n.hours), n.reason),
                   LogLineKind::Refusal);
        },
        [&](const protocol::MuteReminder& n) {
          log_line(state.log, describe_mute(n), LogLineKind::Refusal);
        },
        [&](const protocol::Unmuted&) {
          log_line(state.log, "You can talk again.", LogLineKind::Information);
        },
        [&](const protocol::MuteDone& n) {
          log_line(state.log, describe_penalty_span(n.result), LogLineKind::Information);
        },
        [&](const protocol::MuteRefused& n) {
          // Indexed by the value of MuteRefusal, so the texts must stand in the enum's order. The
          // assertion below compares the count with BadReason's value plus one, which needs
          // BadReason to stay last; it catches a missing text but not two that are swapped.
          static constexpr std::string_view REFUSALS[] = {
              "You are not a Player Moderator.",
              "You can't mute a Player Moderator.",
              "That player is not muted.",
              "No player is called that.",
              "You can't mute anyone while you are muted.",
              "The reason must be 1 to 100 plain characters.",
          };
          static_assert(std::size(REFUSALS) == static_cast<std::size_t>(protocol::MuteRefusal::BadReason) + 1);
          log_line(state.log, std::string(REFUSALS[static_cast<std::size_t>(n.reason)]), LogLineKind::Refusal);
        },
      },
      news);
}

// ---- the Town Book ----

std::string town_book_refusal_text(protocol::BookRefusal reason) {
  switch (reason) {
    case protocol::BookRefusal::TooManyWaiting:
      // The number comes from the shared limit, so the text follows when that changes.
      return fmt::format("You already have {} suggestions waiting.", WAITING_SUGGESTION_LIMIT);
    case protocol::BookRefusal::AlreadyRead:
      return "The Town Book's keeper has read it already: it can no longer change.";
    case protocol::BookRefusal::NoLongerThere:
      return "That suggestion is no longer in the Town Book.";
    case protocol::BookRefusal::Muted:
      return "You can't write in the Town Book while you are muted.";
    case protocol::BookRefusal::OwnSuggestion:
      break;
  }
  return "You can't vote on your own suggestion.";
}

void remove_suggestion(TownBook& book, std::uint32_t id) {
  const auto found = std::ranges::find(book.suggestions, id, &Suggestion::id);
  if (found == book.suggestions.end()) return;
  // The position is taken before the erase, which invalidates the iterator, and is then used for
  // the wrapped lines: a suggestion found at 2 takes entry 2 out of both lists. An unknown id
  // leaves both alone.
  const auto at = found - book.suggestions.begin();
  book.suggestions.erase(found);
  book.suggestion_lines.erase(book.suggestion_lines.begin() + at);
}

void insert_suggestion(TownBook& book, std::size_t position, Suggestion suggestion, const TextWrap& wrap) {
  // A position past the end becomes an append: 9 with four suggestions held becomes 4. The same
  // position serves both lists, which is right only while they are equally long.
  position = std::min(position, book.suggestions.size());
  // Wrapping comes before the suggestion is moved into its list, since its text is gone from here
  // afterwards. Only the wrapped lines pass through without_still_runs; the stored text stays as
  // received.
  auto lines = wrap(suggestion.text, SUGGESTION_TEXT_SIZE, SUGGESTION_WIDTH);
  for (std::string& line : lines) line = without_still_runs(line);
  book.suggestion_lines.insert(book.suggestion_lines.begin() + static_cast<std::ptrdiff_t>(position), std::move(lines));
  book.suggestions.insert(book.suggestions.begin() + static_cast<std::ptrdiff_t>(position), std::move(suggestion));
}

void apply_town_book(TownBook& book, TextEntry& draft, const protocol::BookNews& news, const TextWrap& wrap) {
  std::visit(
      base::overloaded{
        [&](const protocol::BookLines& n) {
          base::HashSet<std::uint32_t> held = ids_of(book.own, &OwnSuggestion::id);
          for (const protocol::SuggestionLine& line : n.lines) {
            // The insert fails for an id already held or seen earlier in this answer, so
            // overlapping answers add nothing twice. With 4 and 7 held, an answer of 7, 9, 9
            // appends one 9. Lines already held are not updated here.
            if (held.insert(line.number).second) book.own.push_back(to_own_suggestion(line));
          }
        },
        [&](const protocol::BookPages& n) {
          base::HashSet<std::uint32_t> held = ids_of(book.suggestions, &Suggestion::id);
          for (const protocol::SuggestionPage& page : n.pages) {
            if (held.insert(page.number).second)
              insert_suggestion(book, book.suggestions.size(), to_suggestion(page), wrap);
          }
        },
        [&](const protocol::NumberedPlayers& n) {
          // Both position maps stay valid through the loop because it changes only votes and never
          // the lists' order or length.
          const auto suggestions = first_by_id(book.suggestions, &Suggestion::id);
          const auto own = first_by_id(book.own, &OwnSuggestion::id);
          for (const protocol::NumberedPlayer& counts : n.players) {
            const std::array<std::uint32_t, 2> votes{counts.player.index, counts.player.generation};
            if (const auto s = suggestions.find(counts.number); s != suggestions.end()) book.suggestions[s->second].votes = votes;
            // The same number may name a suggestion and an own line, so both are looked up. An own
            // line takes the counts only in state 2, the one whose status carries votes.
            if (const auto o = own.find(counts.number); o != own.end() && book.own[o->second].state == 2)
              book.own[o->second].votes = votes;
          }
        },
        [&](const protocol::PageChanged& n) {
          // Removing first prevents a second copy under the same id and has the new text wrapped
          // afresh. The changed page moves to the front, even if it was not held before.
          remove_suggestion(book, n.page.number);
          insert_suggestion(book, 0, to_suggestion(n.page), wrap);
        },
        [&](const protocol::PageRemoved& n) {
          remove_suggestion(book, n.number);
        },
        [&](const protocol::LineChanged& n) {
          OwnSuggestion own = to_own_suggestion(n.line);
          // Only the answer to the change that was sent settles the request; news of another line
          // leaves it pending. If the line is still in state 0, the change is over and the draft
          // is emptied. In another state the request ends too, but the typed text stays.
          if (book.pending == BookRequestState::Change && book.pending_id == own.id) {
            book.pending = BookRequestState::Idle;
            if (own.state == 0) {
              empty_draft(draft);
              book.changing.reset();
            }
          }
          // A line that has left state 0 can't stay open for changing, even if no request was
          // pending for it.
          if (own.state != 0 && book.changing == own.id) book.changing.reset();
          const auto found = std::ranges::find(book.own, own.id, &OwnSuggestion::id);
          // A known line is replaced where it stands, so the list does not jump; an unknown one
          // goes to the front.
          if (found != book.own.end()) *found = std::move(own);
          else book.own.insert(book.own.begin(), std::move(own));
        },
        [&](const protocol::LineRemoved& n) {
          std::erase_if(book.own, [&](const OwnSuggestion& o) { return o.id == n.number; });
          // The pending request, the line being changed and the marked line can each refer to this
          // id, so each is checked by itself and let go. The draft keeps its text.
          if (book.pending == BookRequestState::Change && book.pending_id == n.number) book.pending = BookRequestState::Idle;
          if (book.changing == n.number) book.changing.reset();
          if (book.marked == n.number) book.marked.reset();
        },
        [&](const protocol::LineAdded& n) {
          OwnSuggestion own = to_own_suggestion(n.line);
          // The draft is emptied only when a new suggestion was awaited, so a line that arrives
          // otherwise doesn't wipe what the player is typing.
          if (book.pending == BookRequestState::New) {
            book.pending = BookRequestState::Idle;
            empty_draft(draft);
          }
          // Any entry with this id goes first, so the line stands in the list once, at the front.
          std::erase_if(book.own, [&](const OwnSuggestion& o) { return o.id == own.id; });
          book.own.insert(book.own.begin(), std::move(own));
          book.added = true;
        },
        [&](const protocol::BookRefused&) {
          // Frees the panel for another request, whichever kind was refused, and leaves the draft
          // so that the text can be sent again.
          book.pending = BookRequestState::Idle;
        },
        [](const protocol::NewSuggestions&) {},  // only logged, above the book
      },
      news);
}

void apply_town_book_news(SessionState& state, const protocol::BookNews& news, const TextWrap& wrap) {
  if (const auto* refused = std::get_if<protocol::BookRefused>(&news))
    log_line(state.log, town_book_refusal_text(refused->reason), LogLineKind::Refusal);
  if (std::holds_alternative<protocol::NewSuggestions>(news))
    log_line(state.log, "New suggestions await your vote in the Town Book, at the bank.", LogLineKind::TownBookNews);
  // Without a held book the answer is dropped after its notice.
  if (state.town_book.book) apply_town_book(*state.town_book.book, state.town_book.draft, news, wrap);
}

}  // namespace dm::client
