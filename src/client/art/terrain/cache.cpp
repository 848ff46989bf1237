/*
 * Paints the ground of the visible tiles, either directly or from meshes recorded per chunk. With
 * a cache key, draw_terrain first empties the thread's cache if the conditions of recording
 * changed, then drops chunks with new marks, records the missing ones, and replays them pass by
 * pass around the live waves and surf. Chunks are recorded at offset zero, and the view's offset
 * is added on replay, so scrolling within a tile needs no new recording. Entries that go unused
 * are swept at the end of the draw.
 */
#include "client/art/terrain/cache.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "base/invariant.hpp"
#include "client/art/world/art_cache.hpp"
#include "shapes/per_thread.hpp"
#include "shapes/recording.hpp"

namespace dm::client {
namespace {

using game::Tile;

// chunk_tiles also spells the chunk size out as 8 and 64, so a change here has to be made there
// too.
constexpr std::uint16_t CHUNK_SHIFT = 3;

// The fields after entries describe the frame the entries were recorded for. draw_terrain compares
// them with the current frame, and one difference empties the whole cache.
struct TerrainChunkCache {
  base::HashMap<ChunkKey, ChunkEntry> entries;
  std::uint64_t key = 0;
  std::uint16_t origin_x = 0;
  std::uint16_t origin_y = 0;
  std::uint32_t tile_size_bits = 0;
  std::uint16_t level = 0;
  std::optional<bool> alt_palette;  // none before the first frame, so the first frame starts empty
};

struct TerrainCacheCell {
  TerrainChunkCache cache;
  bool borrowed = false;
};

// Exclusive use of the thread's cache for the life of the object. A second borrow on the same
// thread stops the program instead of changing entries that the first holder still points to.
// Copying is deleted because the first copy destroyed would release the flag early.
class TerrainCacheBorrow {
 public:
  TerrainCacheBorrow() : cell_(shapes::PerThread<TerrainCacheCell>::get()) {
    if (cell_.borrowed) base::stop_program("already borrowed: the terrain cache is in use");
    cell_.borrowed = true;
  }
  ~TerrainCacheBorrow() { cell_.borrowed = false; }
  TerrainCacheBorrow(const TerrainCacheBorrow&) = delete;
  TerrainCacheBorrow& operator=(const TerrainCacheBorrow&) = delete;
  TerrainChunkCache& cache() { return cell_.cache; }

 private:
  TerrainCacheCell& cell_;
};

const game::AreaList& map_or_empty(const game::AreaList* map) {
  static const game::AreaList NO_MAP;
  return map ? *map : NO_MAP;
}

ChunkKey chunk_of(Tile t) {
  return {static_cast<std::uint16_t>(t.x >> CHUNK_SHIFT), static_cast<std::uint16_t>(t.y >> CHUNK_SHIFT)};
}

// Matches what the two live passes read: waves take water and bridges, surf takes land with a
// shore. A kind added to either pass must be let through here, or it vanishes when the cache is
// on.
bool keeps_for_live(const TerrainTile& r) {
  return r.kind == game::GroundKind::Water || r.kind == game::GroundKind::Bridge || r.shore.has_value();
}

TerrainPassContext context_of(const TerrainInputs& in, const SceneView& view, const MarkedTiles& marked, float clock) {
  return {in.map, view, &marked, view.tile_size, view.tile_size / 48.0f, clock, in.alt_palette};
}

// The direct order: passes 11, 14 and 17 are the bands.
void draw_all_passes(const TerrainPassContext& ctx, std::span<const Tile> tiles, std::span<const TerrainTile> records) {
  for (std::uint8_t pass = 0; pass < TERRAIN_PASS_COUNT; ++pass) draw_terrain_pass(pass, ctx, tiles, records);
}

// The offset is zeroed and the clock is 0, so the meshes hold nothing that changes from frame to
// frame. The marked tiles are remembered for draw_terrain to compare later, and last_used is left
// for the caller to set.
ChunkEntry record_chunk(ChunkKey key, const TerrainInputs& in, const SceneView& view, const MarkedTiles& marked) {
  SceneView at_zero = view;
  at_zero.offset_x = 0.0f;
  at_zero.offset_y = 0.0f;
  const std::vector<Tile> tiles = chunk_tiles(key, view.level, view);
  const std::vector<TerrainTile> records = collect_terrain_tiles(map_or_empty(in.map), at_zero, tiles);
  ChunkEntry entry;
  entry.passes = std::make_shared<const std::vector<RecordedPass>>(
      record_chunk_passes(context_of(in, at_zero, marked, 0.0f), tiles, records));
  for (const Tile& t : tiles)
    if (marked.contains(t)) entry.marked.push_back(t);
  for (const TerrainTile& r : records)
    if (keeps_for_live(r)) entry.live_tiles.push_back(r);
  return entry;
}

// Width and height are differences of two edges, so a tile's right edge comes from the same
// formula as its neighbour's left edge. With origin 5, size 48 and offset 10, tile 3 has dx = -2
// and spans -86 to -38.
shapes::Rect rect_in(const SceneView& v, std::uint16_t x, std::uint16_t y) {
  const auto edge = [](std::int32_t d, float size, float offset) { return static_cast<float>(d) * size + offset; };
  const std::int32_t dx = std::int32_t{x} - v.origin_x, dy = std::int32_t{y} - v.origin_y;
  const float left = edge(dx, v.tile_size, v.offset_x), top = edge(dy, v.tile_size, v.offset_y);
  return {left, top, edge(dx + 1, v.tile_size, v.offset_x) - left, edge(dy + 1, v.tile_size, v.offset_y) - top};
}

}  // namespace

std::vector<TerrainTile> collect_terrain_tiles(const game::AreaList& map, const SceneView& view,
                                               std::span<const Tile> tiles) {
  std::vector<TerrainTile> records;
  records.reserve(4);
  TerrainTileCursor cursor{tiles, 0, &map, view};
  while (const std::optional<TerrainTile> next = next_terrain_tile(cursor)) records.push_back(*next);
  return records;
}

std::vector<Tile> chunk_tiles(ChunkKey key, std::uint16_t level, const SceneView& view) {
  const std::uint32_t x0 = game::sector_to_tile(view.sector_x), y0 = game::sector_to_tile(view.sector_y);
  const std::uint32_t x1 = x0 + view.level_width, y1 = y0 + view.level_height;
  const std::uint32_t cx = std::uint32_t{key.x} << CHUNK_SHIFT, cy = std::uint32_t{key.y} << CHUNK_SHIFT;
  std::vector<Tile> tiles;
  tiles.reserve(64);
  // Counting in 32 bits lets the last chunk, tiles 65528 to 65535, end the loop; a 16-bit counter
  // would wrap to 0. The level's extent is half open: x1 and y1 lie outside.
  for (std::uint32_t y = cy; y < cy + 8 && y <= 65535; ++y) {
    if (y < y0 || y >= y1) continue;
    for (std::uint32_t x = cx; x < cx + 8 && x <= 65535; ++x) {
      if (x < x0 || x >= x1) continue;
      tiles.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), level});
    }
  }
  return tiles;
}

std::vector<RecordedPass> record_chunk_passes(const TerrainPassContext& ctx, std::span<const Tile> tiles,
                                              std::span<const TerrainTile> records) {
  std::vector<RecordedPass> passes;
  for (std::uint8_t pass = 0; pass < TERRAIN_PASS_COUNT; ++pass) {
    if (pass == PASS_WAVES || pass == PASS_SURF) continue;
    std::optional<std::vector<shapes::ShapeMesh>> meshes =
        record_merged([&] { draw_terrain_pass(pass, ctx, tiles, records); });
    if (!meshes || meshes->empty()) continue;
    passes.push_back({pass, std::move(*meshes)});
  }
  return passes;
}

void draw_terrain(const SceneView& view, std::span<const Tile> visible_tiles, const MarkedTiles& marked,
                  const TerrainInputs& in) {
  const game::AreaList& map = map_or_empty(in.map);
  if (!in.terrain_cache_key) {
    const std::vector<TerrainTile> records = collect_terrain_tiles(map, view, visible_tiles);
    draw_all_passes(context_of(in, view, marked, in.clock), visible_tiles, records);
    return;
  }
  TerrainCacheBorrow borrow;
  TerrainChunkCache& cache = borrow.cache();
  const std::uint32_t size_bits = std::bit_cast<std::uint32_t>(view.tile_size);
  // The offset and the clock are left out on purpose, since replay adds the one and the recorded
  // passes ignore the other. The tile size is compared by its bits, so only an identical value
  // keeps the entries.
  if (!cache.alt_palette.has_value() || cache.key != *in.terrain_cache_key || cache.origin_x != view.origin_x ||
      cache.origin_y != view.origin_y || cache.tile_size_bits != size_bits || cache.level != view.level ||
      cache.alt_palette != in.alt_palette) {
    cache.entries.clear();
    cache.key = *in.terrain_cache_key;
    cache.origin_x = view.origin_x;
    cache.origin_y = view.origin_y;
    cache.tile_size_bits = size_bits;
    cache.level = view.level;
    cache.alt_palette = in.alt_palette;
  }
  // A thing newly standing on a chunk changes its grass: record it again.
  for (const Tile& t : marked) {
    // Done before the lookup below, so that a dropped chunk is recorded again in this same frame.
    const auto it = cache.entries.find(chunk_of(t));
    if (it != cache.entries.end() && std::find(it->second.marked.begin(), it->second.marked.end(), t) ==
                                         it->second.marked.end()) {
      cache.entries.erase(it);
    }
  }
  thread_local std::vector<ChunkKey> visible;
  visible.clear();
  for (const Tile& t : visible_tiles) visible.push_back(chunk_of(t));
  // Sorting brings equal keys together, which unique needs. Tiles at x = 7, 8 and 9 in one row
  // give chunks 0, 1, 1 and end as 0, 1.
  std::sort(visible.begin(), visible.end(), [](ChunkKey a, ChunkKey b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  visible.erase(std::unique(visible.begin(), visible.end()), visible.end());

  // These point into cache.entries while later chunks are still being added, so the map has to
  // keep its values in place when it grows.
  thread_local std::vector<const ChunkEntry*> shown;
  shown.clear();
  for (const ChunkKey key : visible) {
    auto it = cache.entries.find(key);
    if (it == cache.entries.end()) it = cache.entries.emplace(key, record_chunk(key, in, view, marked)).first;
    it->second.last_used = in.clock;
    shown.push_back(&it->second);
  }
  thread_local std::vector<TerrainTile> live;
  live.clear();
  for (const ChunkEntry* entry : shown) {
    for (TerrainTile r : entry->live_tiles) {
      // The kept rectangle was measured at offset zero; the live passes need it at the current
      // scroll position.
      r.rect = rect_in(view, r.x, r.y);
      live.push_back(r);
    }
  }
  const TerrainPassContext live_ctx = context_of(in, view, marked, in.clock);
  // One pass runs over all shown chunks before the next begins. Finishing chunk by chunk would let
  // the background of one cover shapes that reach over from its neighbour.
  for (std::uint8_t pass = 0; pass < TERRAIN_PASS_COUNT; ++pass) {
    if (pass == PASS_WAVES || pass == PASS_SURF) {
      draw_terrain_pass(pass, live_ctx, {}, live);
      continue;
    }
    for (const ChunkEntry* entry : shown) {
      for (const RecordedPass& recorded : *entry->passes) {
        if (recorded.pass != pass) continue;
        const shapes::MeshOwner owner = entry->passes;
        shapes::draw_meshes_at(owner, recorded.meshes, view.offset_x, view.offset_y);
      }
    }
  }
  const float clock = in.clock;
  // Drops chunks unused for two seconds or more: at clock 12, one last used at 10 goes and one
  // used at 10.5 stays. The negated test also drops an entry whose age is not a number.
  std::erase_if(cache.entries, [clock](const auto& slot) { return !(2.0f > clock - slot.second.last_used); });
}

std::size_t terrain_cache_size() {
  TerrainCacheBorrow borrow;
  return borrow.cache().entries.size();
}

// Borrows too, so calling this while draw_terrain runs on the same thread stops the program.
bool terrain_chunk_cached(ChunkKey key) {
  TerrainCacheBorrow borrow;
  return borrow.cache().entries.contains(key);
}

}  // namespace dm::client
