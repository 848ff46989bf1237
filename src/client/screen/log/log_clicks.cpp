/*
 * Turns a press on a whisper into opening a conversation with its player, and one on a friend
 * request into adding that player.
 */
#include "client/screen/log/log_clicks.hpp"

#include "client/screen/log/bars.hpp"

namespace dm::client {

namespace {

ScreenCommand log_command_named(ScreenCommandKind kind, const PlayerName& name) {
  ScreenCommand c;
  c.kind = kind;
  c.name = name;
  return c;
}

}  // namespace

std::optional<ScreenCommand> log_line_command(std::optional<ScreenCommand> earlier, const SessionState& state,
                                              const ScreenRegions& regions, shapes::Point pointer) {
  // A command already found for this press wins, so the log is not even searched.
  if (earlier) return earlier;
  const std::optional<std::size_t> at = log_line_at(state, regions, pointer);
  if (!at) return std::nullopt;
  const LogLine& line = state.log.lines[*at];
  // Checked before the kind, because both commands below read the name from it.
  if (!line.player) return std::nullopt;
  if (line.kind == LogLineKind::Whisper)
    return log_command_named(ScreenCommandKind::OpenConversationWith, *line.player);
  if (line.kind == LogLineKind::FriendRequest)
    return log_command_named(ScreenCommandKind::AddFriendByName, *line.player);
  return std::nullopt;
}

}  // namespace dm::client
