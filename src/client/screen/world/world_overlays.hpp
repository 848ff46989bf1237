#pragma once
// The world as the game screen shows it: the scene filled from the session's
// world mirror and drawn in the world view, then the head-up pieces that
// belong to the world over it: work pulses, the hold fade, the duel banner,
// skill marks, the hit-point gauge, experience badges and the duel icon.
#include <cstdint>
#include <optional>
#include <vector>

#include "client/art/effects/item_flights.hpp"
#include "client/art/effects/work_strikes.hpp"
#include "client/art/effects/writing_marks.hpp"
#include "client/art/world/overlays.hpp"
#include "client/art/world/scene.hpp"
#include "client/screen/world/world_fights.hpp"
#include "client/session/session_state.hpp"
#include "game/figures.hpp"
#include "shapes/list.hpp"

namespace dm::client {

struct HeadsUpLayout;

// Every tool stroke of a player at work no older than 1.3 s, players in
// key order.
std::vector<WorkStrike> shown_work_strikes(const SessionState& state);
void shown_work_strikes(const SessionState& state, std::vector<WorkStrike>& out);

// The items seen moving: each mark while its flight lasts (0.75 s, 1.1 s
// for kind 1); kind 6 never flies. They fly from or to the player's figure
// at `own` (its tile when not given); a hand-over's other end is the
// partner's place while the partner is found.
std::vector<ItemFlight> shown_item_flights(const SessionState& state,
                                           std::optional<game::FigurePoint> own = std::nullopt);
void shown_item_flights(const SessionState& state, std::optional<game::FigurePoint> own,
                        std::vector<ItemFlight>& out);

// The paperwork of every listed player whose hands are busy at the display
// tick, with its progress over five ticks; none outside play.
std::vector<WritingMark> shown_timed_activities(const SessionState& state);
void shown_timed_activities(const SessionState& state, std::vector<WritingMark>& out);

// The mirror's resource nodes on the player's level: spent while the world
// reports a state for them, locked while their level is above the player's
// in their skill.
std::vector<SceneNode> shown_nodes(const WorldMirror& mirror);
void shown_nodes(const WorldMirror& mirror, std::vector<SceneNode>& out);

// The stations on the player's level with a cell of their footprint within
// 26 tiles of the player.
std::vector<game::PlacedStation> stations_near(const WorldMirror& mirror);
void stations_near(const WorldMirror& mirror, std::vector<game::PlacedStation>& out);

// The decor pieces whose footprints overlap the visible tiles and the six
// rows below them, where tall pieces stand that reach into the view, and
// the wall pieces on the visible tiles themselves.
std::vector<game::PlacedDecor> decor_in_range(const WorldMirror& mirror, const VisibleTiles& visible);
std::vector<game::PlacedWall> walls_in_range(const WorldMirror& mirror, const VisibleTiles& visible);
void decor_in_range(const WorldMirror& mirror, const VisibleTiles& visible, std::vector<game::PlacedDecor>& out);
void walls_in_range(const WorldMirror& mirror, const VisibleTiles& visible, std::vector<game::PlacedWall>& out);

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

// A light column over a player who levelled up in the last four ticks, at
// the player's working position on screen.
struct TilePulse {
  float x = 0.0f;
  float y = 0.0f;
  float age = 0.0f;     // seconds
  float window = 0.0f;  // seconds
};
std::vector<TilePulse> shown_work_pulses(const SessionState& state, const SceneView& view);

// The skill levels reached in the last four ticks, as the row above the
// player shows them.
std::vector<SkillMark> shown_skill_marks(const SessionState& state);

// The ring of the duel icon while a duel runs: red when both sides put
// items at risk, else grey.
std::optional<shapes::Colour> duel_icon_ring(const SessionState& state);

// The first figure of the people list that is the player's own.
const game::Roamer* own_figure(const std::vector<game::Roamer>& people);

// One frame's scene contents with the creature definitions they point at
// and the fights' index they were made from.
struct WorldScene {
  ArtMonsters monsters;
  FightIndex fights;
  SceneContents contents;
};

// Fills the scene's contents from the session; the tile source and the
// mirror (when there is one) back the contents' map, so both must outlive
// them.
WorldScene world_scene(const SessionState& state, const SceneView& view, const game::TileSource& tiles, float now);
// The same into a scene kept from frame to frame: its lists keep their room,
// so a warm frame allocates no list.
void world_scene(const SessionState& state, const SceneView& view, const game::TileSource& tiles, float now,
                 WorldScene& scene);

// The scene, then the pieces over it; the heads-up display where its layout
// places it.
void draw_world_overlays(const SessionState& state, const SceneView& view, const HeadsUpLayout& hud, float now);

}  // namespace dm::client
