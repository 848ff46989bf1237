#pragma once
// The side bar's hit test: its three command areas, then its five tab
// buttons. A hit is one of the screen's commands, so the input pass can carry
// it out as it stands.
#include <array>
#include <cstdint>
#include <optional>

#include "client/session/side_tab.hpp"
#include "client/widgets/screen_command_kind.hpp"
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

// The three command areas give the first three commands in their order; a
// tab button gives ShowTab with its tab; nothing is hit without a command.
struct SideBarHit {
  std::optional<ScreenCommandKind> command;
  std::uint8_t tab = 0;
  friend bool operator==(const SideBarHit&, const SideBarHit&) = default;
};

SideBarHit hit_side_bar(const SideBarLayout& layout, float x, float y);

}  // namespace dm::client
