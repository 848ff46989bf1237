/*
 * Applies screen commands to a session state held in memory and checks both results: the message
 * returned for the server, if there is one, and the fields changed on the way. Most tests reuse
 * one state through a run of commands, so the order of steps matters and later checks build on
 * earlier ones. Friend requests do not come back as a return value; they collect in the
 * conversations' request list, where the tests read them. Fields are often filled with a marker
 * value first, so that a reset, or the lack of one, can be seen.
 */
#include "client/screen/frame/screen_command.hpp"
#include "client/screen/frame/frame_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm::client {
namespace {

using Kind = ScreenCommandKind;
namespace act = protocol::client_action;


// Builds a command that carries a player name. The result of player_name is dereferenced
// unchecked, so callers must pass a name that it accepts.
ScreenCommand named(Kind kind, std::string_view name) {
  ScreenCommand c{kind};
  c.name = *player_name(name);
  return c;
}

// Every command but the run toggle and the stop gives no request.
void quiet(SessionState& state, const ScreenCommand& command) {
  // The kind is printed because a failure is reported at this line, whichever call led to it.
  EXPECT_FALSE(apply_screen_command(state, command).has_value()) << static_cast<int>(command.kind);
}

// Unwraps the action inside a message. No message and a message of another type both give an empty
// result, so a comparison with an expected action fails in either case.
std::optional<protocol::ClientAction> act_of(const std::optional<protocol::ClientMessage>& m) {
  if (!m) return std::nullopt;
  const auto* a = std::get_if<protocol::client_message::Act>(&*m);
  if (!a) return std::nullopt;
  return a->action;
}

// The request asks for the opposite of the header's running flag: false gives SetRunning{true},
// and true gives SetRunning{false}. In the last step the world is still there, so the refusal
// comes from the phase alone.
TEST(ScreenCommand, RunToggleNeedsPlayingAndTheWorld) {
  SessionState state = testing_frame::playing();
  EXPECT_EQ(act_of(apply_screen_command(state, {Kind::ToggleRunning})), protocol::ClientAction(act::SetRunning{true}));
  state.world->header.running = true;
  EXPECT_EQ(act_of(apply_screen_command(state, {Kind::ToggleRunning})), protocol::ClientAction(act::SetRunning{false}));
  state.phase = session_phase::Connecting{};
  EXPECT_FALSE(apply_screen_command(state, {Kind::ToggleRunning}).has_value());
}

TEST(ScreenCommand, StopClosesTradesAndStopsWalksWorkAndFights) {
  // Only the trade window: it is closed (by the window clicks), nothing is
  // sent and nothing logged.
  SessionState trading = testing_frame::playing();
  trading.trade_window.emplace();
  EXPECT_FALSE(apply_screen_command(trading, {Kind::StopActing}).has_value());
  EXPECT_TRUE(trading.log.lines.empty());
  EXPECT_EQ(trading.fights.stop_count, 0u);

  using Setup = void (*)(SessionState&);
  // Each case makes the player busy in one way. The lambdas capture nothing, which lets them
  // convert to the plain function pointer type.
  const std::vector<std::pair<const char*, Setup>> busy = {
      {"walking", [](SessionState& s) { s.world->header.pending_steps.push_back(Tile{}); }},
      {"gathering", [](SessionState& s) { s.world->header.activity.kind = 1; }},
      {"other work", [](SessionState& s) { s.world->header.activity.kind = 2; }},
      {"fighting a listed monster",
       [](SessionState& s) {
         s.fights.fighting = 1;
         s.fights.fought_monster = 9;
         // A fight counts when the fought monster is in the header's list, so the same id 9 has to
         // stand in both places.
         s.world->header.monsters.push_back(HeaderMonster{.id = 9});
       }},
  };
  for (const auto& [name, setup] : busy) {
    SessionState state = testing_frame::playing();
    setup(state);
    state.fights.fighting = 1;  // cleared by the stop whatever stopped
    // An order still waiting for its arrival is dropped with the rest, or it could go on after the
    // stop.
    state.pending_order_arrival.state = PendingOrderArrival::State::Waiting;
    EXPECT_EQ(act_of(apply_screen_command(state, {Kind::StopActing})), protocol::ClientAction(act::Stop{})) << name;
    EXPECT_EQ(state.fights.fighting, 0u) << name;
    EXPECT_EQ(state.fights.stop_count, 1u) << name;
    EXPECT_EQ(state.pending_order_arrival.state, PendingOrderArrival::State::None) << name;
    ASSERT_EQ(state.log.lines.size(), 1u) << name;
    EXPECT_EQ(state.log.lines.back().text, "You stop.") << name;
    EXPECT_EQ(state.log.lines.back().kind, LogLineKind::Information) << name;
  }

  // A fight flag for a monster no longer listed, and idleness, do nothing.
  SessionState idle = testing_frame::playing();
  // Monster 4 was not added to the list, so the fight is no reason to stop. The command then
  // leaves everything alone: the flag stays 1 and the waiting order goes on waiting.
  idle.fights.fighting = 1;
  idle.fights.fought_monster = 4;
  idle.pending_order_arrival.state = PendingOrderArrival::State::Waiting;
  EXPECT_FALSE(apply_screen_command(idle, {Kind::StopActing}).has_value());
  EXPECT_EQ(idle.fights.fighting, 1u);
  EXPECT_EQ(idle.pending_order_arrival.state, PendingOrderArrival::State::Waiting);
}

TEST(ScreenCommand, TabsScopeAndQuestList) {
  SessionState state = testing_frame::playing();
  EXPECT_FALSE(apply_screen_command(state, {Kind::ToggleChatScope}).has_value());
  EXPECT_EQ(state.chat_scope, protocol::ChatScope::Global);

  // All of these are set beforehand, so that the checks show what a change of tab clears. Tab 0
  // drops the focus, the open sort menu and the pending removal, but not the held item.
  state.selected_pack_slot.emplace(3, nullptr);
  state.conversations.name_focus = true;
  state.quest_search.focus = true;
  state.quest_search.sort_menu_open = true;
  state.pending_friend_removal = player_name("Ayla");
  quiet(state, {Kind::ShowTab, 0});
  EXPECT_TRUE(state.selected_pack_slot.has_value());  // the inventory keeps the held item
  EXPECT_FALSE(state.conversations.name_focus);
  EXPECT_FALSE(state.quest_search.focus);
  EXPECT_FALSE(state.quest_search.sort_menu_open);
  EXPECT_FALSE(state.pending_friend_removal.has_value());
  // Any held item goes when the tab is not the inventory; here tab 2, the skills, clears it.
  quiet(state, {Kind::ShowTab, 2});
  EXPECT_EQ(state.side_tab, SideTab::Skills);
  EXPECT_FALSE(state.selected_pack_slot.has_value());

  // A scroll left from an earlier sheet must not carry over, so opening quest 7 has to empty it.
  state.quest_sheet_scroll.emplace(5.0f, 0.0f);
  ScreenCommand open{Kind::OpenQuestSheet};
  open.quest = 7;
  quiet(state, open);
  EXPECT_EQ(state.open_quest_sheet, std::optional<std::uint16_t>(7));
  EXPECT_FALSE(state.quest_sheet_scroll.has_value());
  quiet(state, {Kind::CloseQuestSheet});
  EXPECT_FALSE(state.open_quest_sheet.has_value());

  quiet(state, {Kind::ToggleSortMenu});
  EXPECT_TRUE(state.quest_search.sort_menu_open);
  // Choosing an order closes the menu and returns the list from 80 to the top, since the old
  // position means nothing in the new order.
  state.quest_search.scroll = 80.0f;
  quiet(state, {Kind::ChooseSort, 2});
  EXPECT_EQ(state.quest_search.sort_mode, QuestSortMode::Length);
  EXPECT_FALSE(state.quest_search.sort_menu_open);
  EXPECT_EQ(state.quest_search.scroll, 0.0f);

  ScreenCommand group{Kind::ToggleQuestGroup};
  group.wide = 11;
  quiet(state, group);
  quiet(state, {Kind::ChooseSort, 1});
  quiet(state, group);
  using Folded = std::vector<std::pair<QuestSortMode, std::uint64_t>>;
  // Folds are kept per sort mode: group 11 is folded under Length, then again under Region after
  // the switch, which gives two entries. Toggling once more removes the Region entry and leaves
  // the one for Length.
  EXPECT_EQ(state.quest_search.folded_groups, (Folded{{QuestSortMode::Length, 11}, {QuestSortMode::Region, 11}}));
  quiet(state, group);
  EXPECT_EQ(state.quest_search.folded_groups, (Folded{{QuestSortMode::Length, 11}}));
}

TEST(ScreenCommand, SkillSheetSections) {
  SessionState state = testing_frame::playing();
  quiet(state, {Kind::OpenSkillSheet, 8});
  ASSERT_TRUE(state.skill_sheet.has_value());
  // Section 1 is chosen below, so the sheet needs at least two.
  ASSERT_GE(state.skill_sheet->tabs.size(), 2u);
  state.skill_sheet->scroll = 96.0f;
  ScreenCommand section{Kind::ChooseSheetSection};
  // Choosing the section already shown changes nothing: the scroll of 96 and the wish to bring the
  // level into view both survive. Another section starts at scroll 0 and drops that wish.
  section.wide = 0;
  quiet(state, section);  // the shown one keeps its scroll
  EXPECT_EQ(state.skill_sheet->scroll, 96.0f);
  EXPECT_TRUE(state.skill_sheet->level_into_view);
  section.wide = 1;
  quiet(state, section);
  EXPECT_EQ(state.skill_sheet->selected_tab, 1u);
  EXPECT_EQ(state.skill_sheet->scroll, 0.0f);
  EXPECT_FALSE(state.skill_sheet->level_into_view);
  // The number of tabs is the first index past the end. It is ignored, and section 1 stays
  // selected.
  section.wide = state.skill_sheet->tabs.size();
  quiet(state, section);
  EXPECT_EQ(state.skill_sheet->selected_tab, 1u);
  // An unknown skill neither closes nor replaces the sheet that is open.
  quiet(state, {Kind::OpenSkillSheet, 14});  // no such skill
  EXPECT_EQ(state.skill_sheet->skill, 8);
  quiet(state, {Kind::CloseSkillSheet});
  EXPECT_FALSE(state.skill_sheet.has_value());
  EXPECT_FALSE(apply_screen_command(state, {Kind::ClickWornSlot, 0}).has_value());
}

TEST(ScreenCommand, FriendsAndConversations) {
  SessionState state = testing_frame::playing();
  // Ayla is online and Bo still pending; the steps below rely on that difference.
  state.friends = {{FriendState::Online, *player_name("Ayla")}, {FriendState::Pending, *player_name("Bo")}};
  // A reference into the state, so its size follows each command without being read again.
  auto& requests = state.conversations.requests;

  state.conversations.name.text = " Cy";
  quiet(state, {Kind::SubmitFriendField});
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], protocol::SocialRequest(protocol::social_request::AddFriend{" Cy"}));  // sent as typed
  EXPECT_EQ(state.conversations.name.text, "");

  quiet(state, named(Kind::AddFriendByName, "ayla"));  // listed, other case
  // Just this name adds a request. The one before matched a listed friend despite its case, so the
  // count goes from 1 to 2 and not to 3.
  quiet(state, named(Kind::AddFriendByName, "Dee"));
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1], protocol::SocialRequest(protocol::social_request::AddFriend{"Dee"}));

  quiet(state, named(Kind::MessageFriend, "bo"));  // pending: nothing
  EXPECT_FALSE(state.conversations.shown.has_value());
  // Text typed before the conversation opens has to be cleared, or it could be sent to the wrong
  // person.
  state.conversations.message.text = "draft";
  state.conversations.name_focus = true;
  quiet(state, named(Kind::MessageFriend, "AYLA"));
  EXPECT_EQ(state.conversations.shown, player_name("AYLA"));
  EXPECT_EQ(state.conversations.message.text, "");
  EXPECT_TRUE(state.conversations.panel_open);
  EXPECT_TRUE(state.conversations.message_focus);
  EXPECT_FALSE(state.conversations.name_focus);
  ASSERT_EQ(state.conversations.open.size(), 1u);

  state.conversations.message.text = "kept";
  state.conversations.open[0].unread = true;
  state.conversations.panel_folded = true;
  // Opening a conversation also marks it read and unfolds the panel, so that it can be seen.
  quiet(state, named(Kind::OpenConversationWith, "AYLA"));
  EXPECT_EQ(state.conversations.message.text, "kept");  // the same conversation keeps its message
  EXPECT_FALSE(state.conversations.open[0].unread);
  EXPECT_FALSE(state.conversations.panel_folded);

  state.pending_friend_removal = player_name("ayla");
  quiet(state, named(Kind::ConfirmRemoveFriend, "ayla"));  // case counts
  EXPECT_FALSE(state.pending_friend_removal.has_value());
  EXPECT_EQ(state.friends.size(), 2u);
  EXPECT_EQ(requests.size(), 2u);
  EXPECT_TRUE(state.log.lines.empty());
  // Nothing is pending any more after the failed confirmation, yet this one removes Ayla: the name
  // in the command decides, not the pending one. The request and the log line follow only when a
  // friend was really removed.
  quiet(state, named(Kind::ConfirmRemoveFriend, "Ayla"));
  EXPECT_EQ(state.friends.size(), 1u);
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2], protocol::SocialRequest(protocol::social_request::RemoveFriend{"Ayla"}));
  ASSERT_EQ(state.log.lines.size(), 1u);
  EXPECT_EQ(state.log.lines[0].text, "Ayla is no longer on your friends list.");
  EXPECT_EQ(state.log.lines[0].kind, LogLineKind::Information);

  state.pending_friend_removal = player_name("Bo");
  quiet(state, named(Kind::CancelRemoveFriend, "Bo"));
  EXPECT_FALSE(state.pending_friend_removal.has_value());
}

TEST(ScreenCommand, ANameLongerThanANameCanBeDoesNothing) {
  SessionState state = testing_frame::playing();
  state.friends = {{FriendState::Online, *player_name("Ayla")}};
  for (const Kind kind : {Kind::MessageFriend, Kind::ConfirmRemoveFriend, Kind::CancelRemoveFriend,
                          Kind::OpenConversationWith, Kind::AddFriendByName}) {
    ScreenCommand c = named(kind, "Ayla");
    // The name starts out valid and its length is then overwritten, which gives a command with a
    // length out of range. Ayla is a listed friend, so with a proper length several of these
    // commands would act.
    c.name.length = 13;
    // Set again for each kind, so that it would show if even the confirm or cancel command touched
    // the pending removal.
    state.pending_friend_removal = player_name("Ayla");
    EXPECT_FALSE(apply_screen_command(state, c).has_value());
    EXPECT_TRUE(state.pending_friend_removal.has_value());
  }
  EXPECT_EQ(state.friends.size(), 1u);
  EXPECT_TRUE(state.conversations.open.empty());
  EXPECT_TRUE(state.conversations.requests.empty());
}

}  // namespace
}  // namespace dm::client
