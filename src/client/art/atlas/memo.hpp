#pragma once
// The world map view: the parchment frame and compass, and every cell in
// view drawn layer by layer from a per-thread memo of recorded layers, so a
// cell is drawn afresh only when what is known of it, or around it, changes.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "base/siphash.hpp"
#include "client/art/atlas/grid.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// Draws one layer of cell (d.cx, d.cy).
void draw_map_layer(MapLayer layer, const MapDraw& d);

// Draws the whole map clipped to the viewport's rectangle, and puts the
// caller's clip back.
void draw_map_view(const MapViewRequest& request, const MapViewport& viewport);

// A layer slot: nothing drawn, drawn fresh every frame, or recorded. The
// recorded meshes are shared with the lists that refer to them and never
// changed while a list holds them: a re-recording makes new ones.
struct MapLive {};
using MapLayerMeshes = std::shared_ptr<const std::vector<shapes::ShapeMesh>>;
using MapLayerSlot = std::variant<std::monostate, MapLive, MapLayerMeshes>;

struct MapMemoEntry {
  std::uint64_t stamp = 0;
  std::array<MapLayerSlot, MAP_LAYER_COUNT> layers;
  std::uint64_t last_used = 0;
};

struct MapMemoSlot {
  bool valid = false;
  std::uint32_t zoom_bits = 0;
  std::uint32_t seed = 0;
  std::uint8_t hidden_signs = 0;
  std::uint64_t frame = 0;
  base::HashMap<std::uint64_t, MapMemoEntry> entries;
};

inline constexpr std::size_t MAP_MEMO_SLOTS = 2;
// Entries unused for this many frames are dropped.
inline constexpr std::uint64_t MAP_MEMO_FRAMES = 120;

// The pieces one layer recorded, merged into meshes exactly as a collecting
// mesh builder merges them (the same meshes, vertex for vertex and index for
// index). The storage of spares[i] is taken for the i-th mesh when its
// capacity fits that mesh, so a re-record allocates nothing new.
std::vector<shapes::ShapeMesh> merge_map_pieces(std::span<const shapes::ShapeMesh> pieces,
                                                std::span<shapes::ShapeMesh> spares);

// The thread's memo slot, for tests and benchmarks; a slot past the last
// stops the program.
const MapMemoSlot& map_memo_slot(MemoSlot slot);

}  // namespace dm::client
