#include "shapes/recording.hpp"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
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
  ~RecordingSlots() { recording_detail::made_recording_slot = nullptr; }
};

RecordingSlots& slots() { return PerThread<RecordingSlots>::get(); }

// Walks the vertices (or indices) of a run of meshes as one sequence.
template <class Item, class Member>
class Flat {
 public:
  Flat(std::span<const ShapeMesh> meshes, Member member) : meshes_(meshes), member_(member) { skip_empty(); }
  bool done() const { return mesh_ == meshes_.size(); }
  const Item& item() const { return (meshes_[mesh_].*member_)[pos_]; }
  void next() {
    ++pos_;
    skip_empty();
  }

 private:
  void skip_empty() {
    while (mesh_ < meshes_.size() && pos_ >= (meshes_[mesh_].*member_).size()) {
      ++mesh_;
      pos_ = 0;
    }
  }
  std::span<const ShapeMesh> meshes_;
  Member member_;
  std::size_t mesh_ = 0;
  std::size_t pos_ = 0;
};

template <class Item, class Member, class Same>
bool sequences_equal(std::span<const ShapeMesh> a, std::span<const ShapeMesh> b, Member member, Same same) {
  Flat<Item, Member> fa(a, member);
  Flat<Item, Member> fb(b, member);
  for (; !fa.done() && !fb.done(); fa.next(), fb.next()) {
    if (!same(fa.item(), fb.item())) return false;
  }
  return fa.done() && fb.done();
}

bool same_vertex_key(const ShapeVertex& a, const ShapeVertex& b) {
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) && a.r == b.r &&
         a.g == b.g && a.b == b.b && a.a == b.a;
}

// Pushes each of `count` meshes, given as (vertices, indices) by `mesh`,
// moved by (x, y) and scaled by k about that point.
template <class MeshAt>
void replay(std::size_t count, const MeshAt& mesh, float x, float y, float k, const MeshOwner* owner = nullptr) {
  if (count == 0) return;
  if (!recording_slot()) {
    ShapeList& list = shape_list();
    const std::uint32_t previous = list.transform;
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
    list.transform = previous;
    return;
  }
  std::optional<RecordTransform>& slot = record_transform_slot();
  const std::optional<RecordTransform> previous = slot;
  const RecordTransform outer = previous.value_or(RecordTransform{});
  slot = RecordTransform{x * outer.scale + outer.offset_x, y * outer.scale + outer.offset_y, outer.scale * k};
  for (std::size_t i = 0; i < count; ++i) {
    const auto [vertices, indices] = mesh(i);
    push_mesh(vertices, indices);
  }
  record_transform_slot() = previous;
}

using MeshSpans = std::pair<std::span<const ShapeVertex>, std::span<const std::uint16_t>>;

void replay_meshes(std::span<const ShapeMesh> meshes, float x, float y, float k) {
  replay(
      meshes.size(), [meshes](std::size_t i) { return MeshSpans{meshes[i].vertices, meshes[i].indices}; }, x, y, k);
}

}  // namespace

ShapeRecording& recording_detail::make_recording_slot() {
  ShapeRecording& slot = slots().recording;
  made_recording_slot = &slot;
  return slot;
}
std::optional<RecordTransform>& record_transform_slot() { return slots().transform; }
bool& textured_quad_seen() { return slots().textured_quad_seen; }

ShapeRecording swap_recording(ShapeRecording next) {
  slots().sink.reset();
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
    s.moved.assign(vertices.begin(), vertices.end());
    move_by(*t, s.moved);
    s.sink->take(s.sink->context, s.moved, indices);
    return;
  }
  ShapeMesh copy;
  copy.vertices.assign(vertices.begin(), vertices.end());
  copy.indices.assign(indices.begin(), indices.end());
  if (t) move_by(*t, copy.vertices);
  s.recording->push_back(std::move(copy));
}

void draw_meshes_at(std::span<const ShapeMesh> meshes, float x, float y) { replay_meshes(meshes, x, y, 1.0f); }

void draw_meshes_at_scaled(std::span<const ShapeMesh> meshes, float x, float y, float k) {
  replay_meshes(meshes, x, y, k);
}

namespace {

void replay_pooled(std::span<const ShapeVertex> vertex_pool, std::span<const std::uint16_t> index_pool,
                   std::span<const PooledMesh> meshes, float x, float y, const MeshOwner* owner) {
  replay(
      meshes.size(),
      [&](std::size_t i) {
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
  return sequences_equal<ShapeVertex>(a, b, VertexMember{&ShapeMesh::vertices}, same_vertex_key) &&
         sequences_equal<std::uint16_t>(a, b, IndexMember{&ShapeMesh::indices},
                                        [](std::uint16_t p, std::uint16_t q) { return p == q; });
}

}  // namespace dm::shapes
