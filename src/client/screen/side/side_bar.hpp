#pragma once
// The side bar's hit test: its three command areas, then its five tab
// buttons. The tags are the screen's command kinds, so the input pass can
// carry out any of them but 19 as a command.
#include <array>
#include <cstdint>

#include "client/session/side_tab.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// What the side bar's part of the screen layout gives.
struct SideBarLayout {
  shapes::Rect panel;  // the side panel the pages fill
  std::array<shapes::Rect, 5> tabs;
  shapes::Point content;  // the page's origin
  std::array<shapes::Rect, 3> commands;
  SideTab page = SideTab::Inventory;
};

inline constexpr std::uint8_t SIDE_BAR_TAB = 3;
inline constexpr std::uint8_t SIDE_BAR_NOTHING = 19;

struct SideBarHit {
  std::uint8_t tag = SIDE_BAR_NOTHING;  // 0..2 a command area, 3 a tab button
  std::uint8_t tab = 0;
  friend bool operator==(const SideBarHit&, const SideBarHit&) = default;
};

SideBarHit hit_side_bar(const SideBarLayout& layout, float x, float y);

}  // namespace dm::client
