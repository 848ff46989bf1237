/*
 * Sorts friends into groups by state, lays the groups out as rows and finds the friend under a
 * point. The hit test rebuilds the same layout that gives the rows their boxes, so both must be
 * given the same scroll.
 */
#include "client/session/social/friends.hpp"

#include <utility>

namespace dm::client {

std::array<FriendGroup, 3> friend_groups(std::span<const Friend> friends) {
  std::array<FriendGroup, 3> groups{{{FriendState::Online, {}}, {FriendState::Offline, {}}, {FriendState::Pending, {}}}};
  for (FriendGroup& group : groups) {
    for (const Friend& f : friends)
      if (f.state == group.state) group.friends.push_back(f);
    sort_player_names(group.friends);
  }
  return groups;
}

std::vector<FriendRow> layout_friend_rows(float x, float width, float list_top,
                                          const std::array<FriendGroup, 3>& groups, float scroll) {
  std::vector<FriendRow> rows;
  float y = list_top - scroll;
  for (const FriendGroup& group : groups) {
    if (group.friends.empty()) continue;
    rows.push_back({group.state, {x + 12, y, width - 24, 26}});
    y += 26;
    for (const Friend& f : group.friends) {
      rows.push_back({f, {x + 4, y, width - 8, 30}});
      // Boxes are 30 high but 32 apart, so a point in the gap hits nobody. With the top at 100 and
      // no scroll, the header starts at 100 and friends at 126 and 158.
      y += 32;
    }
  }
  return rows;
}

std::optional<FriendRow> friend_row_at(const base::Rect& panel, std::span<const Friend> friends, float scroll,
                                       float x, float y) {
  const auto inside = [x, y](const base::Rect& r) {
    return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;
  };
  const base::Rect list{panel.x, panel.y + 78, panel.w, panel.h - 90};
  // Rows scrolled out of the list's area still have boxes, so the area is tested first.
  if (!inside(list)) return std::nullopt;
  for (FriendRow& row : layout_friend_rows(list.x, list.w, list.y, friend_groups(friends), scroll))
    if (std::holds_alternative<Friend>(row.entry) && inside(row.box)) return std::move(row);
  return std::nullopt;
}

}  // namespace dm::client
