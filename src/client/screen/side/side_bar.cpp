/*
 * Finds the side bar command under a point; where areas overlap, a command area wins over a tab
 * and a lower index over a higher one.
 */
#include "client/screen/side/side_bar.hpp"

#include "client/widgets/button.hpp"

namespace dm::client {

SideBarHit hit_side_bar(const SideBarLayout& layout, float x, float y) {
  for (std::uint8_t i = 0; i < layout.commands.size(); ++i)
    if (point_in_rect(layout.commands[i], x, y)) return {static_cast<ScreenCommandKind>(i), 0};
  for (std::uint8_t i = 0; i < layout.tabs.size(); ++i)
    if (point_in_rect(layout.tabs[i], x, y)) return {ScreenCommandKind::ShowTab, i};
  return {};
}

}  // namespace dm::client
