/*
 * Keeps recorded meshes of scene pictures so that unmoving ones need not be drawn afresh each
 * frame. On a miss, draw_cached_art records the picture at two times; equal recordings go into
 * shared pools and are replayed at the view's offset, others are marked to be drawn live. Entries
 * hold a block number and mesh range, so the map and the pools must be cleared or packed together.
 * A change of stamp or view empties both, and evict_art_cache drops entries unused for two
 * seconds. Access goes through ArtCacheBorrow, which stops the program on nested use.
 */
#include "client/art/world/art_cache.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <span>
#include <utility>

#include "base/invariant.hpp"
#include "shapes/mesh_builder.hpp"
#include "shapes/per_thread.hpp"
#include "shapes/recording.hpp"

namespace dm::client {
namespace {

struct ArtCacheCell {
  ArtCache cache;
  bool borrowed = false;
};

ArtCacheCell& cell() { return shapes::PerThread<ArtCacheCell>::get(); }

// What these overloads hash must also count in the key's equality: find compares hashes first, so
// equal keys with different hashes would miss each other.
void hash_fields(base::SipHash13& h, const DecorArtKey& k) {
  game::hash_append(h, k.tile);
  h.write_int(k.rotation);
  base::hash_append(h, k.decor);
}
// The neighbours and run lengths belong to the key because they change the picture: the same wall
// beside a doorway shows folded leaves.
void hash_fields(base::SipHash13& h, const WallArtKey& k) {
  game::hash_append(h, k.tile);
  h.write_int(k.direction);
  h.write_int(std::to_underlying(k.step_back));
  h.write_int(std::to_underlying(k.step_forward));
  h.write_int(k.run_back);
  h.write_int(k.run_forward);
  base::hash_append(h, k.wall);
}
void hash_fields(base::SipHash13& h, const StoneArtKey& k) {
  game::hash_append(h, k.tile);
  h.write_int(k.index);
}
void hash_fields(base::SipHash13& h, const BushArtKey& k) {
  game::hash_append(h, k.tile);
  h.write_int(k.index);
}
void hash_fields(base::SipHash13& h, const NodeArtKey& k) {
  game::hash_append(h, k.tile);
  h.write_int(static_cast<std::uint8_t>(k.depleted ? 1 : 0));
  base::hash_append(h, k.node);
}
void hash_fields(base::SipHash13& h, const StationArtKey& k) {
  game::hash_append(h, k.tile);
  h.write_int(k.rotation);
  base::hash_append(h, k.station);
}

// The picture drawn into the view moved to a zero offset at one time.
std::optional<std::vector<shapes::ShapeMesh>> record_once(const SceneView& view, float time, ArtDrawing drawing) {
  // Recording at offset zero lets one recording serve any scroll position, since the offset is
  // added when the meshes are drawn.
  SceneView at_zero = view;
  at_zero.offset_x = 0.0f;
  at_zero.offset_y = 0.0f;
  return record_merged([&] { drawing.draw(drawing.context, at_zero, time); });
}

// A block is made with room for this much, or for one larger recording.
constexpr std::size_t BLOCK_VERTICES = std::size_t{1} << 16;
constexpr std::size_t BLOCK_INDICES = std::size_t{1} << 17;

// The block a recording of `vertices` and `indices` goes into: the last
// while it has room, so that appending never moves what it holds.
std::uint32_t block_with_room(ArtCachePools& pools, std::size_t vertices, std::size_t indices) {
  // Room is measured by capacity, because growing a vector would move vertices that a draw list
  // may still refer to. Earlier blocks are not tried again: with 65000 of 65536 vertices used, a
  // request for 600 opens a new block.
  if (!pools.blocks.empty()) {
    const ArtPoolBlock& last = *pools.blocks.back().block;
    if (last.vertices.capacity() - last.vertices.size() >= vertices &&
        last.indices.capacity() - last.indices.size() >= indices)
      return static_cast<std::uint32_t>(pools.blocks.size() - 1);
  }
  auto block = std::make_shared<ArtPoolBlock>();
  block->vertices.reserve(std::max(BLOCK_VERTICES, vertices));
  block->indices.reserve(std::max(BLOCK_INDICES, indices));
  // The owner is taken before block is moved into the slot, so both share the same storage.
  shapes::MeshOwner owner = block;
  pools.blocks.push_back({std::move(block), std::move(owner)});
  return static_cast<std::uint32_t>(pools.blocks.size() - 1);
}

// Appends `count` meshes, given as (vertices, indices) by `mesh_at`, to one
// block of the pools for the entry, whose mesh_first is already set.
template <class Meshes>
void append_runs(ArtCachePools& pools, ArtCacheEntry& entry, std::size_t count, const Meshes& mesh_at) {
  // The totals come first so that the whole entry fits into one block, as it stores a single block
  // number. mesh_at is called twice for each index and must give the same spans both times.
  std::size_t vertices = 0;
  std::size_t indices = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const auto [v, x] = mesh_at(i);
    vertices += v.size();
    indices += x.size();
  }
  entry.block = block_with_room(pools, vertices, indices);
  ArtPoolBlock& block = *pools.blocks[entry.block].block;
  for (std::size_t i = 0; i < count; ++i) {
    const auto [v, x] = mesh_at(i);
    // The record is made before the insertions, while the sizes are still the start positions.
    // Indices are copied unchanged, so they keep counting from their own mesh's first vertex.
    pools.meshes.push_back({block.vertices.size(), v.size(), block.indices.size(), x.size()});
    block.vertices.insert(block.vertices.end(), v.begin(), v.end());
    block.indices.insert(block.indices.end(), x.begin(), x.end());
  }
  pools.vertices += vertices;
}

using MeshSpans = std::pair<std::span<const shapes::ShapeVertex>, std::span<const std::uint16_t>>;

// Appends a recording's meshes to the pools and points the entry at them.
void pool_meshes(ArtCachePools& pools, ArtCacheEntry& entry, std::span<const shapes::ShapeMesh> meshes) {
  entry.recorded = true;
  // Must be read before append_runs adds the meshes. An empty recording still counts as recorded,
  // with a count of 0, and draws nothing.
  entry.mesh_first = pools.meshes.size();
  entry.mesh_count = meshes.size();
  append_runs(pools, entry, meshes.size(),
              [meshes](std::size_t i) { return MeshSpans{meshes[i].vertices, meshes[i].indices}; });
}

// Entries that point into the pools must be gone by now, since their block and mesh numbers would
// refer to nothing.
void clear_pools(ArtCachePools& pools) {
  pools.blocks.clear();
  pools.meshes.clear();
  pools.vertices = 0;
  pools.dead_vertices = 0;
  pools.dead_meshes = 0;
}

// Copies the live entries' runs, in their order, into new blocks; the old
// blocks are dropped (and freed once no list refers to them).
void pack_pools(ArtCacheMap& entries, ArtCachePools& pools) {
  // The list holds pointers into the map's slots, so the map must not change until it is cleared
  // again below.
  pools.order.clear();
  entries.for_each([&pools](ArtCacheEntry& entry) {
    if (entry.recorded) pools.order.push_back(&entry);
  });
  std::sort(pools.order.begin(), pools.order.end(),
            [](const ArtCacheEntry* a, const ArtCacheEntry* b) { return a->mesh_first < b->mesh_first; });
  // The old blocks and mesh records are held here because the copying below reads from them while
  // the pools fill up anew.
  const std::vector<ArtPoolBlockSlot> old = std::exchange(pools.blocks, {});
  const std::vector<shapes::PooledMesh> old_meshes = std::exchange(pools.meshes, {});
  pools.vertices = 0;
  for (ArtCacheEntry* entry : pools.order) {
    const ArtPoolBlock& from = *old[entry->block].block;
    // The old position is saved before mesh_first is overwritten; the lambda needs it to find the
    // old records.
    const std::size_t first = entry->mesh_first;
    entry->mesh_first = pools.meshes.size();
    append_runs(pools, *entry, entry->mesh_count, [&](std::size_t i) {
      const shapes::PooledMesh& m = old_meshes[first + i];
      return MeshSpans{std::span(from.vertices).subspan(m.vertex_first, m.vertex_count),
                       std::span(from.indices).subspan(m.index_first, m.index_count)};
    });
  }
  pools.order.clear();
  pools.dead_vertices = 0;
  pools.dead_meshes = 0;
}

// The offset is left out because it is applied at drawing time, so scrolling by offset alone keeps
// the cache. The tile size is compared by its bits, so even a NaN matches itself.
bool same_view(const ArtCache& c, std::uint64_t stamp, const SceneView& v) {
  return c.valid && c.stamp == stamp && c.origin_x == v.origin_x && c.origin_y == v.origin_y &&
         c.tile_size_bits == std::bit_cast<std::uint32_t>(v.tile_size) && c.level == v.level;
}

}  // namespace

std::optional<std::vector<shapes::ShapeMesh>> record_merged(void (*draw)(const void*), const void* context) {
  // The flag, the transform and any recording under way are set aside and put back after the draw,
  // so this can run inside another recording without leaving a trace in it.
  bool& seen = shapes::textured_quad_seen();
  const bool old_seen = std::exchange(seen, false);
  std::optional<shapes::RecordTransform> old_transform = std::exchange(shapes::record_transform_slot(), std::nullopt);
  shapes::ShapeRecording outer = shapes::swap_recording(std::vector<shapes::ShapeMesh>{});
  draw(context);
  shapes::ShapeRecording made = shapes::swap_recording(std::move(outer));
  shapes::record_transform_slot() = old_transform;
  const bool incomplete = std::exchange(seen, old_seen);
  // A textured quad makes the recording incomplete, so the caller gets none and must draw the
  // picture live.
  if (incomplete || !made) return std::nullopt;
  shapes::MeshBuilder builder = shapes::collecting_mesh_builder();
  for (const shapes::ShapeMesh& mesh : *made) shapes::builder_append(builder, mesh.vertices, mesh.indices);
  // The flush must come before the meshes are taken, so that the last batch is among them.
  shapes::flush_builder(builder);
  std::vector<shapes::ShapeMesh> merged = std::move(*builder.meshes);
  shapes::drop_mesh_builder(builder);
  return merged;
}

// Splits the context word as neighbours_of does, so the key changes with what the wall drawer
// sees: 0x20102 is a doorway behind with a run of 2 and a wall ahead. Bits from 48 up are ignored.
WallArtKey wall_art_key(game::Tile tile, std::uint8_t direction, std::uint64_t context, std::string_view wall) {
  return WallArtKey{tile,
                    direction,
                    static_cast<WallNeighbour>(static_cast<std::uint8_t>(context)),
                    static_cast<WallNeighbour>(static_cast<std::uint8_t>(context >> 8)),
                    static_cast<std::uint16_t>(context >> 16),
                    static_cast<std::uint16_t>(context >> 32),
                    wall};
}

std::uint64_t hash_art_cache_key(base::SipKeys keys, const ArtCacheKey& key) {
  base::SipHash13 h(keys);
  // The kind goes in first, because a stone and a bush with the same tile and index would
  // otherwise hash alike.
  h.write_int(static_cast<std::uint8_t>(key.index()));
  std::visit([&h](const auto& k) { hash_fields(h, k); }, key);
  return h.finish();
}

ArtCacheBorrow::ArtCacheBorrow() : cache_(cell().cache) {
  ArtCacheCell& c = cell();
  if (c.borrowed) base::stop_program("already borrowed: the art cache is in use");
  c.borrowed = true;
}

ArtCacheBorrow::~ArtCacheBorrow() { cell().borrowed = false; }

ArtCacheEntry* ArtCacheMap::find(const ArtCacheKey& key) {
  // Besides saving work, this keeps a table without slots from computing its mask as 0 - 1.
  if (size_ == 0) return nullptr;
  const std::uint64_t hash = hasher_(key);
  const std::size_t mask = slots_.size() - 1;
  // Steps from the home slot to the next, wrapping at the end, until the key or an unused slot
  // turns up. insert keeps at least half the slots unused, so the walk ends.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& s = slots_[i];
    if (!s.used) return nullptr;
    if (s.hash == hash && s.key == key) return &s.entry;
  }
}

// Does not look for an equal key, and needs at least one unused slot to stop at.
ArtCacheMap::Slot& ArtCacheMap::place(std::uint64_t hash) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].used) i = (i + 1) & mask;
  return slots_[i];
}

ArtCacheEntry& ArtCacheMap::insert(const ArtCacheKey& key, const ArtCacheEntry& entry) {
  // The table starts at 64 slots and doubles, staying a power of two as the mask requires: 32
  // entries fit into 64 slots and the 33rd makes it 128. The key must be absent, and growing
  // invalidates entry pointers handed out earlier.
  if (2 * (size_ + 1) > slots_.size()) rebuild(std::max<std::size_t>(64, 2 * slots_.size()));
  const std::uint64_t hash = hasher_(key);
  Slot& s = place(hash);
  s = Slot{hash, true, key, entry};
  ++size_;
  return s.entry;
}

void ArtCacheMap::clear() {
  // The slots keep their storage, and the used flag alone decides whether their contents count.
  for (Slot& s : slots_) s.used = false;
  size_ = 0;
}

// Places the used slots again by their stored hashes. With an unchanged capacity this still closes
// gaps, which would end find's walk too early.
void ArtCacheMap::rebuild(std::size_t capacity) {
  moving_.clear();
  for (Slot& s : slots_) {
    if (s.used) moving_.push_back(s);
    s.used = false;
  }
  if (capacity != slots_.size()) slots_.assign(capacity, Slot{});
  for (const Slot& s : moving_) place(s.hash) = s;
  moving_.clear();
}

ArtCacheEntry* cached_art_meshes(ArtCacheMap& entries, const ArtCacheKey& key) { return entries.find(key); }

void draw_cached_art(const ArtCacheKey& key, std::optional<std::uint64_t> stamp, const SceneView& view, float time,
                     ArtDrawing drawing) {
  if (!stamp) {
    drawing.draw(drawing.context, view, time);
    return;
  }
  // The live drawing waits until the borrow has ended, so the flag carries the decision out of the
  // block.
  bool live = false;
  {
    ArtCacheBorrow borrow;
    ArtCache& cache = borrow.cache();
    if (!same_view(cache, *stamp, view)) {
      cache.entries.clear();
      clear_pools(cache.pools);
      cache.oldest_use = std::numeric_limits<float>::infinity();
      cache.stamp = *stamp;
      cache.origin_x = view.origin_x;
      cache.origin_y = view.origin_y;
      cache.tile_size_bits = std::bit_cast<std::uint32_t>(view.tile_size);
      cache.level = view.level;
      cache.valid = true;
    }
    ArtCacheEntry* entry = cached_art_meshes(cache.entries, key);
    if (entry == nullptr) {
      // The picture is drawn while the cache is borrowed: one that asks the
      // cache again is a broken invariant.
      std::optional<std::vector<shapes::ShapeMesh>> first = record_once(view, ART_RECORD_TIMES[0], drawing);
      std::optional<std::vector<shapes::ShapeMesh>> second = record_once(view, ART_RECORD_TIMES[1], drawing);
      ArtCacheEntry made;
      // Differing or incomplete recordings leave the entry unrecorded. It is inserted all the
      // same, so later frames go straight to live drawing without recording twice again.
      if (first && second && shapes::meshes_equal(*first, *second)) pool_meshes(cache.pools, made, *first);
      made.last_use = time;
      entry = &cache.entries.insert(key, made);
    }
    entry->last_use = time;
    // This is a lower bound, not raised when an old entry is used again. A NaN is stored too: the
    // early return in evict_art_cache is then not taken, and the scan drops entries whose age is
    // NaN.
    if (std::isnan(time) || time < cache.oldest_use) cache.oldest_use = time;
    if (entry->recorded) {
      const ArtCachePools& pools = cache.pools;
      const ArtPoolBlockSlot& block = pools.blocks[entry->block];
      shapes::draw_pooled_meshes_at(block.owner, block.block->vertices, block.block->indices,
                                    std::span(pools.meshes).subspan(entry->mesh_first, entry->mesh_count),
                                    view.offset_x, view.offset_y);
    } else {
      live = true;
    }
  }
  if (live) drawing.draw(drawing.context, view, time);
}

void evict_art_cache(float time) {
  ArtCacheBorrow borrow;
  ArtCache& cache = borrow.cache();
  // Every entry was used at the oldest use or later: none is due yet.
  if (time - cache.oldest_use < 2.0f) return;
  float oldest = std::numeric_limits<float>::infinity();
  ArtCachePools& pools = cache.pools;
  cache.entries.erase_if([time, &oldest, &pools](const ArtCacheEntry& entry) {
    const float age = time - entry.last_use;
    const bool due = std::isnan(age) || age >= 2.0f;
    if (!due) oldest = std::min(oldest, entry.last_use);
    if (due && entry.recorded) {
      // Erased entries leave their meshes in the pools, so they are counted as dead while the
      // entry can still name them.
      pools.dead_meshes += entry.mesh_count;
      for (std::size_t i = 0; i < entry.mesh_count; ++i) {
        pools.dead_vertices += pools.meshes[entry.mesh_first + i].vertex_count;
      }
    }
    return due;
  });
  // The scan has seen each remaining entry, so the bound is exact again.
  cache.oldest_use = oldest;
  // Packing waits until dead data outweighs live data, in vertices or in meshes: with 1600
  // vertices, 900 dead against 700 live triggers it. This spreads the cost of copying over many
  // evictions.
  if (cache.entries.empty()) {
    clear_pools(pools);
  } else if (pools.dead_vertices > pools.vertices - pools.dead_vertices ||
             pools.dead_meshes > pools.meshes.size() - pools.dead_meshes) {
    pack_pools(cache.entries, pools);
  }
}

// Counts live-drawn entries as well as recorded ones. It borrows the cache, so a picture being
// recorded must not call it.
std::size_t art_cache_size() {
  ArtCacheBorrow borrow;
  return borrow.cache().entries.size();
}

}  // namespace dm::client
