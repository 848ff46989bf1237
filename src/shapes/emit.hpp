#pragma once
// How a drawing operation hands over its geometry: while nothing records,
// into the list (a small one through a staging buffer, a large one straight
// in), or into the scratch mesh and pushed while a recording is active.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/invariant.hpp"
#include "shapes/list.hpp"
#include "shapes/prims.hpp"
#include "shapes/recording.hpp"

namespace dm::shapes {

// A mesh's indices are u16, so it holds at most this many vertices.
inline constexpr std::size_t MESH_VERTEX_LIMIT = 65536;

// Starts a batch of the list's state for the indices from `first` on.
void open_list_batch(ShapeList& list, std::uint32_t first);

// Gives the indices from `first` to the list's end, written straight into
// the list, to the last batch when it continues it with the same state, else
// to a new batch. Inline: nearly every operation only extends the last one.
inline void close_list_batch(ShapeList& list, std::uint32_t first) {
  if (!list.commands.empty()) {
    DrawCommand& last = list.commands.back();
    const bool same_clip = last.tag == TAG_DRAW_BATCH
                               ? list.clip.tag == 0
                               : last.tag == TAG_DRAW_BATCH_CLIPPED && list.clip.tag == 1 &&
                                     last.batch.clip_x == list.clip.x && last.batch.clip_y == list.clip.y &&
                                     last.batch.clip_w == list.clip.w && last.batch.clip_h == list.clip.h;
    if (same_clip && last.batch.end == first && last.batch.texture == list.texture &&
        last.batch.transform == list.transform && last.batch.blend == list.blend) {
      last.batch.end = static_cast<std::uint32_t>(list.indices.size());
      return;
    }
  }
  open_list_batch(list, first);
}

// The bytes of a colour, as to_rgba8 gives them. Art pushes runs of pieces
// in one colour, so the last conversion is kept; the cache is keyed on the
// colour's bits, so it only ever skips work.
inline std::array<std::uint8_t, 4> cached_rgba8(const Colour& colour) {
  struct Cache {
    std::array<std::uint32_t, 4> bits{};
    std::array<std::uint8_t, 4> bytes = to_rgba8(Colour{0, 0, 0, 0});
  };
  thread_local Cache cache;
  const std::array<std::uint32_t, 4> bits{std::bit_cast<std::uint32_t>(colour.r), std::bit_cast<std::uint32_t>(colour.g),
                                          std::bit_cast<std::uint32_t>(colour.b), std::bit_cast<std::uint32_t>(colour.a)};
  if (bits != cache.bits) {
    cache.bits = bits;
    cache.bytes = to_rgba8(colour);
  }
  return cache.bytes;
}

// Grows a vector by n and returns where the new items start.
template <class T>
T* grow(std::vector<T>& items, std::size_t n) {
  const std::size_t old = items.size();
  items.resize(old + n);
  return items.data() + old;
}

// Index `k` of a piece whose first vertex is `base`, in the target's type.
template <class I>
I index_at(I base, unsigned k) {
  return static_cast<I>(base + k);
}

// Where a small operation writes before its geometry is copied into the
// list: growing the list's vectors by resize would zero every new slot only
// for put to overwrite it, which costs more than the copy.
inline constexpr std::size_t STAGED_VERTICES = 72;
inline constexpr std::size_t STAGED_INDICES = 216;
struct StagedGeometry {
  std::vector<ShapeVertex> vertices = std::vector<ShapeVertex>(STAGED_VERTICES);
  std::vector<std::uint32_t> indices = std::vector<std::uint32_t>(STAGED_INDICES);
};
// The thread's staging buffers; stops the program while a drawing operation
// holds the scratch mesh (no operation runs inside another).
StagedGeometry& staged_geometry();
// Whether a drawing operation holds the thread's scratch mesh now.
bool scratch_mesh_held();

// One operation of `vertices` vertices and `indices` indices (more than
// none). `put` writes them through (vertex pointer, index pointer, index of
// the first vertex), the indices as u32 in the list or u16 in the mesh.
template <class Put>
void emit(std::size_t vertices, std::size_t indices, const Put& put) {
  if (recording_slot()) {
    ScratchMesh s;
    ShapeMesh& mesh = s.mesh();
    put(grow(mesh.vertices, vertices), grow(mesh.indices, indices), std::uint16_t{0});
    s.push();
    return;
  }
  StagedGeometry& staged = staged_geometry();
  ShapeList& list = shape_list();
  const auto base = static_cast<std::uint32_t>(list.vertices.size());
  const auto first = static_cast<std::uint32_t>(list.indices.size());
  if (vertices <= STAGED_VERTICES && indices <= STAGED_INDICES) {
    ShapeVertex* v = staged.vertices.data();
    std::uint32_t* i = staged.indices.data();
    put(v, i, base);
    list.vertices.insert(list.vertices.end(), v, v + vertices);
    list.indices.insert(list.indices.end(), i, i + indices);
  } else {
    put(grow(list.vertices, vertices), grow(list.indices, indices), base);
  }
  close_list_batch(list, first);
}

}  // namespace dm::shapes
