#pragma once
// Gathers many small pieces of geometry into few large meshes: drawn as it
// fills (direct mode) or kept for a cache to replay (collecting mode).
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "shapes/list.hpp"

namespace dm::shapes {

// Flushed before an addition would pass these (the exact test is per
// operation); no flushed mesh ever needs an index past u16.
inline constexpr std::size_t BUILDER_VERTEX_LIMIT = 9000;
inline constexpr std::size_t BUILDER_INDEX_LIMIT = 4800;

struct MeshBuilder {
  std::vector<ShapeVertex> vertices;
  std::vector<std::uint16_t> indices;
  // Absent: direct mode. Present: collecting mode, the finished meshes.
  std::optional<std::vector<ShapeMesh>> meshes;
};

using BuilderBuffers = std::pair<std::vector<ShapeVertex>, std::vector<std::uint16_t>>;

// The thread's spare pair of emptied buffers, reused by direct builders.
std::optional<BuilderBuffers>& builder_buffer_slot();

// Direct mode, on the spare buffers when there are some.
MeshBuilder direct_mesh_builder();
MeshBuilder collecting_mesh_builder();

// Direct: pushes what has indices, then empties. Collecting: moves what has
// indices into a new, shrunk mesh in `meshes`.
void flush_builder(MeshBuilder& builder);

// A closed fan of n rim points around (cx, cy), in the builder's fixed
// stone colour; n triangles.
void builder_fan(MeshBuilder& builder, float cx, float cy, std::span<const Point> rim);
// The band between two polylines over the pairs both have.
void builder_band(MeshBuilder& builder, std::span<const Point> a, std::span<const Point> b,
                  const Colour& colour);
// A ready mesh, its indices moved past the vertices already held.
void builder_append(MeshBuilder& builder, std::span<const ShapeVertex> vertices,
                    std::span<const std::uint16_t> indices);

// Gives a direct builder's emptied buffers back to the spare slot.
void return_builder_buffers(MeshBuilder& builder);
void drop_mesh_builder(MeshBuilder& builder);

}  // namespace dm::shapes
