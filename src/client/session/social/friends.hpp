#pragma once
// The friends list grouped by state, and its rows on screen.
#include <array>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "client/session/social/name.hpp"
#include "base/geometry.hpp"

namespace dm::client {

struct FriendGroup {
  FriendState state = FriendState::Online;
  std::vector<Friend> friends;  // sorted by name
};

// Online, Offline, Pending, empty groups included.
std::array<FriendGroup, 3> friend_groups(std::span<const Friend> friends);

// A group's header (its state) or one friend, with its box.
struct FriendRow {
  std::variant<FriendState, Friend> entry;
  base::Rect box;
};

// From the list's top less the scroll: each non-empty group's header, then
// its friends.
std::vector<FriendRow> layout_friend_rows(float x, float width, float list_top,
                                          const std::array<FriendGroup, 3>& groups, float scroll);

// The friend's row under the point on the friends tab whose side panel is
// `panel`: only inside the list's area (below the name field), never a
// group header; edges included.
std::optional<FriendRow> friend_row_at(const base::Rect& panel, std::span<const Friend> friends, float scroll,
                                       float x, float y);

}  // namespace dm::client
