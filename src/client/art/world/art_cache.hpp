#pragma once
// Still pictures recorded once and replayed with a translation. Every
// picture is recorded twice, at two times; only when both recordings are
// complete and equal is it replayed, else it is marked to be drawn live.
// One cache per thread, borrowed for one lookup-and-draw at a time.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "base/siphash.hpp"
#include "client/art/walls/wall_piece.hpp"
#include "client/art/world/scene.hpp"
#include "game/state/map.hpp"
#include "shapes/list.hpp"
#include "shapes/recording.hpp"

namespace dm::client {

struct DecorArtKey {
  game::Tile tile;
  std::uint8_t rotation = 0;
  std::string_view decor;  // the definition's key
  friend bool operator==(const DecorArtKey&, const DecorArtKey&) = default;
};

struct WallArtKey {
  game::Tile tile;
  std::uint8_t direction = 0;
  WallNeighbour step_back = WallNeighbour::None;  // the wall context
  WallNeighbour step_forward = WallNeighbour::None;
  std::uint16_t run_back = 0;
  std::uint16_t run_forward = 0;
  std::string_view wall;  // the definition's key
  friend bool operator==(const WallArtKey&, const WallArtKey&) = default;
};

struct StoneArtKey {
  game::Tile tile;
  std::uint32_t index = 0;
  friend bool operator==(const StoneArtKey&, const StoneArtKey&) = default;
};

struct BushArtKey {
  game::Tile tile;
  std::uint32_t index = 0;
  friend bool operator==(const BushArtKey&, const BushArtKey&) = default;
};

// A resource node's still picture: it stands on its tile in its state.
struct NodeArtKey {
  game::Tile tile;
  bool depleted = false;
  std::string_view node;  // the definition's key
  friend bool operator==(const NodeArtKey&, const NodeArtKey&) = default;
};

// A station's picture while it neither flashes nor is in use.
struct StationArtKey {
  game::Tile tile;
  std::uint8_t rotation = 0;
  std::string_view station;  // the definition's key
  friend bool operator==(const StationArtKey&, const StationArtKey&) = default;
};

using ArtCacheKey = std::variant<DecorArtKey, WallArtKey, StoneArtKey, BushArtKey, NodeArtKey, StationArtKey>;

// A wall's key from its packed context (see TileSource::neighbourhood).
WallArtKey wall_art_key(game::Tile tile, std::uint8_t direction, std::uint64_t context, std::string_view wall);

// SipHash-1-3 over the variant's number and its fields in order.
std::uint64_t hash_art_cache_key(base::SipKeys keys, const ArtCacheKey& key);

struct ArtCacheKeyHash {
  base::SipKeys keys = base::fresh_sip_keys();
  std::size_t operator()(const ArtCacheKey& key) const { return static_cast<std::size_t>(hash_art_cache_key(keys, key)); }
};

struct ArtCacheEntry {
  bool recorded = false;  // false: drawn live every time
  // Its meshes, meshes[mesh_first, mesh_first + mesh_count) of the pools,
  // all lying in blocks[block].
  std::size_t mesh_first = 0;
  std::size_t mesh_count = 0;
  std::uint32_t block = 0;
  float last_use = 0.0f;  // scene seconds
};

// The cache's entries by key: linear probing over one power-of-two array of
// slots kept at most half full, so a lookup reads a slot or two of one array
// instead of a chain of separately allocated nodes. Entry pointers last
// until the next insert or erase.
class ArtCacheMap {
 public:
  ArtCacheEntry* find(const ArtCacheKey& key);
  // The key must be absent.
  ArtCacheEntry& insert(const ArtCacheKey& key, const ArtCacheEntry& entry);
  void clear();
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  template <class Visit>
  void for_each(const Visit& visit) {
    for (Slot& s : slots_) {
      if (s.used) visit(s.entry);
    }
  }
  // Drops every entry for which `due` holds; the others are placed anew.
  template <class Due>
  void erase_if(const Due& due) {
    bool any = false;
    for (Slot& s : slots_) {
      if (s.used && due(static_cast<const ArtCacheEntry&>(s.entry))) {
        s.used = false;
        --size_;
        any = true;
      }
    }
    if (any) rebuild(slots_.size());
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    bool used = false;
    ArtCacheKey key;
    ArtCacheEntry entry;
  };
  Slot& place(std::uint64_t hash);
  // Places the used slots anew in a table of `capacity` slots.
  void rebuild(std::size_t capacity);

  ArtCacheKeyHash hasher_;
  std::vector<Slot> slots_;
  std::vector<Slot> moving_;  // the survivors while they are placed anew
  std::size_t size_ = 0;
};

// A run of the pools' storage. It is only ever appended to, within the room
// reserved when it was made, so the bytes a frame's list refers to never
// move or change; storage no entry needs is dropped, and freed once the
// last list that refers to it lets go.
struct ArtPoolBlock {
  std::vector<shapes::ShapeVertex> vertices;
  std::vector<std::uint16_t> indices;
};

struct ArtPoolBlockSlot {
  std::shared_ptr<ArtPoolBlock> block;
  shapes::MeshOwner owner;  // the same block, as lists hold it
};

// Every recording's vertices and indices, held end to end in blocks in the
// order they were recorded (close to the order a frame draws them), so that
// a frame reads them as one sweep. Evicted entries leave their runs behind
// until they outweigh the live ones; then the live runs are copied into new
// blocks and the old ones dropped.
struct ArtCachePools {
  std::vector<ArtPoolBlockSlot> blocks;  // the last is appended to
  std::vector<shapes::PooledMesh> meshes;
  std::size_t vertices = 0;  // in all blocks
  std::size_t dead_vertices = 0;
  std::size_t dead_meshes = 0;
  std::vector<ArtCacheEntry*> order;  // reused by the packing
};

struct ArtCache {
  bool valid = false;
  // The view the recordings were made for; the screen offset is not part
  // of it, since recordings replay at any offset.
  std::uint64_t stamp = 0;
  std::uint16_t origin_x = 0;
  std::uint16_t origin_y = 0;
  std::uint32_t tile_size_bits = 0;
  std::uint16_t level = 0;
  ArtCacheMap entries;
  ArtCachePools pools;
  // No entry was last used before this (infinite while empty, NaN after a
  // NaN time), so eviction need not look while it is under 2 seconds old.
  float oldest_use = std::numeric_limits<float>::infinity();
};

// The thread's cache, borrowed until the guard goes; a nested borrow stops
// the program.
class ArtCacheBorrow {
 public:
  ArtCacheBorrow();
  ~ArtCacheBorrow();
  ArtCacheBorrow(const ArtCacheBorrow&) = delete;
  ArtCacheBorrow& operator=(const ArtCacheBorrow&) = delete;
  ArtCache& cache() { return cache_; }

 private:
  ArtCache& cache_;
};

// The entry for the key, or nullptr for a vacant slot.
ArtCacheEntry* cached_art_meshes(ArtCacheMap& entries, const ArtCacheKey& key);

// How a cached picture is drawn: into a view, at a time.
struct ArtDrawing {
  void (*draw)(const void* context, const SceneView& view, float time) = nullptr;
  const void* context = nullptr;
};

// What `draw` pushes, recorded and merged into few meshes; none when
// something in it could not be recorded (a textured quad). An outer
// recording waits meanwhile.
std::optional<std::vector<shapes::ShapeMesh>> record_merged(void (*draw)(const void* context), const void* context);

template <class Draw>
std::optional<std::vector<shapes::ShapeMesh>> record_merged(const Draw& draw) {
  return record_merged([](const void* c) { (*static_cast<const Draw*>(c))(); }, &draw);
}

// The recording times; a picture that differs between them is drawn live.
inline constexpr float ART_RECORD_TIMES[2] = {0.37f, 5.71f};

// Draws one picture through the cache: directly without a stamp, else by
// replaying its recording at the view's offset, recording it first on a miss.
void draw_cached_art(const ArtCacheKey& key, std::optional<std::uint64_t> stamp, const SceneView& view, float time,
                     ArtDrawing drawing);

template <class Draw>
void draw_cached_art(const ArtCacheKey& key, std::optional<std::uint64_t> stamp, const SceneView& view, float time,
                     const Draw& draw) {
  draw_cached_art(key, stamp, view, time,
                  ArtDrawing{[](const void* c, const SceneView& v, float t) { (*static_cast<const Draw*>(c))(v, t); },
                             &draw});
}

// Drops every entry last asked for 2 seconds or more before `time` (or
// whose age is not a number).
void evict_art_cache(float time);

// Entries the thread's cache holds, for tests and benchmarks.
std::size_t art_cache_size();

}  // namespace dm::client
