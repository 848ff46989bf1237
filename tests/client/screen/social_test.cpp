/*
 * Checks how player names are ordered, how friends are grouped and laid out, which messages the
 * log shows, and how noticed things get their names. Friends pass through three steps: sorting by
 * name, grouping by state, then placing rows. The log is tested through two routes, plain texts
 * wrapped anew and a ChatLog that may keep its wrapping, and both must give the same rows.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "client/art/text.hpp"
#include "client/session/social/friends.hpp"
#include "client/screen/log/log_view.hpp"
#include "client/session/social/name.hpp"
#include "client/session/social/noticed.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

// Any bytes held as a name, the rule unchecked: the lists draw what the
// session holds.
PlayerName social_name(std::string_view text) {
  PlayerName held;
  // Text longer than the name's buffer is cut to fit, so the copy can't run past its end.
  held.length = static_cast<std::uint8_t>(std::min(text.size(), held.bytes.size()));
  std::copy_n(text.begin(), held.length, held.bytes.begin());
  return held;
}

// Names that differ only in case are equal, so neither comes before the other: both orders of Bob
// and bob give false. Sorting needs this, because an order that put each before the other would be
// invalid.
TEST(PlayerNames, CaseBlindOrderShorterFirst) {
  struct Case {
    std::string a, b;
    bool before;
  };
  const std::vector<Case> cases = {
      {"anna", "Bob", true},
      {"Bob", "anna", false},
      {"bob", "bobby", true},
      {"bobby", "Bob", false},
      {"Bob", "bob", false},
      {"bob", "Bob", false},
      {"a_1", "a_2", true},
      {"_", "Z", true},  // bytes compare once lower-cased: _ before z, though after Z
  };
  for (const Case& c : cases) EXPECT_EQ(cmp_player_names(social_name(c.a), social_name(c.b)), c.before) << c.a << " " << c.b;
  // A name with an invalid byte has no text at all. It sorts as if empty, and so before "a".
  PlayerName bad = social_name("ab\xff");
  EXPECT_EQ(player_name_text(bad), "");
  EXPECT_TRUE(cmp_player_names(bad, social_name("a")));
  EXPECT_EQ(fmt::format("[{}]", social_name("Bob")), "[Bob]");
}

TEST(PlayerNames, SortIsStableForShortAndLongLists) {
  // Run with 4 names and with 34, so that a sort that treats short and long lists differently must
  // be stable in both cases.
  for (std::size_t extra : {0u, 30u}) {
    SCOPED_TRACE(extra);
    std::vector<Friend> list{{FriendState::Online, social_name("bob")}, {FriendState::Offline, social_name("Anna")},
                             {FriendState::Pending, social_name("BOB")}, {FriendState::Online, social_name("ann")}};
    // Added from z99 down to z70, the reverse of sorted order, so the long list needs real
    // sorting.
    for (std::size_t i = 0; i < extra; ++i) list.push_back({FriendState::Online, social_name(fmt::format("z{:02}", 99 - i))});
    sort_player_names(list);
    EXPECT_EQ(player_name_text(list[0].name), "ann");
    EXPECT_EQ(player_name_text(list[1].name), "Anna");
    // bob and BOB compare as equal, so they must keep the order they were added in. Their states
    // tell them apart.
    EXPECT_EQ(list[2], (Friend{FriendState::Online, social_name("bob")}));
    EXPECT_EQ(list[3], (Friend{FriendState::Pending, social_name("BOB")}));
    // The z names begin at index 4, so each is compared with the one before it. With no extra
    // names the loop doesn't run.
    for (std::size_t i = 5; i < list.size(); ++i) EXPECT_FALSE(cmp_player_names(list[i].name, list[i - 1].name));
  }
}

TEST(FriendRows, GroupsInStateOrderWithoutEmptyHeaders) {
  const std::vector<Friend> friends{{FriendState::Pending, social_name("zed")}, {FriendState::Pending, social_name("amy")}};
  const auto groups = friend_groups(friends);
  // Groups exist for empty states too, so a state's index stays fixed. It is the row layout that
  // leaves out their headers.
  EXPECT_EQ(groups[0].state, FriendState::Online);
  EXPECT_TRUE(groups[0].friends.empty());
  ASSERT_EQ(groups[2].friends.size(), 2u);
  EXPECT_EQ(player_name_text(groups[2].friends[0].name), "amy");
  // The last argument is the scroll, which moves everything up: the first row starts at 50 - 5 =
  // 45. A header is 26 high and inset by 12 on each side, so 200 - 24 = 176 wide. Friends are 30
  // high, inset by 4, and 32 apart, from 71 to 103.
  const std::vector<FriendRow> rows = layout_friend_rows(10, 200, 50, groups, 5);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(std::get<FriendState>(rows[0].entry), FriendState::Pending);
  EXPECT_EQ(rows[0].box, (shapes::Rect{22, 45, 176, 26}));
  EXPECT_EQ(rows[1].box, (shapes::Rect{14, 71, 192, 30}));
  EXPECT_EQ(rows[2].box, (shapes::Rect{14, 103, 192, 30}));
}

class LogView : public ::testing::Test {
 protected:
  // Three lines of 18 between the head and the lower limit.
  const LogBox box{0, 224, 4 + 26 + 18 * 3 + 10};
};

// The views point into the caller's strings, which must live as long as they are used. Where a
// test passes a temporary list, the views are used up within the same statement.
std::vector<std::string_view> views(const std::vector<std::string>& texts) {
  return {texts.begin(), texts.end()};
}

TEST_F(LogView, NewestAtTheBottomScrolledByMessages) {
  EXPECT_EQ(visible_log_lines(box), 3u);
  // The lower limit lies above the box's top here. The negative height must give 0 lines, not a
  // huge unsigned number.
  EXPECT_EQ(visible_log_lines({100, 224, 0}), 0u);
  const std::vector<std::string> texts{"one", "two", "three", "four", "five"};
  const auto messages = views(texts);
  // This is how far the log can scroll, not how many lines it has: 5 messages less the 3 that fit
  // leave 2.
  EXPECT_EQ(log_line_count(box, messages), 2u);
  const auto shown = [&](std::uint64_t scroll) {
    std::vector<std::size_t> out;
    for (const LogViewEntry& e : log_view_lines(box, messages, scroll)) out.push_back(e.message);
    return out;
  };
  // Each step of the scroll leaves out one more message at the bottom and brings in an older one
  // at the top. Values past the limit act as the limit, so 99 shows the same as 2.
  EXPECT_EQ(shown(0), (std::vector<std::size_t>{2, 3, 4}));
  EXPECT_EQ(shown(1), (std::vector<std::size_t>{1, 2, 3}));
  EXPECT_EQ(shown(2), (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(shown(99), shown(2));
  EXPECT_EQ(log_line_count(box, views({"a", "b"})), 0u);
}

TEST_F(LogView, LongAndEmptyMessages) {
  // An empty message still takes up one row instead of vanishing.
  EXPECT_EQ(wrap_log_message("", 100), (std::vector<std::string>{""}));
  const std::vector<std::string> texts{"old", "", "a b c d e f"};
  // Just wide enough for one letter, so "a b c d e f" wraps to six rows. Only the last three fit,
  // which cuts the message's own start and leaves no room for the older ones.
  const LogBox narrow{0, 24 + text_width("a", 14, false) + 1, box.lower_limit};
  const auto entries = log_view_lines(narrow, views(texts), 0);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].lines, (std::vector<std::string>{"d", "e", "f"}));
  const auto both = log_view_lines(box, views({"old", ""}), 0);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[1].lines, (std::vector<std::string>{""}));
}

// What a view shows: each message's index with its rows.
std::vector<std::pair<std::size_t, std::vector<std::string>>> shown_rows(const std::vector<LogViewEntry>& entries) {
  std::vector<std::pair<std::size_t, std::vector<std::string>>> out;
  for (const LogViewEntry& e : entries) out.emplace_back(e.message, e.lines);
  return out;
}

TEST_F(LogView, KeptWrappingShowsWhatAFreshWrappingShows) {
  // A stale wrapping would show a line at a width it no longer has, or the
  // rows of a line that has left the log or moved in it.
  const LogBox wide{0, 224, 4 + 26 + 18 * 6 + 10};  // six rows
  // Only the width differs from the wide box, so any change in the rows comes from wrapping.
  const LogBox narrow{wide.top, 130, wide.lower_limit};
  ChatLog log;
  // The eighth line pushed is the second above the limit, so both lines from Ann have gone by the
  // time the full log is checked.
  log.limit = 6;
  const auto push = [&](std::string text) {
    push_log_line(log, LogLine{std::move(text), std::nullopt, LogLineKind::Chat});
  };
  // Wraps the log's present texts from nothing and compares the rows and the scroll limit with
  // what the log itself gives. The log is passed as it stands, so wrapping kept from earlier steps
  // is put to the test.
  const auto expect_fresh = [&](const LogBox& at, const char* step) {
    SCOPED_TRACE(step);
    std::vector<std::string> texts;
    for (const LogLine& line : log.lines) texts.push_back(line.text);
    const auto fresh = shown_rows(log_view_lines(at, views(texts), log.scroll));
    // Two empty views would be equal, so an empty one counts as a failure.
    EXPECT_FALSE(fresh.empty());
    EXPECT_EQ(shown_rows(log_view_lines(at, log)), fresh);
    EXPECT_EQ(log_line_count(at, log), log_line_count(at, views(texts)));
  };
  // Lines of one length in other words (among them a word longer than a
  // narrow row), and an empty one.
  push("Ann: one two three four five sixes.");
  push("Ann: ten sea elf gym hot ice jar ke");
  push("");
  push("Bo: unbreakablewordlongerthananyrow");
  expect_fresh(wide, "the first view");
  // Changing the width and back again would expose rows kept from the other width.
  expect_fresh(narrow, "a narrower log");
  expect_fresh(wide, "the first width again");
  push("Cy: aaa bbb ccc ddd eee fff ggg hhh");
  expect_fresh(wide, "a new line");
  push("Cy: iii jjj kkk lll mmm nnn ooo ppp");
  push("Di: hello there, how are you today?");
  push("Di: qqq rrr sss ttt uuu vvv www xxx");
  expect_fresh(wide, "the full log dropping its oldest lines");
  expect_fresh(narrow, "the full log, narrower");
  // The last value is beyond the limit, so both routes must also cap the scroll in the same way.
  for (const std::uint64_t scroll : {1u, 2u, 3u, 99u}) {
    log.scroll = scroll;
    expect_fresh(narrow, "scrolled back");
    expect_fresh(wide, "scrolled back, wider");
  }
  log.scroll = 2;
  push("Ed: yyy zzz one two three four five");
  expect_fresh(wide, "a new line while scrolled back");
}

TEST(NoticedNames, ByKindSkippingWhatIsNotThere) {
  // No list of noticed things gives no result at all, as opposed to an empty list of names.
  EXPECT_FALSE(noticed_names(std::nullopt, std::nullopt));
  game::MonsterDef rat;
  rat.name = "Rat";
  const std::vector<game::MonsterDef> server{rat};
  // Each entry is a kind, an index within that kind and a count. Four of the eight have no match
  // and are skipped: person 26, item 60000, server definition 1 when there is only one definition,
  // and the kind made from the number 4. The others keep their order and their counts.
  const std::vector<NoticedThing> noticed{
      {NoticedKind::People, 1, 3},
      {NoticedKind::Stations, 7, 1},
      {NoticedKind::People, 26, 1},
      {NoticedKind::Items, 0, 5},
      {NoticedKind::Items, 60000, 1},
      {NoticedKind::ServerDefinitions, 0, 9},
      {NoticedKind::ServerDefinitions, 1, 1},
      {static_cast<NoticedKind>(4), 0, 1},
  };
  const auto names = noticed_names(noticed, server);
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 4u);
  EXPECT_EQ((*names)[0], (std::pair<std::string_view, std::uint32_t>{"Banker", 3}));
  EXPECT_EQ((*names)[1].first, "Drafting table");
  EXPECT_EQ((*names)[2].first, game::item_by_index(0)->name);
  EXPECT_EQ((*names)[3], (std::pair<std::string_view, std::uint32_t>{"Rat", 9}));
  // Without server definitions Rat can't be named either, so 4 - 1 = 3 names remain.
  EXPECT_EQ(noticed_names(noticed, std::nullopt)->size(), 3u);
}

}  // namespace
}  // namespace dm::client
