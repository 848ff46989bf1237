#include "client/session/moderation.hpp"

namespace dm::client {

void set_muted_list(Moderation& moderation, const protocol::ModerationBoard& board) {
  moderation.moderators = board.names;
  moderation.muted.clear();
  for (const protocol::MuteEntry& entry : board.mutes) moderation.muted.push_back(entry.name);
}

std::string held_name_text(const PlayerName&) { return {}; }
bool same_name_ci(std::string_view, std::string_view) { return false; }

const protocol::MuteEntry* find_muted(const Moderation&, const PlayerName&) { return nullptr; }

void close_mute_dialogs(Moderation&) {}

}  // namespace dm::client
