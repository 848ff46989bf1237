#pragma once
// The moderation lists the server sends, kept for the player menu and the
// unmute dialog.
#include <string>
#include <string_view>

#include "client/session/session_state.hpp"
#include "protocol/messages/social_events.hpp"

namespace dm::client {

// Replaces both lists; an open unmute dialog whose player is no longer muted
// closes.
void set_muted_list(Moderation& moderation, const protocol::ModerationBoard& board);

// A held name as text; a length past the twelve held bytes names no one.
[[nodiscard]] std::string held_name_text(const PlayerName& name);

// Whether two names are equal, ignoring ASCII case.
[[nodiscard]] bool same_name_ci(std::string_view a, std::string_view b);

// The first muted player of that name, ignoring ASCII case.
[[nodiscard]] const protocol::MuteEntry* find_muted(const Moderation& moderation, const PlayerName& name);

// Both dialogs closed, their texts dropped.
void close_mute_dialogs(Moderation& moderation);

}  // namespace dm::client
