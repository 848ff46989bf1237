/*
 * Gathers fans, bands and ready-made meshes into one vertex and index buffer, splitting large
 * shapes so that indices fit u16. Adding a shape first flushes what is pending if the builder
 * limits would be passed; a direct builder flushes to push_mesh, a collecting one into its own
 * mesh list. The last shapes stay pending, so callers must flush before returning or dropping the
 * builder. Direct builders reuse one pair of buffers per thread.
 */
#include "shapes/mesh_builder.hpp"

#include <algorithm>

#include "shapes/per_thread.hpp"

namespace dm::shapes {
namespace {

constexpr std::size_t U16_VERTICES = 65536;
constexpr std::uint8_t FAN_COLOUR[4] = {162, 152, 138, 255};

struct BufferSlot {
  std::optional<BuilderBuffers> buffers;
};

ShapeVertex fan_vertex(Point p) {
  return {p.x, p.y, 0.0f, 0.0f, 0.0f, FAN_COLOUR[0], FAN_COLOUR[1], FAN_COLOUR[2], FAN_COLOUR[3]};
}

// Makes room by flushing before the addition. A single shape may still exceed the limits by
// itself, so callers check the u16 range separately.
void flush_if(MeshBuilder& b, std::size_t more_vertices, std::size_t more_indices) {
  if (b.vertices.size() + more_vertices > BUILDER_VERTEX_LIMIT ||
      b.indices.size() + more_indices > BUILDER_INDEX_LIMIT) {
    flush_builder(b);
  }
}

// Vertices without indices draw nothing; a collecting flush keeps them, and
// there they could push later indices past u16. Drop them only then.
void keep_in_u16(MeshBuilder& b, std::size_t more_vertices) {
  if (b.vertices.size() + more_vertices > U16_VERTICES && b.indices.empty()) b.vertices.clear();
}

std::uint16_t u16(std::size_t v) { return static_cast<std::uint16_t>(v); }

// Lays out the centre, then the rim. A rim of 4 gives 3 triangles between neighbours, and `closed`
// adds a fourth from the last point back to the first.
void fan_piece(MeshBuilder& b, Point centre, std::span<const Point> rim, bool closed) {
  const std::size_t c0 = b.vertices.size();
  const std::size_t n = rim.size();
  b.vertices.push_back(fan_vertex(centre));
  for (Point p : rim) b.vertices.push_back(fan_vertex(p));
  for (std::size_t k = 0; k + 2 <= n; ++k) {
    b.indices.push_back(u16(c0));
    b.indices.push_back(u16(c0 + 1 + k));
    b.indices.push_back(u16(c0 + 2 + k));
  }
  if (closed) {
    b.indices.push_back(u16(c0));
    b.indices.push_back(u16(c0 + n));
    b.indices.push_back(u16(c0 + 1));
  }
}

// Interleaves the edges, a at even offsets and bb at odd ones, so each step advances two vertices
// and joins two pairs with two triangles. m pairs give 6m - 6 indices.
void band_piece(MeshBuilder& b, std::span<const Point> a, std::span<const Point> bb, std::size_t m,
                const std::array<std::uint8_t, 4>& c) {
  std::size_t o = b.vertices.size();
  for (std::size_t i = 0; i < m; ++i) {
    b.vertices.push_back({a[i].x, a[i].y, 0, 0, 0, c[0], c[1], c[2], c[3]});
    b.vertices.push_back({bb[i].x, bb[i].y, 0, 0, 0, c[0], c[1], c[2], c[3]});
  }
  for (std::size_t i = 0; i + 1 < m; ++i, o += 2) {
    for (std::size_t d : {0, 1, 2, 1, 3, 2}) b.indices.push_back(u16(o + d));
  }
}

}  // namespace

std::optional<BuilderBuffers>& builder_buffer_slot() { return PerThread<BufferSlot>::get().buffers; }

MeshBuilder direct_mesh_builder() {
  MeshBuilder b;
  std::optional<BuilderBuffers>& slot = builder_buffer_slot();
  if (slot) {
    b.vertices = std::move(slot->first);
    b.indices = std::move(slot->second);
    b.vertices.clear();
    b.indices.clear();
    // Emptying the slot means a second builder made meanwhile starts with buffers of its own.
    slot.reset();
  }
  return b;
}

MeshBuilder collecting_mesh_builder() {
  MeshBuilder b;
  // Having a mesh list, even an empty one, is what marks a builder as collecting.
  b.meshes.emplace();
  return b;
}

void flush_builder(MeshBuilder& b) {
  if (!b.meshes) {
    if (!b.indices.empty()) push_mesh(b.vertices, b.indices);
    b.vertices.clear();
    b.indices.clear();
    return;
  }
  if (b.indices.empty()) return;
  ShapeMesh mesh;
  mesh.vertices = std::move(b.vertices);
  mesh.indices = std::move(b.indices);
  mesh.vertices.shrink_to_fit();
  mesh.indices.shrink_to_fit();
  b.meshes->push_back(std::move(mesh));
  // The moved-from buffers are reset explicitly so the next mesh starts from index 0.
  b.vertices = {};
  b.indices = {};
}

void builder_fan(MeshBuilder& b, float cx, float cy, std::span<const Point> rim) {
  const std::size_t n = rim.size();
  // Without a rim the closing triangle would name a vertex that is not there.
  if (n == 0) return;
  const Point centre{cx, cy};
  flush_if(b, n + 1, 3 * n);
  keep_in_u16(b, n + 1);
  if (b.vertices.size() + n + 1 <= U16_VERTICES) {
    fan_piece(b, centre, rim, true);
    return;
  }
  // A fan too large for one mesh goes out in pieces that share their edge
  // points; the closing triangle is a piece of its own.
  constexpr std::size_t piece = U16_VERTICES - 1;
  // Each piece holds the centre and up to 65535 rim points, and starts on the last point of the
  // piece before. A rim of 70000 splits into points 0 to 65534 and 65534 to 69999.
  for (std::size_t s = 0; s + 1 < n; s += piece - 1) {
    flush_builder(b);
    fan_piece(b, centre, rim.subspan(s, std::min(piece, n - s)), false);
  }
  flush_builder(b);
  const Point closing[2] = {rim[n - 1], rim[0]};
  fan_piece(b, centre, closing, false);
}

void builder_band(MeshBuilder& b, std::span<const Point> a, std::span<const Point> bb, const Colour& colour) {
  const std::size_t m = std::min(a.size(), bb.size());
  if (m < 2) return;
  flush_if(b, 2 * m, 6 * m - 6);
  const auto c = to_rgba8(colour);
  keep_in_u16(b, 2 * m);
  if (b.vertices.size() + 2 * m <= U16_VERTICES) {
    band_piece(b, a, bb, m, c);
    return;
  }
  // Pieces overlap by one pair so no step of the band is lost.
  constexpr std::size_t pairs = U16_VERTICES / 2;
  // With 40000 pairs, the first piece takes pairs 0 to 32767 and the second 32767 to 39999.
  for (std::size_t s = 0; s + 1 < m; s += pairs - 1) {
    flush_builder(b);
    const std::size_t count = std::min(pairs, m - s);
    band_piece(b, a.subspan(s), bb.subspan(s), count, c);
  }
}

// Adds the mesh whole, never in pieces, so base plus each index must stay below 65536 or the cast
// wraps. With 4 vertices present, index 2 becomes 6.
void builder_append(MeshBuilder& b, std::span<const ShapeVertex> vertices, std::span<const std::uint16_t> indices) {
  flush_if(b, vertices.size(), indices.size());
  keep_in_u16(b, vertices.size());
  const std::size_t base = b.vertices.size();
  b.vertices.insert(b.vertices.end(), vertices.begin(), vertices.end());
  const std::size_t at = b.indices.size();
  b.indices.resize(at + indices.size());
  std::uint16_t* out = b.indices.data() + at;
  for (std::size_t k = 0; k < indices.size(); ++k) out[k] = u16(base + indices[k]);
}

// Parks the emptied buffers for the next direct builder, replacing any already parked. Shapes not
// yet flushed are lost; a collecting builder is left untouched.
void return_builder_buffers(MeshBuilder& b) {
  if (b.meshes) return;
  b.vertices.clear();
  b.indices.clear();
  builder_buffer_slot() = BuilderBuffers{std::move(b.vertices), std::move(b.indices)};
  b.vertices = {};
  b.indices = {};
}

void drop_mesh_builder(MeshBuilder& b) {
  return_builder_buffers(b);
  b.vertices = {};
  b.indices = {};
  b.meshes.reset();
}

}  // namespace dm::shapes
