/*
 * Finds the round xp mark under a point and discards the hit when an open panel covers that point.
 */
#include "client/panels/xp_marks.hpp"

#include "client/panels/stacking.hpp"

namespace dm::client {

std::uint8_t hit_xp_marks(std::span<const XpMark> marks, bool paces_done, float screen_x, float screen_y,
                          float screen_width, float x, float y) {
  // These match the gauge centre in draw_world_overlays; change them together.
  const float cy = screen_y + (paces_done ? 83.5f : 44.5f);
  for (const XpMark& mark : marks) {
    if (mark.levelled_up == 2) continue;
    // Slots run leftwards: on an 800 wide screen at x 0, slot 0 is centred at 680.5, slot 1 at
    // 625.5.
    const float cx = screen_x + screen_width - 119.5f - 55.0f * static_cast<float>(mark.slot);
    const float dx = x - cx, dy = y - cy;
    if (dx * dx + dy * dy <= 17.5f * 17.5f) return mark.skill;
  }
  return NO_XP_MARK;
}

std::uint8_t mask_xp_mark(std::uint8_t hit, std::span<const OpenPanel> open, float x, float y) {
  if (hit == NO_XP_MARK || over_any_panel(open, x, y)) return NO_XP_MARK;
  return hit;
}

}  // namespace dm::client
