#pragma once
// Resolving a list's references to stored meshes: into the plain list the
// copying replay would have made, or straight into a renderer's upload
// memory. Both go through gather_list, so they cannot drift apart.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "shapes/list.hpp"

namespace dm::shapes {

struct ResolvedCounts {
  std::size_t vertices = 0;
  std::size_t indices = 0;
};

inline bool has_references(const ShapeList& list) { return !list.references.empty(); }

// The sizes of the list's vertices and indices once resolved.
inline ResolvedCounts resolved_counts(const ShapeList& list) {
  return {list.vertices.size() + list.referenced_vertices, list.indices.size() + list.referenced_indices};
}

// Empties `out` and fills it with the list's commands as the copying path
// makes them: each run of references a plain batch over the resolved
// indices, joined to a neighbouring batch that it continues in one state.
void resolve_commands(const ShapeList& list, std::vector<DrawCommand>& out);

// Writes the resolved vertices and indices, resolved_counts(list) of each:
// the list's own moved past the references before them, the referenced
// ones copied and widened with their base vertex. Returns the largest
// index written (0 when none).
std::uint32_t gather_list(const ShapeList& list, ShapeVertex* vertices, std::uint32_t* indices);

// Writes `n` indices of a stored mesh widened past `base`, as every
// referenced index is resolved. Returns the largest index written, or
// `largest` when that is larger.
std::uint32_t widen_indices(std::uint32_t* __restrict out, const std::uint16_t* __restrict from, std::size_t n,
                            std::uint32_t base, std::uint32_t largest = 0);

// The plain list (references off) that the same drawing makes without
// references, byte for byte.
ShapeList flatten(const ShapeList& list);

}  // namespace dm::shapes
