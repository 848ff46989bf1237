/*
 * Checks how a point on the screen becomes a command for the friends tab, the log lines and the
 * worn item slots. The tests work out their click points from the same layout functions,
 * screen_regions, layout_friend_rows and log_rows, so they follow the drawn rows instead of fixed
 * pixels.
 */
#include "client/sheet/side_clicks.hpp"

#include <gtest/gtest.h>

#include "client/panels/log/bars.hpp"
#include "client/social/friends.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

using Kind = ScreenCommandKind;

// The text must be a valid player name, since the optional is dereferenced unchecked.
PlayerName name(std::string_view n) { return *player_name(n); }

TEST(SidePanelCommand, FriendsTabRowsAndTheRemovalButtons) {
  SessionState s = new_session_state();
  s.friends = {Friend{FriendState::Online, name("Ann")}, Friend{FriendState::Offline, name("Bo")}};
  // The pending removal puts Bo's row into its confirming form, with two buttons in place of the
  // usual message click.
  s.pending_friend_removal = name("Bo");
  const ScreenRegions r = screen_regions(1280, 720, 4);
  const shapes::Rect& p = r.side_panel;
  // These offsets have to agree with the panel's own list area, or the rows found here would not
  // be the ones clicked.
  const shapes::Rect list{p.x, p.y + 78, p.w, p.h - 90};
  const std::vector<FriendRow> rows = layout_friend_rows(list.x, list.w, list.y, friend_groups(s.friends), 0);
  auto row_of = [&](std::string_view who) {
    // Rows whose entry is not a friend are skipped. A name that is not found fails the test and
    // gives an empty box.
    for (const FriendRow& row : rows)
      if (const auto* f = std::get_if<Friend>(&row.entry); f && f->name == name(who)) return row.box;
    ADD_FAILURE() << who;
    return shapes::Rect{};
  };
  const shapes::Rect ann = row_of("Ann");
  const shapes::Rect bo = row_of("Bo");
  // The buttons are 22 high and centred in the row, so by + 11 below is their middle. The two
  // clicks fall 112 and 40 left of the row's right edge.
  const float by = bo.y + (bo.h - 22) / 2;

  struct Case {
    const char* what;
    shapes::Point at;
    std::optional<Kind> kind;
  };
  const Case cases[] = {
      {"the add button", {p.x + p.w - 30, p.y + 20}, Kind::SubmitFriendField},
      {"a plain row", {ann.x + 40, ann.y + ann.h / 2}, Kind::MessageFriend},
      {"Remove", {bo.x + bo.w - 142 + 30, by + 11}, Kind::ConfirmRemoveFriend},
      {"Cancel", {bo.x + bo.w - 70 + 30, by + 11}, Kind::CancelRemoveFriend},
      {"the confirming row away from its buttons", {bo.x + 20, by + 11}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<ScreenCommand> got = side_panel_command(std::nullopt, s, r, c.at);
    // Must be an ASSERT, because c.kind is dereferenced below whenever a command came back.
    ASSERT_EQ(got.has_value(), c.kind.has_value());
    if (got) {
      EXPECT_EQ(got->kind, *c.kind);
    }
  }
  // The side bar's command passes unchanged; other tabs give nothing.
  ScreenCommand tab;
  tab.kind = Kind::ShowTab;
  EXPECT_EQ(side_panel_command(tab, s, r, {ann.x + 40, ann.y + 5}), tab);
  EXPECT_EQ(side_panel_command(std::nullopt, s, screen_regions(1280, 720, 0), {ann.x + 40, ann.y + 5}), std::nullopt);
}

TEST(LogLineCommand, LinesWithAPlayerOnTheirRows) {
  SessionState s = new_session_state();
  // The third field decides the command: 11 opens a conversation and 12 adds a friend, each with
  // the name the line carries. The plain line has no name and gives nothing.
  LogLine online{"Ann is online", {}, 11, 0, name("Ann"), {}};
  LogLine request{"Bo wants to be friends", {}, 12, 0, name("Bo"), {}};
  push_log_line(s.log, online);
  push_log_line(s.log, request);
  push_log_line(s.log, LogLine{"plain", {}, 0, 0, {}, {}});
  const ScreenRegions r = screen_regions(1280, 720, 0);
  const LogRows rows = log_rows(s, r);
  auto row_y = [&](std::size_t message) {
    // Rows are 18 high and the 9 aims at the middle: a message starting on row 2 is clicked 45
    // below the top.
    return rows.top + 18 * static_cast<float>(rows.shown[message].first_row) + 9;
  };
  const float x = r.chat_panel.x + 30;
  EXPECT_EQ(log_line_command(std::nullopt, s, r, {x, row_y(0)}),
            (ScreenCommand{Kind::OpenConversationWith, 0, 0, 0, name("Ann")}));
  EXPECT_EQ(log_line_command(std::nullopt, s, r, {x, row_y(1)}),
            (ScreenCommand{Kind::AddFriendByName, 0, 0, 0, name("Bo")}));
  EXPECT_EQ(log_line_command(std::nullopt, s, r, {x, row_y(2)}), std::nullopt);
  EXPECT_EQ(log_line_command(std::nullopt, s, r, {x, rows.top + 2}), std::nullopt);  // an empty top row
}

TEST(PressWornSlot, OnlyASlotHoldingAnItem) {
  SessionState s = new_session_state();
  s.phase = session_phase::Playing{};
  s.world.emplace();
  const game::ItemDef* bow = game::item_by_key("shortbow");
  ASSERT_NE(bow, nullptr);
  // Only slot 0 is filled. Slot 2 is empty and gives no press, and so does a number as large as
  // 200.
  s.world->worn_items.worn[0] = bow;
  const ItemPress pressed = press_worn_slot(s, {5, 6}, 0);
  EXPECT_EQ(pressed.item, bow);
  EXPECT_EQ(pressed.slot, 0u);
  EXPECT_EQ(pressed.state, PressState::Pressed);
  EXPECT_EQ(press_worn_slot(s, {5, 6}, 2).state, PressState::None);
  EXPECT_EQ(press_worn_slot(s, {5, 6}, 200).state, PressState::None);
}

}  // namespace
}  // namespace dm::client
