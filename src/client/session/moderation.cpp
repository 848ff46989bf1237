/*
 * Keeps the session's copy of the moderation lists and holds the two mute dialogs to it. A new
 * board replaces the lists, and names are then looked up by their text, ignoring ASCII case, so an
 * open unmute dialog stays only while its target is still listed.
 */
#include "client/session/moderation.hpp"

#include <algorithm>

#include "client/text/still_runs.hpp"

namespace dm::client {

std::string held_name_text(const PlayerName& name) {
  // The length byte may come from the server; past the twelve held bytes it
  // names no one.
  if (name.length > PLAYER_NAME_BYTES) return {};
  return player_name_text(name);
}

const protocol::MuteEntry* find_muted(const Moderation& moderation, const PlayerName& name) {
  const std::string text = held_name_text(name);
  const auto found = std::ranges::find_if(moderation.muted_entries,
                                          [&](const protocol::MuteEntry& entry) { return same_name_ci(entry.name, text); });
  // The pointer leads into muted_entries, so it must not be kept past the next set_muted_list.
  return found == moderation.muted_entries.end() ? nullptr : &*found;
}

bool same_name_ci(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

void set_muted_list(Moderation& moderation, const protocol::ModerationBoard& board) {
  moderation.moderators = board.names;
  moderation.muted_entries = board.mutes;
  // The reasons are only shown.
  for (protocol::MuteEntry& entry : moderation.muted_entries) entry.reason = without_still_runs(entry.reason);
  moderation.muted.clear();
  for (const protocol::MuteEntry& entry : board.mutes) moderation.muted.push_back(entry.name);
  // The search reads muted_entries, so it has to come after the new list is in place.
  if (moderation.unmute_field && find_muted(moderation, moderation.unmute_target) == nullptr)
    moderation.unmute_field.reset();
}

void close_mute_dialogs(Moderation& moderation) {
  // The two fields are made anew with their length limits only if the mute dialog was open.
  if (moderation.mute_dialog_open) {
    moderation.weeks_field = printable_entry(MUTE_WEEKS_LIMIT);
    moderation.reason_field = printable_entry(MUTE_REASON_LIMIT);
  }
  moderation.mute_dialog_open = false;
  moderation.unmute_field.reset();
}

}  // namespace dm::client
