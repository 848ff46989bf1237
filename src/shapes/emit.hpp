#pragma once
// How a drawing operation hands over its geometry: written straight into
// the list while nothing records, so it is copied once, or into the scratch
// mesh and pushed while a recording is active.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/invariant.hpp"
#include "shapes/list.hpp"
#include "shapes/prims.hpp"
#include "shapes/recording.hpp"

namespace dm::shapes {

// Gives the indices from `first` to the list's end, written straight into
// the list, to the last batch when it continues it with the same state, else
// to a new batch.
void close_list_batch(ShapeList& list, std::uint32_t first);

// Whether a drawing operation holds the thread's scratch mesh now.
bool scratch_mesh_held();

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
  // The same rule as taking the scratch mesh: no operation inside another.
  base::require(!scratch_mesh_held(), "no drawing operation runs inside another's use of the scratch mesh");
  ShapeList& list = shape_list();
  const auto base = static_cast<std::uint32_t>(list.vertices.size());
  const auto first = static_cast<std::uint32_t>(list.indices.size());
  put(grow(list.vertices, vertices), grow(list.indices, indices), base);
  close_list_batch(list, first);
}

}  // namespace dm::shapes
