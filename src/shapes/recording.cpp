/*
 * Keeps each thread's recording state and replays stored meshes, either into that state or onto
 * the thread's shape list. With no recording active, a replay appends one matrix to the list and
 * adds its meshes under it; while recording, it folds its offset and scale into the record
 * transform and pushes each mesh from there. record_piece is where a captured piece gets that
 * transform applied and goes to the sink or the recording. Both ways set their transform before
 * the meshes and put the previous one back afterwards, so replays can nest.
 */
#include "shapes/recording.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "shapes/per_thread.hpp"

namespace dm::shapes {
namespace {

struct RecordingSlots {
  ShapeRecording recording;
  std::optional<RecordTransform> transform;
  bool textured_quad_seen = false;
  std::optional<RecordSink> sink;
  std::vector<ShapeVertex> moved;  // a piece's vertices under the transform, for the sink
  // recording_slot() returns this pointer without asking whether the slots still live, so it must
  // not outlast them.
  ~RecordingSlots() { recording_detail::made_recording_slot = nullptr; }
};

RecordingSlots& slots() { return PerThread<RecordingSlots>::get(); }

// Whether the vertices (or indices) of two runs of meshes, each run taken as
// one sequence, are the same item for item; compared a stretch at a time,
// where neither side crosses into its next mesh.
template <class Member, class SameStretch>
bool sequences_equal(std::span<const ShapeMesh> a, std::span<const ShapeMesh> b, Member member,
                     const SameStretch& same) {
  // Each side has its own cursor, a mesh and a place in it. With meshes of 3 and 5 vertices
  // against one of 8, the first pass compares 3 items and the second 5.
  std::size_t mesh_a = 0, at_a = 0, mesh_b = 0, at_b = 0;
  for (;;) {
    // Steps over finished and empty meshes, so empty ones count for nothing and both sides have an
    // item left when a stretch is measured; n is then at least 1 and the loop moves on.
    for (; mesh_a < a.size() && at_a >= (a[mesh_a].*member).size(); ++mesh_a) at_a = 0;
    for (; mesh_b < b.size() && at_b >= (b[mesh_b].*member).size(); ++mesh_b) at_b = 0;
    // Equal only when both run out together; a side with items left is the longer sequence.
    if (mesh_a == a.size() || mesh_b == b.size()) return mesh_a == a.size() && mesh_b == b.size();
    const auto& items_a = a[mesh_a].*member;
    const auto& items_b = b[mesh_b].*member;
    const std::size_t n = std::min(items_a.size() - at_a, items_b.size() - at_b);
    if (!same(items_a.data() + at_a, items_b.data() + at_b, n)) return false;
    at_a += n;
    at_b += n;
  }
}

bool same_vertex_key(const ShapeVertex& a, const ShapeVertex& b) {
  // Comparing bits makes 0.0 differ from -0.0 and lets a NaN equal the same NaN.
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) && a.r == b.r &&
         a.g == b.g && a.b == b.b && a.a == b.a;
}

// Pushes each of `count` meshes, given as (vertices, indices) by `mesh`,
// moved by (x, y) and scaled by k about that point.
template <class MeshAt>
void replay(std::size_t count, const MeshAt& mesh, float x, float y, float k, const MeshOwner* owner = nullptr) {
  // Without meshes no transform is appended to the list.
  if (count == 0) return;
  if (!recording_slot()) {
    ShapeList& list = shape_list();
    const std::uint32_t previous = list.transform;
    // This reference holds only until the push_back below, which may move the matrices, so the
    // product is finished in `m` first.
    const Matrix4& outer = list.transforms[previous];
    // Under the identity the product is the translation itself, its zeros
    // positive as the sum makes them; infinities would spread NaNs instead.
    Matrix4 m = std::isfinite(x) && std::isfinite(y) && outer == Matrix4::identity()
                    ? Matrix4::translation(x + 0.0f, y + 0.0f, 0.0f)
                    : outer * Matrix4::translation(x, y, 0.0f);
    if (k != 1.0f) m = m * Matrix4::scaling(k, k, 1.0f);
    list.transforms.push_back(m);
    list.transform = static_cast<std::uint32_t>(list.transforms.size() - 1);
    // Nothing records here, so each mesh goes straight onto the list as
    // push_mesh would put it, without asking for the slots once a mesh.
    if (owner != nullptr && *owner && list.allow_references) {
      // Only a held owner and a list that allows references lead here, because the list then
      // points into the owner's storage after this call returns. Everything else is copied below.
      for (std::size_t i = 0; i < count; ++i) {
        const auto [vertices, indices] = mesh(i);
        if (!indices.empty()) append_stored_mesh(list, *owner, vertices, indices);
      }
    } else {
      for (std::size_t i = 0; i < count; ++i) {
        const auto [vertices, indices] = mesh(i);
        if (!indices.empty()) append_mesh_to_list(list, vertices, indices);
      }
    }
    // Only the current index goes back; the appended matrix stays, since the meshes just added
    // refer to it by index.
    list.transform = previous;
    return;
  }
  std::optional<RecordTransform>& slot = record_transform_slot();
  const std::optional<RecordTransform> previous = slot;
  const RecordTransform outer = previous.value_or(RecordTransform{});
  // Inner scale and offset apply first, then the outer ones. With outer offset 10 and scale 2, a
  // replay at x = 3 with k = 0.5 gives offset 16 and scale 1, so a vertex at 4 lands on 20, as (4
  // × 0.5 + 3) × 2 + 10 does.
  slot = RecordTransform{x * outer.scale + outer.offset_x, y * outer.scale + outer.offset_y, outer.scale * k};
  for (std::size_t i = 0; i < count; ++i) {
    const auto [vertices, indices] = mesh(i);
    push_mesh(vertices, indices);
  }
  // An absent transform goes back as absent, not as an identity, so later pieces skip the moving
  // step in record_piece.
  record_transform_slot() = previous;
}

using MeshSpans = std::pair<std::span<const ShapeVertex>, std::span<const std::uint16_t>>;

void replay_meshes(std::span<const ShapeMesh> meshes, float x, float y, float k, const MeshOwner* owner = nullptr) {
  replay(
      meshes.size(), [meshes](std::size_t i) { return MeshSpans{meshes[i].vertices, meshes[i].indices}; }, x, y, k,
      owner);
}

}  // namespace

ShapeRecording& recording_detail::make_recording_slot() {
  ShapeRecording& slot = slots().recording;
  // The pointer stays good across swap_recording, which exchanges the value inside the slot and
  // leaves the slot where it is.
  made_recording_slot = &slot;
  return slot;
}
std::optional<RecordTransform>& record_transform_slot() { return slots().transform; }
bool& textured_quad_seen() { return slots().textured_quad_seen; }

ShapeRecording swap_recording(ShapeRecording next) {
  slots().sink.reset();
  // The record transform is not touched, so a recording begun inside a replay still has its pieces
  // moved by it.
  return std::exchange(slots().recording, std::move(next));
}

std::optional<RecordSink>& record_sink_slot() { return slots().sink; }

namespace {

void move_by(const RecordTransform& t, std::span<ShapeVertex> vertices) {
  for (ShapeVertex& v : vertices) {
    v.x = v.x * t.scale + t.offset_x;
    v.y = v.y * t.scale + t.offset_y;
  }
}

}  // namespace

void record_piece(std::span<const ShapeVertex> vertices, std::span<const std::uint16_t> indices) {
  RecordingSlots& s = slots();
  const std::optional<RecordTransform>& t = s.transform;
  if (s.sink) {
    if (!t) {
      s.sink->take(s.sink->context, vertices, indices);
      return;
    }
    // The vector keeps its capacity from piece to piece. The sink must use or copy the vertices
    // before it returns, as the next moved piece overwrites them.
    s.moved.assign(vertices.begin(), vertices.end());
    move_by(*t, s.moved);
    s.sink->take(s.sink->context, s.moved, indices);
    return;
  }
  ShapeMesh copy;
  copy.vertices.assign(vertices.begin(), vertices.end());
  copy.indices.assign(indices.begin(), indices.end());
  if (t) move_by(*t, copy.vertices);
  // With no sink set a recording has to be active here, since the optional is dereferenced
  // unasked.
  s.recording->push_back(std::move(copy));
}

void draw_meshes_at(std::span<const ShapeMesh> meshes, float x, float y) { replay_meshes(meshes, x, y, 1.0f); }

void draw_meshes_at(const MeshOwner& owner, std::span<const ShapeMesh> meshes, float x, float y) {
  replay_meshes(meshes, x, y, 1.0f, &owner);
}

void draw_meshes_at_scaled(std::span<const ShapeMesh> meshes, float x, float y, float k) {
  // No owner is passed, so a scaled replay copies its meshes even into a list that allows
  // references.
  replay_meshes(meshes, x, y, k);
}

namespace {

void replay_pooled(std::span<const ShapeVertex> vertex_pool, std::span<const std::uint16_t> index_pool,
                   std::span<const PooledMesh> meshes, float x, float y, const MeshOwner* owner) {
  replay(
      meshes.size(),
      [&](std::size_t i) {
        // The runs must lie inside the pools. Indices count from the mesh's own first vertex: with
        // vertex_first 40, index 2 means pool vertex 42.
        const PooledMesh& m = meshes[i];
        return MeshSpans{vertex_pool.subspan(m.vertex_first, m.vertex_count),
                         index_pool.subspan(m.index_first, m.index_count)};
      },
      x, y, 1.0f, owner);
}

}  // namespace

void draw_pooled_meshes_at(std::span<const ShapeVertex> vertex_pool, std::span<const std::uint16_t> index_pool,
                           std::span<const PooledMesh> meshes, float x, float y) {
  replay_pooled(vertex_pool, index_pool, meshes, x, y, nullptr);
}

void draw_pooled_meshes_at(const MeshOwner& owner, std::span<const ShapeVertex> vertex_pool,
                           std::span<const std::uint16_t> index_pool, std::span<const PooledMesh> meshes, float x,
                           float y) {
  replay_pooled(vertex_pool, index_pool, meshes, x, y, &owner);
}

bool meshes_equal(std::span<const ShapeMesh> a, std::span<const ShapeMesh> b) {
  using VertexMember = std::vector<ShapeVertex> ShapeMesh::*;
  using IndexMember = std::vector<std::uint16_t> ShapeMesh::*;
  // Indices are compared as stored, without rebasing: two quads in one mesh, using 0 to 3 and 4 to
  // 7, differ from the same quads in two meshes that each use 0 to 3.
  return sequences_equal(a, b, VertexMember{&ShapeMesh::vertices},
                         [](const ShapeVertex* p, const ShapeVertex* q, std::size_t n) {
                           for (std::size_t k = 0; k < n; ++k) {
                             if (!same_vertex_key(p[k], q[k])) return false;
                           }
                           return true;
                         }) &&
         sequences_equal(a, b, IndexMember{&ShapeMesh::indices},
                         [](const std::uint16_t* p, const std::uint16_t* q, std::size_t n) {
                           return std::memcmp(p, q, n * sizeof(std::uint16_t)) == 0;
                         });
}

}  // namespace dm::shapes
