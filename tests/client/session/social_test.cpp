/*
 * Checks how server news about friends, whispers, moderation and the Town Book changes the
 * client's session and which log lines it produces. A test seeds a SessionState, or just the part
 * it needs, feeds protocol values through the apply functions and compares the kept lists, flags
 * and log lines afterwards. Names arrive as plain text and must become a PlayerName before a
 * friend or conversation is kept, so several cases send a name with a space in it. The Town Book
 * tests pass in wrap_words as the text wrapper, which lets them predict the lines stored beside a
 * suggestion.
 */
#include "client/session/social.hpp"

#include <gtest/gtest.h>

#include "session_fixture.hpp"

namespace dm::client {
namespace {

using namespace testing_small_world;
using protocol::FriendEntry;
using protocol::Presence;

// value() throws when the text breaks the name rule, so a bad literal ends the test instead of
// slipping a wrong name into the expected values.
PlayerName name_of(std::string_view text) { return player_name(text).value(); }

// The samples sit on both sides of the length limit: "Twelve_Chars" has exactly 12 characters and
// passes, "Thirteen_Char" has 13 and fails. "Bö" shows that a letter outside ASCII is refused as
// well.
TEST(PlayerNameRule, OneToTwelveLettersDigitsOrUnderscores) {
  for (const std::string_view good : {"Bob", "a", "Twelve_Chars", "x_9"}) EXPECT_TRUE(player_name(good)) << good;
  for (const std::string_view bad : {"", "Thirteen_Char", "Bo b", "Bö", "Bob!"}) EXPECT_FALSE(player_name(bad)) << bad;
  const PlayerName bob = name_of("Bob");
  EXPECT_EQ(player_name_text(bob), "Bob");
  // Two comparisons exist side by side: name_matches ignores case but needs the whole name, while
  // == on two PlayerName values tells "Bob" from "bob". Swapping one for the other changes who
  // counts as the same player.
  EXPECT_TRUE(name_matches(bob, "bOB"));
  EXPECT_FALSE(name_matches(bob, "Bobby"));
  EXPECT_NE(name_of("Bob"), name_of("bob"));
}

// Entries whose name breaks the rule are dropped without stopping the rest of the list: "Ann Lee"
// has a space and "Thirteen_Char" is too long, so of three entries just Bob is kept.
TEST(Friends, ListsKeepOnlyNamesThatFollowTheRule) {
  SessionState state = new_session_state();
  apply_friends(state, protocol::FriendList{{{"Bob", Presence::Online}, {"Ann Lee", Presence::Offline},
                                             {"Thirteen_Char", Presence::Offline}}});
  // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
  // inside the braces.
  EXPECT_EQ(state.friends, std::vector<Friend>{(Friend{FriendState::Online, name_of("Bob")})});
  // A second list replaces the first instead of merging with it, so Bob is gone afterwards.
  // Presence::Other is kept as FriendState::Pending.
  apply_friends(state, protocol::FriendList{{{"Cid", Presence::Other}}});
  EXPECT_EQ(state.friends, std::vector<Friend>{(Friend{FriendState::Pending, name_of("Cid")})});
}

TEST(Friends, EveryNoticeWithItsLine) {
  // One row of the table: the friends listed before, the notice that arrives, then the log lines
  // and friends expected after it. Empty lines mean the notice must stay silent.
  struct Case {
    const char* what;
    std::vector<FriendEntry> before;
    protocol::FriendNotice notice;
    std::vector<LogLine> lines;
    std::vector<Friend> after;
  };
  const Friend bob_on{FriendState::Online, name_of("Bob")};
  const Friend bob_off{FriendState::Offline, name_of("Bob")};
  using enum LogLineKind;
  // A presence line needs a listed friend whose presence really changes to online or offline. Bob
  // going from Offline to Online logs, Online to Online does not, and a Bob who is not listed is
  // added as online without a line. FriendAdded logs even when the name is unusable, but then
  // leaves the list alone. Adding Bob twice updates his entry, so the list still holds one Bob,
  // while "bob" is a different name and gets its own entry after him.
  const std::vector<Case> cases = {
      {"added", {}, protocol::FriendAdded{{"Bob", Presence::Online}},
       {line("Bob is now on your friends list.", Information)}, {bob_on}},
      {"added twice", {{"Bob", Presence::Offline}}, protocol::FriendAdded{{"Bob", Presence::Online}},
       {line("Bob is now on your friends list.", Information)}, {bob_on}},
      {"added, a bad name still logs", {}, protocol::FriendAdded{{"Bo b", Presence::Online}},
       {line("Bo b is now on your friends list.", Information)}, {}},
      {"logged in", {{"Bob", Presence::Offline}}, protocol::FriendPresence{{"Bob", Presence::Online}},
       {line("Bob has logged in.", Information)}, {bob_on}},
      {"logged in again", {{"Bob", Presence::Online}}, protocol::FriendPresence{{"Bob", Presence::Online}}, {}, {bob_on}},
      {"logged out", {{"Bob", Presence::Online}}, protocol::FriendPresence{{"Bob", Presence::Offline}},
       {line("Bob has logged out.", Information)}, {bob_off}},
      {"third state", {{"Bob", Presence::Online}}, protocol::FriendPresence{{"Bob", Presence::Other}}, {},
       {Friend{FriendState::Pending, name_of("Bob")}}},
      {"status of someone not listed", {}, protocol::FriendPresence{{"Bob", Presence::Online}}, {}, {bob_on}},
      {"names compare byte for byte", {{"Bob", Presence::Offline}}, protocol::FriendPresence{{"bob", Presence::Online}}, {},
       {bob_off, Friend{FriendState::Online, name_of("bob")}}},
      {"no such player", {}, protocol::FriendRefused{"Zed", protocol::FriendRefusal::NoSuchPlayer},
       {line("No player is called Zed.", Refusal)}, {}},
      {"yourself", {}, protocol::FriendRefused{"Zed", protocol::FriendRefusal::Yourself},
       {line("You can't add yourself.", Refusal)}, {}},
      {"already listed", {}, protocol::FriendRefused{"Zed", protocol::FriendRefusal::AlreadyListed},
       {line("Zed is already on your friends list.", Refusal)}, {}},
      {"list full", {}, protocol::FriendRefused{"Zed", protocol::FriendRefusal::ListFull},
       {line("Your friends list is full.", Refusal)}, {}},
      {"not now", {}, protocol::FriendRefused{"Zed", protocol::FriendRefusal::NotNow},
       {line("Friends can't be added right now.", Refusal)}, {}},
      {"a bad name adding the player", {}, protocol::AddedBy{"Bo b"}, {}, {}},
  };
  // A new session for each row keeps the friends and log of one case out of the next.
  for (const Case& c : cases) {
    SessionState state = new_session_state();
    // Seeding goes through set_friends, which receives just the friends vector, so the log
    // compared below holds nothing but what the notice itself wrote.
    set_friends(state.friends, c.before);
    apply_friends(state, c.notice);
    EXPECT_EQ(log_lines(state.log), c.lines) << c.what;
    EXPECT_EQ(state.friends, c.after) << c.what;
  }
}

// The request line carries the name twice, as the text that was sent and as a checked PlayerName.
// The whole LogLine is spelled out here because the short line() helper takes a text and a kind
// and would not show those fields.
TEST(Friends, AFriendRequestCarriesTheName) {
  SessionState state = new_session_state();
  apply_friends(state, protocol::AddedBy{"Bob"});
  // ASSERT leaves the test here if nothing was logged; an EXPECT would go on and index an empty
  // vector below.
  ASSERT_EQ(state.log.lines.size(), 1u);
  EXPECT_EQ(state.log.lines[0], (LogLine{"Bob has added you as a friend.", "Bob", LogLineKind::FriendRequest,
                                         protocol::ChatScope::Local, name_of("Bob")}));
}

// Builds a session with the conversation panel open and unfolded unless the test changes it. With
// nullopt the panel is open but no conversation is chosen, so an incoming whisper counts as not on
// screen.
SessionState showing(std::optional<std::string_view> shown) {
  SessionState state = new_session_state();
  state.conversations.panel_open = true;
  if (shown) state.conversations.shown = name_of(*shown);
  return state;
}

// In Whispered the first name is the conversation partner, the second the one who wrote the line,
// the third the text. The partner decides where the message is filed; whether the writer matches
// the partner decides if it counts as the player's own.
TEST(Whispers, OnScreenOrLoggedAndMarkedUnread) {
  // The conversation with Bob on screen: no line, unread unchanged, scroll back to the newest.
  SessionState state = showing("Bob");
  // Any value other than 0 would do: it makes the jump back to the newest message visible in the
  // check below.
  state.conversations.scroll = 42.0f;
  apply_friends(state, protocol::Whispered{"Bob", "Bob", "hello"});
  EXPECT_TRUE(state.log.lines.empty());
  ASSERT_EQ(state.conversations.open.size(), 1u);
  EXPECT_FALSE(state.conversations.open[0].unread);
  EXPECT_EQ(state.conversations.scroll, 0.0f);
  // The second value of Said is true for the player's own words and false for the partner's.
  EXPECT_EQ(state.conversations.open[0].messages.back(),
            ConversationMessage(conversation_message::Said{"hello", false}));

  // Another conversation open: a kind-11 line and the unread flag set.
  SessionState other = showing("Ann");
  // The same starting value as before, but here it must survive: a message for a hidden
  // conversation may not move the one being read.
  other.conversations.scroll = 42.0f;
  // The writer is spelled "bob" while the partner is "Bob". The match ignores case, so the line is
  // still the partner's and gets logged; an exact comparison would file it as the player's own.
  apply_friends(other, protocol::Whispered{"Bob", "bob", "hello"});
  ASSERT_EQ(other.log.lines.size(), 1u);
  // The log text and sender keep the spelling that was sent, "bob", while the last field holds the
  // partner's checked name, "Bob", which is also the name the conversation is filed under.
  EXPECT_EQ(other.log.lines[0],
            (LogLine{"bob: hello", "bob", LogLineKind::Whisper, protocol::ChatScope::Local, name_of("Bob")}));
  ASSERT_EQ(other.conversations.open.size(), 1u);
  EXPECT_EQ(other.conversations.open[0].player, name_of("Bob"));
  EXPECT_TRUE(other.conversations.open[0].unread);
  EXPECT_EQ(other.conversations.scroll, 42.0f);

  // A folded panel hides the conversation too.
  SessionState folded = showing("Bob");
  // The panel is still open and Bob is still the chosen conversation, so folding alone must be
  // enough to make the whisper count as unseen and be logged.
  folded.conversations.panel_folded = true;
  apply_friends(folded, protocol::Whispered{"Bob", "Bob", "hello"});
  EXPECT_EQ(folded.log.lines.size(), 1u);

  // The player's own line is filed as his and never logged.
  SessionState own = showing(std::nullopt);
  // "Me" does not match the partner "Bob", and that is what marks the line as the player's own.
  apply_friends(own, protocol::Whispered{"Bob", "Me", "hi"});
  EXPECT_TRUE(own.log.lines.empty());
  EXPECT_EQ(own.conversations.open[0].messages.back(), ConversationMessage(conversation_message::Said{"hi", true}));
  // The unread flag follows what is on screen and not who wrote: no conversation is shown, so even
  // the player's own line sets it.
  EXPECT_TRUE(own.conversations.open[0].unread);

  // A partner whose name breaks the rule changes nothing.
  SessionState bad = showing(std::nullopt);
  apply_friends(bad, protocol::Whispered{"Bo b", "Bo b", "hi"});
  EXPECT_TRUE(bad.log.lines.empty());
  EXPECT_TRUE(bad.conversations.open.empty());
}

// The loop adds "0" to "50", 51 messages in all. The oldest leaves from the front, so "1" comes
// first, "50" last, and the size stays at the limit.
TEST(Whispers, TheFiftyFirstMessageDropsTheFirst) {
  Conversations conversations;
  const PlayerName bob = name_of("Bob");
  for (int i = 0; i < 51; ++i)
    add_conversation_message(conversations, bob, conversation_message::Said{fmt::format("{}", i), false});
  const auto& messages = conversations.open.at(0).messages;
  ASSERT_EQ(messages.size(), CONVERSATION_MESSAGE_LIMIT);
  EXPECT_EQ(messages.front(), ConversationMessage(conversation_message::Said{"1", false}));
  EXPECT_EQ(messages.back(), ConversationMessage(conversation_message::Said{"50", false}));
}

// A failed whisper is filed in the conversation as a Notice, not as something said. It also goes
// to the log when that conversation is not on screen, following the same rule as an incoming
// whisper.
TEST(Whispers, UndeliveredMessagesBecomeNotices) {
  SessionState off = showing("Ann");
  apply_friends(off, protocol::WhisperFailed{"Bob", protocol::WhisperFailure::Offline});
  EXPECT_EQ(log_lines(off.log), std::vector<LogLine>{line("Bob is offline.", LogLineKind::Refusal)});
  EXPECT_EQ(off.conversations.open.at(0).messages.back(), ConversationMessage(conversation_message::Notice{"Bob is offline."}));

  // With Bob's conversation on screen the notice appears there alone, so the log must stay empty.
  SessionState shown = showing("Bob");
  apply_friends(shown, protocol::WhisperFailed{"Bob", protocol::WhisperFailure::NotAFriend});
  EXPECT_TRUE(shown.log.lines.empty());
  EXPECT_EQ(shown.conversations.open.at(0).messages.back(),
            ConversationMessage(conversation_message::Notice{"Bob hasn't added you as a friend."}));

  // An unusable partner name has no conversation to file under, and the failure is then dropped
  // completely, with no log line either.
  SessionState bad = showing(std::nullopt);
  apply_friends(bad, protocol::WhisperFailed{"Bo b", protocol::WhisperFailure::Offline});
  EXPECT_TRUE(bad.log.lines.empty());
  EXPECT_TRUE(bad.conversations.open.empty());
}

// The steps build on one state and their order matters: the flag starts unknown, becomes true, is
// repeated, is lost and is given back. Just the last two log a line, since a line needs an earlier
// known answer that differs from the new one.
TEST(Moderation, TheFlagItsLinesAndWhatLosingItEmpties) {
  SessionState state = new_session_state();
  apply_moderation(state, protocol::ModeratorStatus{true});  // the first answer is silent
  EXPECT_TRUE(state.log.lines.empty());
  EXPECT_EQ(state.moderation.moderator, true);
  // The board and the dialog below are filled first so that losing the flag has something to
  // empty. Of a mute entry the name alone is kept in the muted list.
  apply_moderation(state, protocol::ModerationBoard{{"Ann"}, {protocol::MuteEntry{"Bob", 24, "spam"}}});
  EXPECT_EQ(state.moderation.moderators, std::vector<std::string>{"Ann"});
  EXPECT_EQ(state.moderation.muted, std::vector<std::string>{"Bob"});
  state.moderation.mute_dialog_open = true;
  apply_moderation(state, protocol::ModeratorStatus{true});  // a repeat is silent too
  EXPECT_TRUE(state.log.lines.empty());
  // Losing the flag clears both lists and closes the mute dialog, so nothing a moderator could see
  // or use stays behind.
  apply_moderation(state, protocol::ModeratorStatus{false});
  EXPECT_EQ(log_lines(state.log),
            std::vector<LogLine>{line("You are no longer a Player Moderator.", LogLineKind::QuestNews)});
  EXPECT_TRUE(state.moderation.moderators.empty());
  EXPECT_TRUE(state.moderation.muted.empty());
  EXPECT_FALSE(state.moderation.mute_dialog_open);
  apply_moderation(state, protocol::ModeratorStatus{true});
  EXPECT_EQ(state.log.lines.back(),
            line("You are now a Player Moderator: right-click a player to mute them.", LogLineKind::QuestNews));

  // The result depends on the old flag and the new one, so the three calls must stay in this
  // order: unknown to false gives 2, false to true gives 0, and true to true gives 1.
  Moderation fresh;
  EXPECT_EQ(set_moderator(fresh, false), 2);
  EXPECT_EQ(set_moderator(fresh, true), 0);
  EXPECT_EQ(set_moderator(fresh, true), 1);
}

TEST(Moderation, EveryNoticeWithItsLine) {
  using protocol::MuteRefusal;
  using enum LogLineKind;
  // One piece of moderation news and the single log line it must produce.
  struct Case {
    protocol::ModerationNews news;
    LogLine line;
  };
  // Mute lengths are in hours and shown in a larger unit where they fit: 336 hours are 14 days, so
  // "2 weeks", 720 hours are 30 days, so "1 month", and 5 stays "5 hours". A missing length means
  // for life. The reminder carries an end time in seconds since 1970 instead, so 86'400, one day,
  // reads as 2 January 1970.
  const std::vector<Case> cases = {
      {protocol::YouAreMuted{std::nullopt, 336, "spam"}, line("You have been muted for 2 weeks: spam", Refusal)},
      {protocol::YouAreMuted{std::nullopt, std::nullopt, "spam"}, line("You have been muted for life: spam", Refusal)},
      {protocol::MuteReminder{86'400, "spam"}, line("You are muted until 2 January 1970, 00:00 UTC: spam", Refusal)},
      {protocol::MuteReminder{std::nullopt, "spam"}, line("You are muted for life: spam", Refusal)},
      {protocol::Unmuted{}, line("You can talk again.", Information)},
      {protocol::MuteDone{protocol::Released{"Bob"}}, line("Bob can talk again.", Information)},
      {protocol::MuteDone{protocol::Muted{"Bob", 720}}, line("Bob is muted for 1 month.", Information)},
      {protocol::MuteDone{protocol::Muted{"Bob", 5}}, line("Bob is muted for 5 hours.", Information)},
      {protocol::MuteRefused{MuteRefusal::NotAModerator}, line("You are not a Player Moderator.", Refusal)},
      {protocol::MuteRefused{MuteRefusal::TargetIsModerator}, line("You can't mute a Player Moderator.", Refusal)},
      {protocol::MuteRefused{MuteRefusal::NotMuted}, line("That player is not muted.", Refusal)},
      {protocol::MuteRefused{MuteRefusal::NoSuchPlayer}, line("No player is called that.", Refusal)},
      {protocol::MuteRefused{MuteRefusal::YouAreMuted}, line("You can't mute anyone while you are muted.", Refusal)},
      {protocol::MuteRefused{MuteRefusal::BadReason}, line("The reason must be 1 to 100 plain characters.", Refusal)},
  };
  for (const Case& c : cases) {
    SessionState state = new_session_state();
    apply_moderation(state, c.news);
    EXPECT_EQ(log_lines(state.log), std::vector<LogLine>{c.line});
    EXPECT_FALSE(state.moderation.moderator);  // these change nothing but the log
  }
}

// Words of up to ten bytes a line, enough to see the lines move with their suggestions.
std::vector<std::string> wrap_words(std::string_view text, float size, float width) {
  // These two checks pin the font size and line width that the Town Book code hands to its
  // wrapper. A layout change there fails here first.
  EXPECT_EQ(size, 13.0f);
  EXPECT_EQ(width, 530.0f);
  std::vector<std::string> lines;
  // The cut falls after every tenth byte and ignores word borders: "changed at the top" has 18
  // bytes and becomes "changed at" and " the top", with the space kept. An empty text gives no
  // lines.
  for (std::size_t at = 0; at < text.size(); at += 10) lines.emplace_back(text.substr(at, 10));
  return lines;
}

// A suggestion by Ann with 3 and 4 votes and no vote from the player. Tests that need a vote set
// it on the returned page.
protocol::SuggestionPage suggestion_page(std::uint32_t id, std::string text) {
  return protocol::SuggestionPage{id, std::move(text), "Ann", false, {3, 4}, std::nullopt};
}
// Builds one of the player's own suggestions. State 0 is still waiting; state 2 has been read and
// is the one that carries vote counts.
protocol::SuggestionLine own_line(std::uint32_t id, std::uint8_t state) {
  protocol::SuggestionLine line{id, fmt::format("own {}", id), false, {state, std::nullopt}};
  // The two vote counts travel in the two numbers of a PlayerId, so {5, 6} here arrives as the
  // votes {5, 6} of the stored suggestion.
  if (state == 2) line.status.player = PlayerId{5, 6};
  return line;
}

// The ids in stored order, which lets a test check position and membership in one comparison.
std::vector<std::uint32_t> ids(const TownBook& book) {
  std::vector<std::uint32_t> out;
  for (const Suggestion& s : book.suggestions) out.push_back(s.id);
  return out;
}
std::vector<std::uint32_t> own_ids(const TownBook& book) {
  std::vector<std::uint32_t> out;
  for (const OwnSuggestion& s : book.own) out.push_back(s.id);
  return out;
}

// The book exists in the session just while it is open. Refusals and the news of waiting
// suggestions reach the log, but pages that arrive with no book open are ignored.
TEST(TownBook, NoticesAndTheBookOnlyWhileOpen) {
  using protocol::BookRefusal;
  const std::vector<std::pair<BookRefusal, std::string>> refusals = {
      {BookRefusal::TooManyWaiting, "You already have 15 suggestions waiting."},
      {BookRefusal::AlreadyRead, "The Town Book's keeper has read it already: it can no longer change."},
      {BookRefusal::NoLongerThere, "That suggestion is no longer in the Town Book."},
      {BookRefusal::Muted, "You can't write in the Town Book while you are muted."},
      {BookRefusal::OwnSuggestion, "You can't vote on your own suggestion."},
  };
  for (const auto& [reason, text] : refusals) {
    SessionState state = new_session_state();
    state.town_book.book = TownBook{};
    // A request is marked as under way so that the check below can see the refusal end it. If it
    // stayed pending, the book would go on waiting for an answer it already had.
    state.town_book.book->pending = BookRequestState::New;
    apply_town_book_news(state, protocol::BookRefused{reason}, wrap_words);
    EXPECT_EQ(log_lines(state.log), std::vector<LogLine>{line(text, LogLineKind::Refusal)});
    EXPECT_EQ(state.town_book.book->pending, BookRequestState::Idle);
  }
  SessionState closed = new_session_state();
  apply_town_book_news(closed, protocol::NewSuggestions{}, wrap_words);
  // Pages can still arrive after the player closed the book. They must neither log anything nor
  // bring the book back.
  apply_town_book_news(closed, protocol::BookPages{{suggestion_page(1, "x")}, false}, wrap_words);
  EXPECT_EQ(log_lines(closed.log),
            std::vector<LogLine>{
                line("New suggestions await your vote in the Town Book, at the bank.", LogLineKind::TownBookNews)});
  EXPECT_FALSE(closed.town_book.book);
}

// suggestions and suggestion_lines are two vectors matched by index. Each insert, move or removal
// has to touch both at the same place, or a suggestion would be drawn with another one's text.
TEST(TownBook, SuggestionsKeepTheirLinesInStep) {
  TownBook book;
  TextEntry draft;
  apply_town_book(book, draft,
                  protocol::BookPages{{suggestion_page(1, "a"), suggestion_page(2, "b"), suggestion_page(1, "again"),
                                       suggestion_page(3, "c"), suggestion_page(4, "a longer suggestion text")},
                                      false},
                  wrap_words);
  // Id 1 was sent twice, and the repeat is skipped. The next check shows that the first text, "a",
  // is kept and not "again".
  EXPECT_EQ(ids(book), (std::vector<std::uint32_t>{1, 2, 3, 4}));
  EXPECT_EQ(book.suggestions[0], (Suggestion{"a", "Ann", {3, 4}, 1, OwnVote::None, false}));
  // A changed suggestion moves to the top with its lines.
  apply_town_book(book, draft, protocol::PageChanged{suggestion_page(4, "changed at the top")}, wrap_words);
  EXPECT_EQ(ids(book), (std::vector<std::uint32_t>{4, 1, 2, 3}));
  EXPECT_EQ(book.suggestion_lines[0], (std::vector<std::string>{"changed at", " the top"}));
  EXPECT_EQ(book.suggestion_lines[1], std::vector<std::string>{"a"});
  apply_town_book(book, draft, protocol::PageRemoved{2}, wrap_words);
  // An id that is not in the book is ignored. Removing 2 from 4, 1, 2, 3 leaves 4, 1, 3, and the
  // unknown 99 changes nothing more.
  apply_town_book(book, draft, protocol::PageRemoved{99}, wrap_words);
  EXPECT_EQ(ids(book), (std::vector<std::uint32_t>{4, 1, 3}));
  EXPECT_EQ(book.suggestion_lines, (std::vector<std::vector<std::string>>{{"changed at", " the top"}, {"a"}, {"c"}}));
}

// The vote is sent as a number where 0 means for and 1 means against, while a missing value means
// no vote. Testing the number for truth would mistake a vote for with no vote at all.
TEST(TownBook, ASuggestionKeepsThePlayersVoteAsSent) {
  const std::pair<std::optional<std::uint8_t>, OwnVote> cases[] = {
      {std::nullopt, OwnVote::None}, {0, OwnVote::For}, {1, OwnVote::Against}};
  for (const auto& [sent, kept] : cases) {
    TownBook book;
    TextEntry draft;
    protocol::SuggestionPage page = suggestion_page(1, "a");
    page.vote = sent;
    apply_town_book(book, draft, protocol::BookPages{{page}, false}, wrap_words);
    ASSERT_EQ(book.suggestions.size(), 1u);
    EXPECT_EQ(book.suggestions[0].own_vote, kept);
  }
}

// Vote counts are stored with the public suggestions and again with the player's own, matched by
// id. Own suggestions that nobody has read yet must not show counts.
TEST(TownBook, VoteCountsReachOwnSuggestionsOnlyOnceRead) {
  TownBook book;
  TextEntry draft;
  apply_town_book(book, draft, protocol::BookPages{{suggestion_page(1, "a"), suggestion_page(2, "b")}, false}, wrap_words);
  // Id 1 appears twice, first as waiting and then as read. The first one wins, so suggestion 1
  // stays waiting and the count update below must pass it by.
  apply_town_book(book, draft, protocol::BookLines{{own_line(1, 0), own_line(2, 2), own_line(1, 2)}, false}, wrap_words);
  EXPECT_EQ(own_ids(book), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(book.own[1].votes, (std::array<std::uint32_t, 2>{5, 6}));
  // Id 2 is in both lists and changes from {5, 6} to {9, 10} in the own list. Id 1 changes just
  // among the public suggestions, and 99 matches nothing and is ignored.
  apply_town_book(book, draft, protocol::NumberedPlayers{{{1, {7, 8}}, {2, {9, 10}}, {99, {1, 1}}}}, wrap_words);
  EXPECT_EQ(book.suggestions[0].votes, (std::array<std::uint32_t, 2>{7, 8}));
  EXPECT_EQ(book.suggestions[1].votes, (std::array<std::uint32_t, 2>{9, 10}));
  EXPECT_EQ(book.own[0].votes, (std::array<std::uint32_t, 2>{0, 0}));  // still waiting
  EXPECT_EQ(book.own[1].votes, (std::array<std::uint32_t, 2>{9, 10}));
}

// Whether the typed draft is emptied depends on what the server confirms. It goes once its words
// are in the book and stays in the other cases, so that the player's text is not lost.
TEST(TownBook, AnswersToTheDraft) {
  // Gives each block below its own book with one suggestion, id 5, that is both being changed and
  // marked. What an answer clears or leaves can then be seen field by field.
  const auto with_draft = [](BookRequestState pending, std::uint32_t pending_id) {
    TownBook book;
    book.own = {OwnSuggestion{"old", 0, {}, 5, 0}};
    book.pending = pending;
    book.pending_id = pending_id;
    book.changing = 5;
    book.marked = 5;
    return book;
  };
  {
    // A change confirmed while still waiting empties the draft and ends the change.
    TownBook book = with_draft(BookRequestState::Change, 5);
    TextEntry draft{"words", false, 5, 1000};
    apply_town_book(book, draft, protocol::LineChanged{own_line(5, 0)}, wrap_words);
    EXPECT_EQ(book.pending, BookRequestState::Idle);
    EXPECT_EQ(draft.text, "");
    // The caret has to go back together with the text, or it would point past the end of an empty
    // draft.
    EXPECT_EQ(draft.caret, 0u);
    EXPECT_FALSE(book.changing);
    // The server's version replaces the stored text: "old" becomes "own 5".
    EXPECT_EQ(book.own.at(0).text, "own 5");
  }
  {
    // Read meanwhile: the draft stays, the change ends; an unknown one goes first.
    TownBook book = with_draft(BookRequestState::Change, 5);
    TextEntry draft{"words", false, 5, 1000};
    // State 2 says the suggestion was read before the change arrived, so the request is over
    // although the new words were not taken.
    apply_town_book(book, draft, protocol::LineChanged{own_line(5, 2)}, wrap_words);
    // Id 6 is not in the list yet, so this change is treated as a new entry and put in front of 5.
    apply_town_book(book, draft, protocol::LineChanged{own_line(6, 0)}, wrap_words);
    EXPECT_EQ(book.pending, BookRequestState::Idle);
    EXPECT_EQ(draft.text, "words");
    EXPECT_FALSE(book.changing);
    EXPECT_EQ(own_ids(book), (std::vector<std::uint32_t>{6, 5}));
  }
  {
    // Removing the suggestion that is being changed must also drop the two references to its id,
    // changing and marked, because they would name an entry that no longer exists. The draft is
    // left to the player.
    TownBook book = with_draft(BookRequestState::Change, 5);
    TextEntry draft{"words", false, 5, 1000};
    apply_town_book(book, draft, protocol::LineRemoved{5}, wrap_words);
    EXPECT_TRUE(book.own.empty());
    EXPECT_EQ(book.pending, BookRequestState::Idle);
    EXPECT_FALSE(book.changing);
    EXPECT_FALSE(book.marked);
    EXPECT_EQ(draft.text, "words");
  }
  {
    // A new suggestion confirmed while a change is pending: pending and draft stay.
    TownBook book = with_draft(BookRequestState::Change, 5);
    TextEntry draft{"words", false, 5, 1000};
    apply_town_book(book, draft, protocol::LineAdded{own_line(7, 0)}, wrap_words);
    EXPECT_EQ(book.pending, BookRequestState::Change);
    EXPECT_EQ(draft.text, "words");
    EXPECT_EQ(own_ids(book), (std::vector<std::uint32_t>{7, 5}));
    // The flag records that a suggestion was added even though the pending request was a different
    // one.
    EXPECT_TRUE(book.added);
  }
  {
    // Here the pending request is the new suggestion itself, so its confirmation ends the request
    // and empties the draft. The id 5 is already listed, and the entry is replaced instead of
    // doubled.
    TownBook book = with_draft(BookRequestState::New, 0);
    TextEntry draft{"words", false, 5, 1000};
    apply_town_book(book, draft, protocol::LineAdded{own_line(5, 0)}, wrap_words);
    EXPECT_EQ(book.pending, BookRequestState::Idle);
    EXPECT_EQ(draft.text, "");
    EXPECT_EQ(own_ids(book), std::vector<std::uint32_t>{5});
  }
}

}  // namespace
}  // namespace dm::client
