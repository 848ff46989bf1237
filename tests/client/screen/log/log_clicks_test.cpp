/*
 * Pushes three lines to the log, two with a player and one without, and clicks the middle of each
 * one's row to see which command comes back. The rows are worked out from the same session and
 * regions the command is asked with.
 */
#include "client/screen/log/log_clicks.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "client/screen/log/bars.hpp"

namespace dm::client {
namespace {

using Kind = ScreenCommandKind;

// n must be a name that player_name accepts, since the result is dereferenced at once.
PlayerName name(std::string_view n) { return *player_name(n); }

TEST(LogLineCommand, LinesWithAPlayerOnTheirRows) {
  SessionState s = new_session_state();
  LogLine online{"Ann is online", {}, LogLineKind::Whisper, protocol::ChatScope::Local, name("Ann"), {}};
  LogLine request{"Bo wants to be friends", {}, LogLineKind::FriendRequest, protocol::ChatScope::Local, name("Bo"), {}};
  push_log_line(s.log, online);
  push_log_line(s.log, request);
  push_log_line(s.log, LogLine{"plain", {}, LogLineKind::QuestPoints});
  const ScreenRegions r = screen_regions(1280, 720, SideTab::Inventory);
  const LogRows rows = log_rows(s, r);
  auto row_y = [&](std::size_t message) {
    // Rows are 18 high, so the 9 aims at the middle: first_row 2 gives top + 45.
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

}  // namespace
}  // namespace dm::client
