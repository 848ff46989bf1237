#pragma once
// Recording what the drawing operations push, and replaying it at an offset
// through the list's transforms without touching a vertex.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "shapes/list.hpp"

namespace dm::shapes {

// Applied to recorded positions: p × scale + offset. Only x and y change.
struct RecordTransform {
  float offset_x = 0;
  float offset_y = 0;
  float scale = 1;
};

// Present while a recording is active; holds the meshes captured so far.
using ShapeRecording = std::optional<std::vector<ShapeMesh>>;

namespace recording_detail {
// The thread's slot once made, so the look-up every drawing operation makes
// is one inline load; cleared as the slot is destroyed.
inline constinit thread_local ShapeRecording* made_recording_slot = nullptr;
ShapeRecording& make_recording_slot();
}  // namespace recording_detail

inline ShapeRecording& recording_slot() {
  if (ShapeRecording* made = recording_detail::made_recording_slot) [[likely]] return *made;
  return recording_detail::make_recording_slot();
}
std::optional<RecordTransform>& record_transform_slot();
// Set when something that cannot be recorded (a textured quad) was skipped.
bool& textured_quad_seen();

// Puts `next` in the recording slot and returns what was there. An empty
// vector starts a recording; handing back the previous value ends it.
// Either way the sink below is unset.
ShapeRecording swap_recording(ShapeRecording next);

// While set, the pieces recorded go to `take`, at their recorded positions,
// instead of into the recording's vector, so a recorder that merges them
// at once copies each piece once. A swap of the recording unsets it, so a
// recording made inside goes to its own vector; whoever set it sets it
// again once it has taken what the vector holds.
struct RecordSink {
  void (*take)(void* context, std::span<const ShapeVertex> vertices, std::span<const std::uint16_t> indices) =
      nullptr;
  void* context = nullptr;
};
std::optional<RecordSink>& record_sink_slot();

// Records one piece while a recording is active: moved by the record
// transform, to the sink when one is set, else appended to the recording.
void record_piece(std::span<const ShapeVertex> vertices, std::span<const std::uint16_t> indices);

// Draws stored meshes moved by (x, y): through one appended transform in the
// list, or folded into the record transform while recording.
void draw_meshes_at(std::span<const ShapeMesh> meshes, float x, float y);
// The same, for meshes in storage that `owner` keeps unchanged while it is
// held: a list that allows references refers to them instead of copying
// them. A recording still gets copies.
void draw_meshes_at(const MeshOwner& owner, std::span<const ShapeMesh> meshes, float x, float y);
// The same, also scaled by `k` about the offset point.
void draw_meshes_at_scaled(std::span<const ShapeMesh> meshes, float x, float y, float k);

// A stored mesh kept as runs of two shared pools, so that a store of many
// recordings reads them in one sweep rather than one allocation apiece.
struct PooledMesh {
  std::size_t vertex_first = 0;
  std::size_t vertex_count = 0;
  std::size_t index_first = 0;
  std::size_t index_count = 0;
};

// The same as draw_meshes_at, for meshes lying in the pools.
void draw_pooled_meshes_at(std::span<const ShapeVertex> vertex_pool, std::span<const std::uint16_t> index_pool,
                           std::span<const PooledMesh> meshes, float x, float y);

// The same, for pools in storage that `owner` keeps unchanged while it is
// held: a list that allows references refers to the meshes instead of
// copying them. A recording still gets copies.
void draw_pooled_meshes_at(const MeshOwner& owner, std::span<const ShapeVertex> vertex_pool,
                           std::span<const std::uint16_t> index_pool, std::span<const PooledMesh> meshes, float x,
                           float y);

// Whether two recordings draw the same shapes: vertex x, y and colour bits
// and the index sequence, across mesh boundaries; z and texture coordinates
// are ignored.
bool meshes_equal(std::span<const ShapeMesh> a, std::span<const ShapeMesh> b);

}  // namespace dm::shapes
