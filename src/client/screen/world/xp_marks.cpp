/*
 * Turns the session's experience stacks into badges and finds the badge under the pointer.
 * current_xp_marks works out each badge afresh from the display tick and keeps nothing between
 * frames. hit_xp_marks tests the layout's marks, and mask_xp_mark then drops a hit that lies under
 * an open panel.
 */
#include "client/screen/world/xp_marks.hpp"

#include <algorithm>
#include <cmath>

#include "client/widgets/stacking.hpp"

namespace dm::client {

std::vector<XpMark> current_xp_marks(const SessionState& state) {
  const double tick_s = state.nominal_tick_interval;
  // Seconds since the step showed; a stagger holds later sums of one update back.
  const auto t = [&](const XpEntry& step) {
    // With ticks of 0.6 s, a step of tick 100 and sequence 2 seen at display tick 101.5 is 0.9 -
    // 0.16 = 0.74 s old; a negative result means it is not due yet.
    return static_cast<float>((state.display_tick - static_cast<double>(step.tick)) * tick_s -
                              static_cast<double>(step.sequence) * 0.08);
  };
  const auto fraction = [](float level) { return level - std::floor(level); };
  std::vector<XpMark> marks;
  for (const XpStack& stack : state.world_update_marks.xp_stacks) {
    const std::vector<XpEntry>& steps = stack.entries;
    const float age = t(stack.first);
    const XpEntry& last = steps.empty() ? stack.first : steps.back();
    // Negative until seven ticks after the last step, then the time spent leaving; the badge is
    // dropped at 0.22 s.
    const float end = t(last) - 7.0f * static_cast<float>(tick_s);
    if (!(age >= 0.0f) || !(end < 0.22f)) continue;

    const XpEntry* current = &stack.first;
    // Searches from the newest step back for one already due, else stays with the first.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
      if (t(*step) >= 0.0f) {
        current = &*step;
        break;
      }
    const float s = t(*current);
    // The gain eases in over half a second: at 0.25 s u is 0.5 and the weight (3 - 1) * 0.25 =
    // 0.5.
    const float u = std::clamp(2.0f * s, 0.0f, 1.0f);
    const float before = current->level_before;
    const float after = current->level_after;
    const float eased = before + (after - before) * (3.0f - 2.0f * u) * u * u;

    XpMark mark;
    mark.slot = stack.id;
    mark.amount = current->xp;
    mark.progress = eased >= 200.0f ? 1.0f : fraction(eased);
    // A gain across a level starts from an empty ring: 41.8 to 42.1 gives 0, not 0.8. Level 200
    // shows as full, where its fraction would be 0.
    mark.progress_before = std::floor(after) > std::floor(before) ? 0.0f : before >= 200.0f ? 1.0f : fraction(before);
    mark.age = age;
    mark.since_gain = s;
    mark.leaving = end;
    mark.skill = stack.skill;
    mark.levelled_up = std::any_of(steps.begin(), steps.end(), [&](const XpEntry& step) {
      const float ts = t(step);
      return ts >= 0.0f && ts < 4.0f * static_cast<float>(tick_s) && std::floor(step.level_after) > std::floor(step.level_before);
    }) ? LevelledUp::Lately : LevelledUp::No;
    marks.push_back(mark);
  }
  return marks;
}

std::uint8_t hit_xp_marks(const HeadsUpLayout& hud, float x, float y) {
  for (const XpMark& mark : hud.xp_marks) {
    if (mark.levelled_up == LevelledUp::NotShown) continue;
    const shapes::Point c = xp_mark_centre(hud, mark.slot);
    const float dx = x - c.x, dy = y - c.y;
    if (dx * dx + dy * dy <= XP_MARK_RADIUS * XP_MARK_RADIUS) return mark.skill;
  }
  return NO_XP_MARK;
}

std::uint8_t mask_xp_mark(std::uint8_t hit, std::span<const OpenPanel> open, float x, float y) {
  if (hit == NO_XP_MARK || over_any_panel(open, x, y)) return NO_XP_MARK;
  return hit;
}

}  // namespace dm::client
