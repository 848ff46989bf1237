#pragma once
// The two records a world scene is drawn from: the view (where on screen the
// world shows and which tile sits where) and the frame's contents. The
// caller owns both; the lists own their entries, so dropping the record
// releases everything (no release routines are needed), while the map, the
// tile source and the path are borrowed.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "client/art/effects/impacts.hpp"
#include "client/art/effects/item_flights.hpp"
#include "client/art/effects/missiles.hpp"
#include "client/art/effects/work_strikes.hpp"
#include "client/art/effects/writing_marks.hpp"
#include "client/art/pictures.hpp"
#include "client/art/world/contour.hpp"
#include "game/content/defs.hpp"
#include "game/figures.hpp"
#include "game/monsters.hpp"
#include "game/state/map.hpp"
#include "game/state/sector/codec.hpp"
#include "game/tile_source.hpp"
#include "shapes/list.hpp"

namespace dm::client {

struct SceneView {
  shapes::Rect viewport;  // the world's screen area, also its clip
  float offset_x = 0.0f;  // screen position of the origin tile's top-left corner
  float offset_y = 0.0f;
  std::uint16_t origin_x = 0;  // the tile drawn at the offset
  std::uint16_t origin_y = 0;
  float tile_size = 48.0f;  // logical units a tile; 48 is the natural size
  std::uint16_t level = 0;
  std::uint16_t sector_x = 0;  // the level's origin sector
  std::uint16_t sector_y = 0;
  std::uint16_t level_width = 0;  // the level's extent in tiles
  std::uint16_t level_height = 0;
};

// Edges are computed per column and row, so neighbouring tiles meet exactly.
inline float tile_left(const SceneView& v, std::int64_t column) {
  return v.offset_x + static_cast<float>(column - std::int64_t{v.origin_x}) * v.tile_size;
}
inline float tile_top(const SceneView& v, std::int64_t row) {
  return v.offset_y + static_cast<float>(row - std::int64_t{v.origin_y}) * v.tile_size;
}
inline float column_centre_x(const SceneView& v, std::int64_t column) {
  const float left = tile_left(v, column);
  return left + (tile_left(v, column + 1) - left) * 0.5f;
}
inline float row_centre_y(const SceneView& v, std::int64_t row) {
  const float top = tile_top(v, row);
  return top + (tile_top(v, row + 1) - top) * 0.5f;
}
// A position in tiles; whole values are tile centres.
inline float screen_x(const SceneView& v, float x) {
  return v.offset_x + v.tile_size * (x - static_cast<float>(v.origin_x) + 0.5f);
}
inline float screen_y(const SceneView& v, float y) {
  return v.offset_y + v.tile_size * (y - static_cast<float>(v.origin_y) + 0.5f);
}

// The visible tiles with a tile of margin, clamped to the level; ends are
// exclusive. Enumerated row by row, columns ascending within a row.
struct VisibleTiles {
  std::uint32_t first_col = 0;
  std::uint32_t end_col = 0;
  std::uint32_t first_row = 0;
  std::uint32_t end_row = 0;
  std::uint16_t level = 0;
  std::uint16_t level_first_col = 0;
  std::uint16_t level_first_row = 0;
  friend bool operator==(const VisibleTiles&, const VisibleTiles&) = default;
};

VisibleTiles visible_tile_range(const SceneView& view);

struct SceneNode {
  const game::NodeDef* node = nullptr;
  game::Tile tile;
  bool depleted = false;
  bool locked = false;
};

struct ScenePassage {
  const game::PassageDef* passage = nullptr;
  game::Tile tile;
  std::uint8_t rotation = 0;
  bool standing = false;  // sorted with the standing things, else drawn flat
};

struct SceneGroundItem {
  const game::ItemDef* item = nullptr;
  std::uint64_t count = 0;
  std::uint32_t seed = 0;  // spreads several items of one tile
  game::Tile tile;
};

struct HealthBar {
  float x = 0.0f;  // tile units
  float y = 0.0f;
  std::optional<std::string_view> creature;  // the monster's key; none for people
  float fraction = 0.0f;
};

struct HitNumber {
  float x = 0.0f;
  float y = 0.0f;
  std::optional<std::string_view> creature;
  std::uint32_t amount = 0;
  float age = 0.0f;  // shown while 0 <= age <= 1
};

// A target's outline record; which fields count follows the kind.
struct TargetBody {
  static constexpr std::uint16_t FOOTPRINT = 1;
  static constexpr std::uint16_t MONSTER = 3;
  static constexpr std::uint16_t LINKED = 4;
  static constexpr std::uint16_t NO_BODY = 7;

  std::uint16_t kind = 0;  // 0..7; 0, 2, 5, 6 and 7 carry no data
  std::uint16_t width = 0;   // FOOTPRINT: tiles
  std::uint16_t height = 0;
  std::optional<std::string_view> monster;  // MONSTER: the definition's key
  std::array<game::FigurePoint, game::CREATURE_LINK_LIMIT> links{};  // LINKED: from the centre, tiles
  std::uint8_t link_count = 0;
  std::span<const game::RawLink> body;  // LINKED: the creature's body links
};

struct SceneTarget {
  TargetBody body;
  const game::MonsterDef* definition = nullptr;
  float x = 0.0f;  // tile units
  float y = 0.0f;
  std::vector<ContourPiece> outline;  // LINKED: the dashes round its links, on screen
};

// The part of the contents that callers also fill and clear on their own.
// The floor layer's effect lists join it, and the contents, with their records.
struct SceneLists {
  std::vector<game::SceneCreature> creatures;
  std::vector<game::Tile> tile_marks;  // graves
  std::vector<HitNumber> hit_numbers;
  std::vector<HealthBar> health_bars;
  std::vector<game::Tile> highlight_tiles;
  std::vector<Missile> missiles;
  std::vector<Impact> impacts;
};

struct SceneContents {
  // Present: terrain and decor go through their caches under this key.
  std::optional<std::uint64_t> terrain_cache_key;
  std::vector<SceneNode> nodes;
  std::vector<game::PlacedStation> stations;
  std::vector<game::PlacedDecor> decor;
  std::vector<game::PlacedWall> walls;
  std::vector<ScenePassage> passages;
  std::vector<SceneGroundItem> ground_items;
  std::vector<game::Roamer> people;
  SceneLists lists;
  std::vector<SceneTarget> targets;
  std::vector<WorkStrike> work_strikes;
  std::vector<ItemFlight> item_flights;
  std::vector<WritingMark> writing_marks;
  const game::AreaList* map = nullptr;
  const game::TileSource* tile_source = nullptr;  // the empty source where there is no map
  std::span<const game::Tile> path_tiles;
  float clock = 0.0f;  // seconds; drives the animations
  bool alt_palette = false;
  bool darkness = false;
};

// The first and last of the frame's visible tiles; absent when none is.
struct VisibleTileCorners {
  game::Tile first;
  game::Tile last;
};

// Culling against the visible corners, inclusive; levels are not compared.
// Decor and walls keep six rows below the view, where tall pieces stand
// whose tops reach into it.
bool decor_in_view(const game::PlacedDecor& piece, const VisibleTileCorners& corners);
bool wall_in_view(const game::PlacedWall& wall, const VisibleTileCorners& corners);
bool tile_in_view(game::Tile tile, const VisibleTileCorners& corners);
// Any solid or open cell of the rotated footprint on a visible tile.
bool station_in_view(const game::PlacedStation& station, const VisibleTileCorners& corners);

// The background under the other palette (caves), from bytes; the terrain
// paints ground that is not loaded in it too, so the two always meet flush.
inline constexpr shapes::Colour CAVE_BACKGROUND = rgb(23, 21, 19);

// The background of the view and of everything beyond the level.
shapes::Colour scene_background(bool alt_palette);

// The world view, drawn in the view's clip; the caller's clip is put back
// afterwards, also when drawing throws.
void draw_world_scene(const SceneContents& contents, const SceneView& view);
// The layers in their fixed order, in whatever clip is current.
void compose_world_scene(const SceneContents& contents, const SceneView& view);

}  // namespace dm::client
