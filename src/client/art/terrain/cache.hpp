#pragma once
// The terrain step of the world view. With a cache key, the still passes of
// each 8 x 8 chunk are recorded once, kept per thread and replayed with a
// translation; only the waves and the surf are drawn afresh, over the tile
// records the chunk keeps for them. Without a key every pass is drawn live.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "client/art/terrain/passes.hpp"
#include "client/art/world/scene.hpp"
#include "shapes/list.hpp"

namespace dm::client {

struct ChunkKey {
  std::uint16_t x = 0;  // tile x >> 3
  std::uint16_t y = 0;
  friend bool operator==(const ChunkKey&, const ChunkKey&) = default;
};

inline void hash_append(base::SipHash13& h, const ChunkKey& k) {
  h.write_int(k.x);
  h.write_int(k.y);
}

struct RecordedPass {
  std::uint8_t pass = 0;
  std::vector<shapes::ShapeMesh> meshes;
};

struct ChunkEntry {
  // Ascending, only passes that drew something; shared with the lists that
  // refer to its meshes, never changed once recorded.
  std::shared_ptr<const std::vector<RecordedPass>> passes;
  std::vector<TerrainTile> live_tiles;   // what the waves and the surf read
  std::vector<game::Tile> marked;        // marked tiles of the chunk when it was recorded
  float last_used = 0.0f;                // scene seconds
};

// The records of the tiles with known ground, in the tiles' order.
std::vector<TerrainTile> collect_terrain_tiles(const game::AreaList& map, const SceneView& view,
                                               std::span<const game::Tile> tiles);

// The chunk's tiles inside the level's extent, rows top to bottom.
std::vector<game::Tile> chunk_tiles(ChunkKey key, std::uint16_t level, const SceneView& view);

// The still passes of one chunk, recorded; passes that draw nothing or
// could not be recorded are left out.
std::vector<RecordedPass> record_chunk_passes(const TerrainPassContext& context, std::span<const game::Tile> tiles,
                                              std::span<const TerrainTile> records);

struct TerrainInputs {
  const game::AreaList* map = nullptr;
  float clock = 0.0f;
  bool alt_palette = false;
  std::optional<std::uint64_t> terrain_cache_key;
};

void draw_terrain(const SceneView& view, std::span<const game::Tile> visible_tiles, const MarkedTiles& marked_tiles,
                  const TerrainInputs& inputs);

// For tests and benchmarks: the thread's cached chunks, and whether one is held.
std::size_t terrain_cache_size();
bool terrain_chunk_cached(ChunkKey key);

}  // namespace dm::client
