#pragma once
// The world as the game screen shows it: the scene filled from the session's
// world mirror and drawn in the world view, then the head-up pieces that
// belong to the world over it (the hold fade, the hit-point gauge and the
// duel icon).
#include <cstdint>
#include <optional>
#include <vector>

#include "client/art/effects/item_flights.hpp"
#include "client/art/effects/work_strikes.hpp"
#include "client/art/world/scene.hpp"
#include "client/session/session_state.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// Every tool stroke of a player at work no older than 1.3 s, players in
// key order.
std::vector<WorkStrike> shown_work_strikes(const SessionState& state);

// The items seen moving: each mark while its flight lasts (0.75 s, 1.1 s
// for kind 1); kind 6 never flies.
std::vector<ItemFlight> shown_item_flights(const SessionState& state);

// The player's hit points at the display tick, their maximum, and whether a
// meal healed the player in the last two ticks; none without a world.
struct OwnHitpoints {
  std::uint32_t value = 0;
  std::uint32_t maximum = 0;
  bool recent = false;
  friend bool operator==(const OwnHitpoints&, const OwnHitpoints&) = default;
};
std::optional<OwnHitpoints> own_state_at_display_time(const SessionState& state);

// Green just after a meal; the light text colour above a third of the
// maximum; the warm warning colour at a third or below.
shapes::Colour gauge_colour(const OwnHitpoints& own);

// The black over the world while updates are held back; 0 draws nothing.
float hold_fade_alpha(const SessionState& state);

// Fills the scene's contents from the session; the mirror (when there is
// one) backs the contents' map and tile source, so it must outlive them.
SceneContents world_scene_contents(const SessionState& state, const game::TileSource& tiles, float now);

void draw_world_overlays(const SessionState& state, const SceneView& view, float now);

}  // namespace dm::client
