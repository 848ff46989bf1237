#pragma once
// The friends view of the side panel, and the side bar's tab buttons with
// their icons. Both draw only; the input passes keep what they read.
#include <array>
#include <cstdint>
#include <optional>

#include "client/session/session_state.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The add-friend field and its "+", the count out of 100 and the friends in
// their groups, one of them perhaps asking to confirm its removal.
void draw_friends_view(const shapes::Rect& panel, const SessionState& state, float pointer_x, float pointer_y);

struct SideBarLook {
  shapes::Rect bar;
  std::array<shapes::Rect, 5> tabs;
  std::uint8_t shown = 0;
  std::optional<std::uint8_t> drop_tab;  // where a dragged item would land
  bool tooltips = false;
};

// The five tab buttons; the tab under the pointer, if any.
std::optional<std::uint8_t> draw_side_bar(const SideBarLook& look, float pointer_x, float pointer_y);

}  // namespace dm::client
