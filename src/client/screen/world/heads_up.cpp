/*
 * Places the ring, experience marks, duel timer and corner switch from the world view's top right
 * corner, and tests points against the ring and the switch. The other centres hang off the ring's,
 * so moving it moves them, except for the switch.
 */
#include "client/screen/world/heads_up.hpp"

#include "client/screen/world/xp_marks.hpp"
#include "client/session/first_quest.hpp"

namespace dm::client {
namespace {

bool within(shapes::Point p, shapes::Point c, float radius) {
  const float dx = p.x - c.x;
  const float dy = p.y - c.y;
  return dx * dx + dy * dy <= radius * radius;
}

// A 12 margin plus the switch's radius of 17.
shapes::Point switch_centre(const shapes::Rect& v) { return {v.x + v.w - 12 - 17, v.y + 12 + 17}; }

}  // namespace

HeadsUpLayout lay_out_heads_up(const SessionState& state, const shapes::Rect& world_view) {
  const shapes::Rect& v = world_view;
  const bool paces_done = mind_the_paces_done(state);
  // With the switch shown, its lower edge is at 12 + 34 = 46, so the ring's top at 54 clears it by
  // 8.
  const float top = v.y + (paces_done ? 54.0f : 15.0f);
  HeadsUpLayout hud;
  hud.own_state = own_state_at_display_time(state);
  hud.own_state_centre = {v.x + v.w - 58.5f, top + 29.5f};
  hud.xp_marks = current_xp_marks(state);
  hud.duel_timer_centre = {hud.own_state_centre.x, hud.own_state_centre.y + 56.5f};
  if (paces_done) hud.corner_switch = switch_centre(v);
  return hud;
}

std::optional<shapes::Point> corner_switch_centre(const SessionState& state, const shapes::Rect& world_view) {
  if (!mind_the_paces_done(state)) return std::nullopt;
  return switch_centre(world_view);
}

shapes::Point xp_mark_centre(const HeadsUpLayout& hud, std::uint64_t slot) {
  // Slot 0 is 61 left of the ring's centre, slot 1 is 116.
  return {hud.own_state_centre.x - (static_cast<float>(slot) * 55.0f + 61.0f), hud.own_state_centre.y};
}

bool on_own_state_ring(const HeadsUpLayout& hud, shapes::Point p) {
  return hud.own_state && within(p, hud.own_state_centre, OWN_STATE_RADIUS);
}

bool on_corner_switch(std::optional<shapes::Point> centre, shapes::Point p) {
  return centre && within(p, *centre, CORNER_SWITCH_RADIUS);
}

}  // namespace dm::client
