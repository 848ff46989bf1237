#pragma once
// The pieces the primitives are written from, shared by the fill and the
// stroke operations: one place for each piece's vertices and index order.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// out[k] = base + order[k] for a piece's fixed index order; four at a time
// into a list's u32 indices.
template <class I, std::size_t N>
[[gnu::always_inline]] inline void put_ordered_indices(I* __restrict out, I base, const std::uint32_t (&order)[N]) {
#if defined(__SSE2__)
  constexpr std::size_t vectored = sizeof(I) == 4 ? N / 4 * 4 : 0;
  if constexpr (vectored > 0) {
    const __m128i first = _mm_set1_epi32(static_cast<int>(base));
    for (std::size_t k = 0; k < vectored; k += 4) {
      const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(order + k));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_add_epi32(first, o));
    }
  }
#else
  constexpr std::size_t vectored = 0;
#endif
  for (std::size_t k = vectored; k < N; ++k) out[k] = static_cast<I>(base + order[k]);
}

#if defined(__SSE2__)
// The colour's bytes in every lane, for put_vertex_pair.
inline __m128 rgba_lanes(Rgba rgba) {
  std::uint32_t bits;
  std::memcpy(&bits, &rgba, sizeof bits);
  return _mm_castsi128_ps(_mm_set1_epi32(static_cast<int>(bits)));
}

// Two vertices as three 16-byte stores instead of four stores a vertex:
// positions (x0, y0, x1, y1), texture coordinates (u0, v0, u1, v1), the
// colour from rgba_lanes; z is zero.
[[gnu::always_inline]] inline void put_vertex_pair(ShapeVertex* v, __m128 xy, __m128 uv, __m128 colour) {
  static_assert(sizeof(ShapeVertex) == 24 && offsetof(ShapeVertex, u) == 12 && offsetof(ShapeVertex, r) == 20);
  const __m128 zero = _mm_setzero_ps();
  const __m128 first = _mm_movelh_ps(xy, _mm_unpacklo_ps(zero, uv));  // x0 y0 0 u0
  const __m128 middle = _mm_shuffle_ps(_mm_unpacklo_ps(uv, colour), xy, _MM_SHUFFLE(3, 2, 3, 2));  // v0 c x1 y1
  const __m128 last = _mm_shuffle_ps(_mm_unpackhi_ps(zero, uv), _mm_unpackhi_ps(uv, colour),
                                     _MM_SHUFFLE(3, 2, 1, 0));  // 0 u1 v1 c
  auto* out = reinterpret_cast<float*>(v);
  _mm_storeu_ps(out, first);
  _mm_storeu_ps(out + 4, middle);
  _mm_storeu_ps(out + 8, last);
}

// One vertex at the low pair of `xy`, texture coordinates and z zero, as
// a 16-byte and an 8-byte store.
[[gnu::always_inline]] inline void put_plain_vertex(ShapeVertex* v, __m128 xy, __m128 colour) {
  const __m128 zero = _mm_setzero_ps();
  auto* out = reinterpret_cast<float*>(v);
  _mm_storeu_ps(out, _mm_movelh_ps(xy, zero));                                  // x y 0 0
  _mm_storel_pi(reinterpret_cast<__m64*>(out + 4), _mm_unpacklo_ps(zero, colour));  // 0 c
}
#endif

template <class I>
[[gnu::always_inline]] inline void put_triangle(ShapeVertex* v, I* i, I base, Point a, Point b, Point c, Rgba rgba) {
#if defined(__SSE2__)
  const __m128 colour = rgba_lanes(rgba);
  put_vertex_pair(v, _mm_setr_ps(a.x, a.y, b.x, b.y), _mm_setzero_ps(), colour);
  put_plain_vertex(v + 2, _mm_setr_ps(c.x, c.y, 0, 0), colour);
#else
  v[0] = vertex(a.x, a.y, 0, 0, rgba);
  v[1] = vertex(b.x, b.y, 0, 0, rgba);
  v[2] = vertex(c.x, c.y, 0, 0, rgba);
#endif
  i[0] = base;
  i[1] = index_at(base, 1);
  i[2] = index_at(base, 2);
}

template <class I>
[[gnu::always_inline]] inline void put_rect(ShapeVertex* v, I* i, I base, const Rect& r, Rgba rgba) {
#if defined(__SSE2__)
  // The far corner (x + w, y + h) in one add, then both vertex pairs.
  const __m128 near = _mm_setr_ps(r.x, r.y, 0, 0);
  const __m128 corners = _mm_movelh_ps(near, _mm_add_ps(near, _mm_setr_ps(r.w, r.h, 0, 0)));  // x y X Y
  const __m128 colour = rgba_lanes(rgba);
  put_vertex_pair(v, _mm_shuffle_ps(corners, corners, _MM_SHUFFLE(1, 2, 1, 0)), _mm_setr_ps(0, 0, 1, 0), colour);
  put_vertex_pair(v + 2, _mm_shuffle_ps(corners, corners, _MM_SHUFFLE(3, 0, 3, 2)), _mm_setr_ps(1, 1, 0, 1),
                  colour);
#else
  v[0] = vertex(r.x, r.y, 0, 0, rgba);
  v[1] = vertex(r.x + r.w, r.y, 1, 0, rgba);
  v[2] = vertex(r.x + r.w, r.y + r.h, 1, 1, rgba);
  v[3] = vertex(r.x, r.y + r.h, 0, 1, rgba);
#endif
  static constexpr std::uint32_t order[6] = {0, 1, 2, 0, 2, 3};
  put_ordered_indices(i, base, order);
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
[[gnu::always_inline]] inline void put_line(ShapeVertex* v, I* i, I base, Point p1, Point p2, LineQuad q, Rgba rgba) {
#if defined(__SSE2__)
  // Both ends plus and minus the normal in one add and one subtract.
  const __m128 ends = _mm_setr_ps(p1.x, p1.y, p2.x, p2.y);
  const __m128 normal = _mm_setr_ps(q.nx, q.ny, q.nx, q.ny);
  const __m128 plus = _mm_add_ps(ends, normal), minus = _mm_sub_ps(ends, normal);
  const __m128 colour = rgba_lanes(rgba);
  put_vertex_pair(v, _mm_movelh_ps(plus, minus), _mm_setzero_ps(), colour);
  put_vertex_pair(v + 2, _mm_movehl_ps(minus, plus), _mm_setzero_ps(), colour);
#else
  v[0] = vertex(p1.x + q.nx, p1.y + q.ny, 0, 0, rgba);
  v[1] = vertex(p1.x - q.nx, p1.y - q.ny, 0, 0, rgba);
  v[2] = vertex(p2.x + q.nx, p2.y + q.ny, 0, 0, rgba);
  v[3] = vertex(p2.x - q.nx, p2.y - q.ny, 0, 0, rgba);
#endif
  static constexpr std::uint32_t order[6] = {0, 1, 2, 2, 1, 3};
  put_ordered_indices(i, base, order);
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

// Indices base, base + 1, ... for pieces whose every vertex is used once.
template <class I>
void put_index_run(I* __restrict out, I base, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) out[k] = static_cast<I>(base + k);
}

// The first `count` of FAN_ORDER from `base`; four at a time into a list's
// u32 indices (the compiler keeps this loop scalar).
template <class I>
[[gnu::always_inline]] inline void put_fan_indices(I* __restrict out, I base, unsigned count) {
  const std::uint32_t* order = FAN_ORDER.data();
  unsigned k = 0;
#if defined(__SSE2__)
  if constexpr (sizeof(I) == 4) {
    const __m128i first = _mm_set1_epi32(static_cast<int>(base));
    for (; k + 4 <= count; k += 4) {
      const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(order + k));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_add_epi32(first, o));
    }
  }
#endif
  for (; k < count; ++k) out[k] = static_cast<I>(base + order[k]);
}

// The rim of a fan: vertex k is (cx + rx * t[k].x, cy + ry * t[k].y) with
// t[k] as its texture coordinates.
[[gnu::always_inline]] inline void put_rim(ShapeVertex* __restrict v, float cx, float cy, float rx, float ry, const Point* __restrict t,
                    unsigned count, Rgba rgba) {
  unsigned i = 0;
#if defined(__SSE2__)
  const __m128 centre = _mm_setr_ps(cx, cy, cx, cy);
  const __m128 scale = _mm_setr_ps(rx, ry, rx, ry);
  const __m128 colour = rgba_lanes(rgba);
  for (; i + 2 <= count; i += 2) {
    const __m128 p = _mm_loadu_ps(&t[i].x);
    put_vertex_pair(v + i, _mm_add_ps(centre, _mm_mul_ps(scale, p)), p, colour);
  }
#endif
  for (; i < count; ++i) {
    const Point p = t[i];
    v[i] = vertex(cx + rx * p.x, cy + ry * p.y, p.x, p.y, rgba);
  }
}

// The fan of a regular polygon from a unit circle table: the centre, the
// rim and the rim's first point again, so the rim closes exactly.
template <class I>
[[gnu::always_inline]] inline void put_table_fan(ShapeVertex* __restrict v, I* __restrict out, I base, float cx, float cy, float radius,
                   const Point* __restrict t, unsigned sides, Rgba rgba) {
  v[0] = vertex(cx, cy, 0, 0, rgba);
  put_rim(v + 1, cx, cy, radius, radius, t, sides, rgba);
  v[1 + sides] = v[1];
  put_fan_indices(out, base, 3 * sides);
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
