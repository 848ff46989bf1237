#pragma once
// The pieces the primitives are written from, shared by the fill and the
// stroke operations: one place for each piece's vertices and index order.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/angles.hpp"
#include "shapes/emit.hpp"
#include "shapes/list.hpp"
#include "shapes/prims.hpp"

namespace dm::shapes::pieces {

// The colour's bytes through the one kept last conversion.
struct Rgba {
  std::uint8_t r, g, b, a;
  explicit Rgba(const Colour& colour) {
    const std::array<std::uint8_t, 4> bytes = cached_rgba8(colour);
    r = bytes[0];
    g = bytes[1];
    b = bytes[2];
    a = bytes[3];
  }
};

inline ShapeVertex vertex(float x, float y, float u, float v, Rgba c) { return {x, y, 0.0f, u, v, c.r, c.g, c.b, c.a}; }

inline std::uint16_t base_of(const ShapeMesh& mesh) { return static_cast<std::uint16_t>(mesh.vertices.size()); }

template <class I>
void put_triangle(ShapeVertex* v, I* i, I base, Point a, Point b, Point c, Rgba rgba) {
  v[0] = vertex(a.x, a.y, 0, 0, rgba);
  v[1] = vertex(b.x, b.y, 0, 0, rgba);
  v[2] = vertex(c.x, c.y, 0, 0, rgba);
  i[0] = base;
  i[1] = index_at(base, 1);
  i[2] = index_at(base, 2);
}

template <class I>
void put_rect(ShapeVertex* v, I* i, I base, const Rect& r, Rgba rgba) {
  v[0] = vertex(r.x, r.y, 0, 0, rgba);
  v[1] = vertex(r.x + r.w, r.y, 1, 0, rgba);
  v[2] = vertex(r.x + r.w, r.y + r.h, 1, 1, rgba);
  v[3] = vertex(r.x, r.y + r.h, 0, 1, rgba);
  static constexpr std::uint16_t order[6] = {0, 1, 2, 0, 2, 3};
  for (int k = 0; k < 6; ++k) i[k] = index_at(base, order[k]);
}

// The quad of a line, or false when the segment is too short for its width.
struct LineQuad {
  float nx = 0, ny = 0;
};
inline bool line_quad(Point p1, Point p2, float width, LineQuad& out) {
  const float dx = p2.x - p1.x;
  const float dy = p2.y - p1.y;
  const float f = std::sqrt(dx * dx + dy * dy) / (width * 0.5f);
  if (f < 1.1920929e-7f) return false;
  out = {-dy / f, dx / f};
  return true;
}

template <class I>
void put_line(ShapeVertex* v, I* i, I base, Point p1, Point p2, LineQuad q, Rgba rgba) {
  v[0] = vertex(p1.x + q.nx, p1.y + q.ny, 0, 0, rgba);
  v[1] = vertex(p1.x - q.nx, p1.y - q.ny, 0, 0, rgba);
  v[2] = vertex(p2.x + q.nx, p2.y + q.ny, 0, 0, rgba);
  v[3] = vertex(p2.x - q.nx, p2.y - q.ny, 0, 0, rgba);
  static constexpr std::uint16_t order[6] = {0, 1, 2, 2, 1, 3};
  for (int k = 0; k < 6; ++k) i[k] = index_at(base, order[k]);
}

// A fan's index order past its first vertex, for up to 255 sides: triangle
// k is (0, k + 1, k + 2). One table, so the indices are a vector add.
inline constexpr auto FAN_ORDER = [] {
  std::array<std::uint32_t, 3 * 255> order{};
  for (std::uint32_t k = 0; k < 255; ++k) {
    order[3 * k] = 0;
    order[3 * k + 1] = k + 1;
    order[3 * k + 2] = k + 2;
  }
  return order;
}();

// The fan of a regular polygon from a unit circle table: the centre, the
// rim and the rim's first point again, so the rim closes exactly.
template <class I>
void put_table_fan(ShapeVertex* __restrict v, I* __restrict out, I base, float cx, float cy, float radius,
                   const Point* __restrict t, unsigned sides, Rgba rgba) {
  v[0] = vertex(cx, cy, 0, 0, rgba);
  for (unsigned i = 0; i < sides; ++i) {
    const Point p = t[i];
    ShapeVertex& w = v[1 + i];
    w.x = cx + radius * p.x;
    w.y = cy + radius * p.y;
    w.z = 0.0f;
    // u and v side by side, as one store.
    std::memcpy(reinterpret_cast<unsigned char*>(&w) + offsetof(ShapeVertex, u), &p, sizeof p);
    w.r = rgba.r;
    w.g = rgba.g;
    w.b = rgba.b;
    w.a = rgba.a;
  }
  v[1 + sides] = v[1];
  const std::uint32_t* order = FAN_ORDER.data();
  for (unsigned k = 0; k < 3 * sides; ++k) out[k] = static_cast<I>(base + order[k]);
}

// sides + 2 vertices, 3 x sides indices.
template <class I>
void put_regular_polygon(ShapeVertex* v, I* out, I base, float cx, float cy, float radius, std::uint8_t sides,
                         float rotation_degrees, Rgba rgba) {
  if (rotation_degrees == 0.0f) {
    if (const UnitCircleTable* table = unit_circle_table(sides)) {
      put_table_fan(v, out, base, cx, cy, radius, table->points.data(), sides, rgba);
      return;
    }
  }
  v[0] = vertex(cx, cy, 0, 0, rgba);
  for (unsigned i = 0; i <= sides; ++i) {
    const unsigned k = i == sides ? 0 : i;  // the rim closes exactly
    const float turn = k == 0 ? 0.0f : (static_cast<float>(k) / static_cast<float>(sides)) * base::PI * 2.0f;
    const float theta = turn + rotation_degrees * base::DEGREE;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    v[1 + i] = vertex(cx + radius * c, cy + radius * s, c, s, rgba);
  }
  for (unsigned i = 0; i < sides; ++i) {
    out[3 * i] = base;
    out[3 * i + 1] = index_at(base, 1 + i);
    out[3 * i + 2] = index_at(base, 2 + i);
  }
}

}  // namespace dm::shapes::pieces
