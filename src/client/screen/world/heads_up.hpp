#pragma once
// The heads-up display over the world view's top right corner: the player's
// own-state ring, the experience marks left of it, the duel timer under it
// and the round corner switch. Laid out once a frame from the session, so
// what is drawn is what the pointer meets.
#include <cstdint>
#include <optional>
#include <vector>

#include "client/art/world/overlays.hpp"
#include "client/screen/world/world_overlays.hpp"
#include "client/session/session_state.hpp"
#include "shapes/list.hpp"

namespace dm::client {

inline constexpr float OWN_STATE_RADIUS = 29.5f;
inline constexpr float XP_MARK_RADIUS = 17.5f;
inline constexpr float CORNER_SWITCH_RADIUS = 17.0f;

struct HeadsUpLayout {
  std::optional<OwnHitpoints> own_state;  // the ring shows while there is one
  shapes::Point own_state_centre;
  std::vector<XpMark> xp_marks;  // the session's marks at its display tick
  shapes::Point duel_timer_centre;
  std::optional<shapes::Point> corner_switch;  // its centre, once the first quest lets it show
};

// The row sits lower once the first quest no longer holds the screen back.
[[nodiscard]] HeadsUpLayout lay_out_heads_up(const SessionState& state, const shapes::Rect& world_view);

// Where the corner switch sits, alone, for a press that needs no more.
[[nodiscard]] std::optional<shapes::Point> corner_switch_centre(const SessionState& state,
                                                                const shapes::Rect& world_view);

// Mark `slot` counts from the right, 55 apart, level with the ring.
[[nodiscard]] shapes::Point xp_mark_centre(const HeadsUpLayout& hud, std::uint64_t slot);

// Edges count as inside.
[[nodiscard]] bool on_own_state_ring(const HeadsUpLayout& hud, shapes::Point p);
[[nodiscard]] bool on_corner_switch(std::optional<shapes::Point> centre, shapes::Point p);

}  // namespace dm::client
