#pragma once
// What the view says the player is busy with, as the world header keeps it.
#include <optional>

#include "client/session/mirror/world_mirror.hpp"
#include "protocol/messages/view_record.hpp"

namespace dm::client {

// The view's kind (0 a tile, 1 to 4 a keyed thing, 5 an id, 6 a player)
// and its value lowest byte first: a tile as x | y << 16, then its level; a
// player as its index, then its generation. No focus is kind 7.
[[nodiscard]] HeaderActivity activity_of_focus(const std::optional<protocol::ViewRef>& focus);

}  // namespace dm::client
