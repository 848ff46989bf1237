#pragma once
// The ground of the world view, painted in 32 numbered passes over all the
// visible tiles, each pass over the last: water, the animated waves and
// surf, the land and its shore rims, each ground kind in order, grass
// detail, and the bridges last. Every choice that looks random is a pure
// function of the tile's position, so a tile looks the same in every frame
// and in every recording; only passes 4 and 5 read the clock.
#include <cstdint>
#include <span>

#include "base/siphash.hpp"
#include "client/art/world/ground_queries.hpp"
#include "client/art/world/scene.hpp"
#include "client/art/world/stones.hpp"
#include "game/state/map.hpp"

namespace dm::client {

inline constexpr std::uint8_t TERRAIN_PASS_COUNT = 32;
// The passes that move with the clock and are never recorded.
inline constexpr std::uint8_t PASS_WAVES = 4;
inline constexpr std::uint8_t PASS_SURF = 5;

using MarkedTiles = base::HashSet<game::Tile>;

// What every pass is drawn with.
struct TerrainPassContext {
  const game::AreaList* map = nullptr;
  SceneView view;
  const MarkedTiles* marked_tiles = nullptr;  // tiles a node or station stands on
  float tile = 48.0f;
  float scale = 1.0f;  // tile / 48
  float clock = 0.0f;
  bool alt_palette = false;
};

// Pass 0 reads only `tiles`; every other pass only `records`.
void draw_terrain_pass(std::uint8_t pass, const TerrainPassContext& context, std::span<const game::Tile> tiles,
                       std::span<const TerrainTile> records);

// The grains and stones strewn over sand (band 4), path (3) and, for any
// other kind, the records of that kind (rock pebbles).
void draw_terrain_band(std::span<const TerrainTile> records, std::uint8_t band, float scale);

// Edge flags as the block pieces read them: {2, 0, 0, 0} for none.
std::array<std::uint8_t, 4> edge_bytes(const std::optional<SideFlags>& flags);

}  // namespace dm::client
