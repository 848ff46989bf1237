#pragma once
// What lies at a world tile for the menus and the hover text: the decor
// piece placed there, the ground items shown, and the people, players and
// monsters that cover the tile where they stand or where they are drawn
// this frame. Everything is worked out afresh from the session state.
#include <cstdint>
#include <optional>
#include <vector>

#include "client/session/mirror/resource_nodes.hpp"
#include "client/session/mirror/world_mirror.hpp"
#include "client/session/session_state.hpp"

namespace dm::client {

struct PlacedDecorAt {
  const game::DecorDef* decor = nullptr;
  Tile tile;  // the piece's own tile
};
[[nodiscard]] std::optional<PlacedDecorAt> sector_entry_at_tile(const WorldMirror& mirror, Tile tile);

// The mirror's ground items on the shown level, less those a monster that
// died under 3.5 ticks ago still holds on its tile.
[[nodiscard]] std::vector<GroundItem> ground_items_shown(const SessionState& state);
[[nodiscard]] bool ground_item_shown(const SessionState& state, const GroundItem& item);

// Where one monster is drawn this frame, living or falling.
struct RoamerPlace {
  std::uint32_t dying = 0;
  float age = 0.0f;  // ticks since the death, at most 3.5
  const game::Monster* definition = nullptr;
  float x = 0.0f;
  float y = 0.0f;
  std::uint32_t monster = 0;
  float facing = 1.5708f;
};
[[nodiscard]] std::vector<RoamerPlace> roamer_places(const SessionState& state);
void roamer_places(const SessionState& state, std::vector<RoamerPlace>& out);  // into a list kept between frames

// A moving person's drawn position at the display tick; none without a track.
[[nodiscard]] std::optional<std::array<float, 2>> tracked_position_of(const SessionState& state, std::uint64_t npc);

[[nodiscard]] bool npc_covers_tile(const NpcEntry& npc, Tile tile);
[[nodiscard]] bool monster_covers_tile(const HeaderMonster& monster, const game::Monster& def, Tile tile);

// The definition a header monster names; none when its kind is unknown.
[[nodiscard]] const game::Monster* monster_def(const WorldMirror& mirror, const HeaderMonster& monster);

// Whether a figure drawn at (x, y) with a hit box covers the tile: it rounds
// to the tile, or the box overlaps the tile's square by an area of 0.35.
struct HitBox {
  float dx = -0.5f;
  float dy = -0.5f;
  float w = 1.0f;
  float h = 1.0f;
};
[[nodiscard]] bool drawn_position_covers(float x, float y, const HitBox& box, Tile tile);

// The people whose figures cover the tile, the nearest the viewer first.
[[nodiscard]] std::vector<const NpcEntry*> npcs_drawn_at(const SessionState& state, Tile tile);
// The other players whose drawn positions cover the tile.
[[nodiscard]] std::vector<PlayerId> players_drawn_at(const SessionState& state, Tile tile);
// The living monsters whose drawn bodies cover the tile, nearest first.
[[nodiscard]] std::vector<std::uint32_t> monsters_drawn_at(const SessionState& state, Tile tile);

}  // namespace dm::client
