/*
 * Builds the triangles of lines and outlines. Ellipses, rounded rectangles and dashes are first
 * turned into points and handed to stroke_polyline, which puts a pair of vertices at each point,
 * one on either side of the line, and joins neighbouring pairs. Closed polylines instead get a
 * separate quad for each edge and a disc at each corner, while circle and rectangle outlines write
 * their own bands. Geometry of a size known beforehand is written in place through emit; a
 * polyline too long for one mesh, or a closed one being recorded, goes through the scratch mesh.
 */
#include "shapes/strokes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "base/angles.hpp"
#include "base/invariant.hpp"
#include "shapes/emit.hpp"
#include "shapes/per_thread.hpp"
#include "shapes/pieces.hpp"
#include "shapes/prims.hpp"

namespace dm::shapes {
namespace {

using base::HALF_PI;
using base::PI;
using base::TWO_PI;

// Points of the dash being built, kept per thread so that repeated calls reuse the storage.
struct DashBuffer {
  std::vector<Point> points;
};

ShapeVertex plain_vertex(float x, float y, const std::array<std::uint8_t, 4>& c) {
  return {x, y, 0.0f, 0.0f, 0.0f, c[0], c[1], c[2], c[3]};
}

// The offset from the chord between a point's neighbours (itself at an end).
[[gnu::always_inline]] inline Point chord_offset(Point behind, Point ahead, float half_width) {
  // The result is the chord's unit direction turned a quarter and scaled by the half width. From
  // (0, 0) to (3, 4) with half width 1 the length is 5 and the offset (-0.8, 0.6). Its length
  // stays the half width at corners too, so a stroke gets narrower in a sharp bend.
  float dx = ahead.x - behind.x;
  float dy = ahead.y - behind.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  const float inverse = 1.0f / length;
  // A zero, infinite or NaN length, or one so small that its inverse overflows, gives no
  // direction. Both vertices of the pair then fall on the point itself instead of spreading NaNs.
  if (length == 0.0f || !(std::isfinite(inverse) && inverse > 0.0f)) {
    dx = 0.0f;
    dy = 0.0f;
  } else {
    dx *= inverse;
    dy *= inverse;
  }
  return {-dy * half_width, dx * half_width};
}

Point polyline_offset(std::span<const Point> p, std::size_t i, float half_width) {
  const std::size_t n = p.size();
  // Clamping the neighbours makes an end's chord just its one segment. The span must not be empty,
  // as n - 1 would wrap.
  return chord_offset(p[i == 0 ? 0 : i - 1], p[std::min(i + 1, n - 1)], half_width);
}

// The index order of a polyline's first segments past its first vertex, so
// the indices of a short one are a vector add.
constexpr std::size_t POLYLINE_TABLE_SEGMENTS = 64;
// Points k and k + 1 own vertices 2k to 2k + 3, so segment 0 reads 0, 1, 2, 1, 3, 2 and segment 1
// reads 2, 3, 4, 3, 5, 4.
constexpr auto POLYLINE_ORDER = [] {
  std::array<std::uint32_t, 6 * POLYLINE_TABLE_SEGMENTS> order{};
  for (std::uint32_t k = 0; k < POLYLINE_TABLE_SEGMENTS; ++k) {
    const std::uint32_t d[6] = {0, 1, 2, 1, 3, 2};
    for (std::uint32_t j = 0; j < 6; ++j) order[6 * k + j] = 2 * k + d[j];
  }
  return order;
}();

// A pair of vertices per point, two triangles per segment, for n >= 2.
template <class I>
[[gnu::always_inline]] inline void put_polyline_strip(ShapeVertex* __restrict v, I* __restrict out, I base,
                                                      const Point* __restrict q, std::size_t n, float half,
                                                      const std::array<std::uint8_t, 4>& rgba) {
  // The ends take their chord from themselves; the rest from both sides.
  const auto put_pair = [&](std::size_t i, Point o) {
    const Point p = q[i];
    v[2 * i] = plain_vertex(p.x + o.x, p.y + o.y, rgba);
    v[2 * i + 1] = plain_vertex(p.x - o.x, p.y - o.y, rgba);
  };
#if defined(__SSE2__)
  // Two points at a time, by the same IEEE operations in the same order as
  // chord_offset, so the bits are the same.
  const __m128 halves = _mm_set1_ps(half);
  const __m128 infinity = _mm_set1_ps(std::numeric_limits<float>::infinity());
  const __m128 zero = _mm_setzero_ps();
  // Sign bits in lanes 0 and 2 only, which negate the x of both points and leave each y alone.
  const __m128 flip_x = _mm_castsi128_ps(_mm_setr_epi32(INT32_MIN, 0, INT32_MIN, 0));
  std::uint32_t colour_bits;
  // Copied as bytes, so r, g, b and a keep their order in memory whatever number they make.
  std::memcpy(&colour_bits, rgba.data(), sizeof colour_bits);
  const __m128 zero_colour = _mm_castsi128_ps(_mm_setr_epi32(0, static_cast<int>(colour_bits), 0, 0));
  const __m128 zeros_colour = _mm_castsi128_ps(_mm_setr_epi32(0, 0, 0, static_cast<int>(colour_bits)));
  const auto* f = reinterpret_cast<const float*>(q);
  // Two points' coordinates, moved as bits.
  const auto points_at = [&](std::size_t j, std::size_t k) __attribute__((always_inline)) {
    return _mm_loadh_pi(_mm_loadl_pi(zero, reinterpret_cast<const __m64*>(f + 2 * j)),
                        reinterpret_cast<const __m64*>(f + 2 * k));
  };
  // Points i and i + 1, each from the chord between `behind` and `ahead`.
  const auto put_two = [&](std::size_t i, __m128 behind, __m128 ahead) __attribute__((always_inline)) {
    const __m128 at = _mm_loadu_ps(f + 2 * i);
    const __m128 d = _mm_sub_ps(ahead, behind);
    const __m128 squares = _mm_mul_ps(d, d);
    // The shuffle swaps the squares of x and y within each point, so both lanes of a point end up
    // with its squared length.
    const __m128 sum = _mm_add_ps(squares, _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(2, 3, 0, 1)));
    const __m128 inverse = _mm_div_ps(_mm_set1_ps(1.0f), _mm_sqrt_ps(sum));
    // Stands in for chord_offset's branch. A zero length shows up as an infinite inverse, and NaN
    // fails both comparisons, so each such case is masked to a zero direction.
    const __m128 usable = _mm_and_ps(_mm_cmpgt_ps(inverse, zero), _mm_cmplt_ps(inverse, infinity));
    const __m128 unit = _mm_and_ps(usable, _mm_mul_ps(d, inverse));
    // (−dy, dx) times the half width, for both points.
    const __m128 o = _mm_mul_ps(_mm_xor_ps(_mm_shuffle_ps(unit, unit, _MM_SHUFFLE(2, 3, 0, 1)), flip_x), halves);
    const __m128 plus = _mm_add_ps(at, o), minus = _mm_sub_ps(at, o);
    // Each point: x+ y+ 0 0 | 0 rgba x− y− | 0 0 0 rgba.
    auto* out_pair = reinterpret_cast<float*>(v + 2 * i);
    // A vertex is six floats wide, so the four vertices of two points fill exactly these six
    // stores of four lanes.
    _mm_storeu_ps(out_pair, _mm_movelh_ps(plus, zero));
    _mm_storeu_ps(out_pair + 4, _mm_movelh_ps(zero_colour, minus));
    _mm_storeu_ps(out_pair + 8, zeros_colour);
    _mm_storeu_ps(out_pair + 12, _mm_movehl_ps(zero, plus));
    _mm_storeu_ps(out_pair + 16, _mm_shuffle_ps(zero_colour, minus, _MM_SHUFFLE(3, 2, 1, 0)));
    _mm_storeu_ps(out_pair + 20, zeros_colour);
  };
  // The first point's chord runs from itself, the last point's to itself.
  put_two(0, points_at(0, 0), points_at(1, std::min<std::size_t>(2, n - 1)));
  // Points 0 and 1 are written, so with n = 2 nothing below runs. With n = 9 the loop takes 2 to 7
  // and point 8 is done alone; with n = 8 it takes 2 to 5 and the last two go together.
  std::size_t i = 2;
  // The second load reads points i + 1 and i + 2, hence the bound i + 2 < n.
  for (; i + 2 < n; i += 2) put_two(i, _mm_loadu_ps(f + 2 * (i - 1)), _mm_loadu_ps(f + 2 * (i + 1)));
  if (i + 2 == n) {
    // The last point is loaded twice: it is the point ahead of its neighbour and, as the end, also
    // its own.
    put_two(i, _mm_loadu_ps(f + 2 * (i - 1)), points_at(n - 1, n - 1));
  } else if (i + 1 == n) {
    put_pair(n - 1, chord_offset(q[n - 2], q[n - 1], half));
  }
#else
  put_pair(0, chord_offset(q[0], q[1], half));
  for (std::size_t i = 1; i + 1 < n; ++i) put_pair(i, chord_offset(q[i - 1], q[i + 1], half));
  put_pair(n - 1, chord_offset(q[n - 2], q[n - 1], half));
#endif
  // Segment k is (2k, 2k + 1, 2k + 2), (2k + 1, 2k + 3, 2k + 2).
  const std::size_t tabled = std::min(n - 1, POLYLINE_TABLE_SEGMENTS);
  // `base` is the index of the strip's first vertex, added to the tabled order.
  for (std::size_t j = 0; j < 6 * tabled; ++j) out[j] = static_cast<I>(base + POLYLINE_ORDER[j]);
  out += 6 * tabled;
  // Segments beyond the table are computed. A line of 66 points has 65 segments, and the last, k =
  // 64, starts at vertex 128.
  for (auto k = static_cast<unsigned>(tabled); k + 1 < n; ++k) {
    for (unsigned d : {0u, 1u, 2u, 1u, 3u, 2u}) *out++ = index_at(base, 2 * k + d);
  }
}

// Entry i of both vectors belongs to the edge from point i to the next one. The next edge_quads
// call on the thread overwrites them and may move them, so pointers into them last only until
// then.
struct EdgeBuffer {
  std::vector<pieces::LineQuad> quads;
  std::vector<std::uint8_t> drawn;
};

// pieces::line_quad of every edge of the closed polygon, ahead of writing,
// so the square roots and divisions, two edges at a time, are off the
// writing's path; the same operations in the same order, so the same bits.
// Returns whether each edge has its line.
const std::uint8_t* edge_quads(std::span<const Point> polygon, float width) {
  EdgeBuffer& buffer = PerThread<EdgeBuffer>::get();
  const std::size_t n = polygon.size();
  buffer.quads.resize(n);
  buffer.drawn.resize(n);
  pieces::LineQuad* quads = buffer.quads.data();
  std::uint8_t* drawn = buffer.drawn.data();
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128 half = _mm_set1_ps(width * 0.5f);
  const __m128 least = _mm_set1_ps(1.1920929e-7f);
  const __m128 flip_x = _mm_castsi128_ps(_mm_setr_epi32(INT32_MIN, 0, INT32_MIN, 0));
  const auto* f = reinterpret_cast<const float*>(polygon.data());
  // Two edges read points i to i + 2, so the loop stops short of the closing edge, which wraps to
  // point 0 and is left to the scalar loop. With 5 points it does edges 0 to 3.
  for (; i + 2 < n; i += 2) {
    const __m128 d = _mm_sub_ps(_mm_loadu_ps(f + 2 * (i + 1)), _mm_loadu_ps(f + 2 * i));
    const __m128 squares = _mm_mul_ps(d, d);
    const __m128 sum = _mm_add_ps(squares, _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(2, 3, 0, 1)));
    // Length over half width; dividing the turned edge by it gives a normal as long as the half
    // width. For an edge (3, 4) and width 4 the scale is 2.5 and the normal (-1.6, 1.2).
    const __m128 scale = _mm_div_ps(_mm_sqrt_ps(sum), half);
    const __m128 normal = _mm_div_ps(_mm_xor_ps(_mm_shuffle_ps(d, d, _MM_SHUFFLE(2, 3, 0, 1)), flip_x), scale);
    _mm_storeu_ps(reinterpret_cast<float*>(quads + i), normal);
    // "Not less than" is also true for NaN, so an edge with a NaN scale counts as drawn. Both
    // lanes of an edge hold the same scale, so bits 0 and 2 answer for the two edges.
    const int long_enough = _mm_movemask_ps(_mm_cmpnlt_ps(scale, least));
    drawn[i] = static_cast<std::uint8_t>(long_enough & 1);
    drawn[i + 1] = static_cast<std::uint8_t>((long_enough >> 2) & 1);
  }
#endif
  for (; i < n; ++i) {
    drawn[i] = pieces::line_quad(polygon[i], polygon[i + 1 == n ? 0 : i + 1], width, quads[i]) ? 1 : 0;
  }
  return drawn;
}

// pieces::put_table_fan's vertices and indices, bit for bit, two rim points
// at a time.
void put_disc_fan(ShapeVertex* __restrict v, std::uint32_t* __restrict out, std::uint32_t base, float cx, float cy,
                  float radius, const Point* __restrict t, unsigned sides, pieces::Rgba rgba) {
#if defined(__SSE2__)
  // The fan has sides + 2 vertices: the centre, the rim points and the first rim point again.
  v[0] = pieces::vertex(cx, cy, 0, 0, rgba);
  std::uint32_t colour_bits;
  std::memcpy(&colour_bits, &rgba, sizeof colour_bits);
  const __m128 colour = _mm_castsi128_ps(_mm_set1_epi32(static_cast<int>(colour_bits)));
  const __m128 centre = _mm_setr_ps(cx, cy, cx, cy);
  const __m128 r = _mm_set1_ps(radius);
  const __m128 zero = _mm_setzero_ps();
  unsigned i = 0;
  for (; i + 1 < sides; i += 2) {
    const __m128 unit = _mm_loadu_ps(reinterpret_cast<const float*>(t + i));
    const __m128 at = _mm_add_ps(centre, _mm_mul_ps(r, unit));
    // Each rim vertex: x y 0 u | v rgba.
    auto* w = reinterpret_cast<float*>(v + 1 + i);
    // The unit circle point doubles as the texture coordinates. Two rim vertices of six floats
    // fill these three stores.
    _mm_storeu_ps(w, _mm_shuffle_ps(at, _mm_unpacklo_ps(zero, unit), _MM_SHUFFLE(1, 0, 1, 0)));
    _mm_storeu_ps(w + 4, _mm_shuffle_ps(_mm_unpacklo_ps(unit, colour), at, _MM_SHUFFLE(3, 2, 3, 2)));
    _mm_storeu_ps(w + 8, _mm_shuffle_ps(_mm_unpackhi_ps(zero, unit), _mm_unpackhi_ps(unit, colour),
                                        _MM_SHUFFLE(3, 2, 1, 0)));
  }
  for (; i < sides; ++i) v[1 + i] = pieces::vertex(cx + radius * t[i].x, cy + radius * t[i].y, t[i].x, t[i].y, rgba);
  // Copied from the first rim vertex rather than worked out from the table's last point, which
  // matches the first only up to rounding, so the rim closes exactly.
  v[1 + sides] = v[1];
  const __m128i first = _mm_set1_epi32(static_cast<int>(base));
  const std::uint32_t* order = pieces::FAN_ORDER.data();
  unsigned k = 0;
  // A fan of 8 sides has 24 indices, six full steps; one of 14 has 42, ten steps and two left for
  // the scalar loop.
  for (; k + 4 <= 3 * sides; k += 4) {
    const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(order + k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_add_epi32(first, o));
  }
  for (; k < 3 * sides; ++k) out[k] = base + order[k];
#else
  pieces::put_table_fan(v, out, base, cx, cy, radius, t, sides, rgba);
#endif
}

}  // namespace

std::array<Point, 21> rounded_outline(const Rect& rect, float radius) {
  constexpr float eighth = PI / 8;
  const float r = rounded_rect_radius(rect, radius);
  const float x = rect.x, y = rect.y, w = rect.w, h = rect.h;
  // With y pointing down the corners run top right, bottom right, bottom left, top left, five
  // points each. The straight sides are the gaps between them: for a 100 by 40 rectangle at the
  // origin with radius 10, the first arc goes from (90, 0) to (100, 10) and the next starts at
  // (100, 30).
  const Point centres[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
  const float starts[4] = {-HALF_PI, 0.0f, HALF_PI, PI};
  std::array<Point, 21> out;
  for (int c = 0; c < 4; ++c) {
    for (int j = 0; j < 5; ++j) {
      const float theta = j < 4 ? starts[c] + static_cast<float>(j) * eighth : starts[c] + HALF_PI;
      out[static_cast<std::size_t>(c * 5 + j)] = {centres[c].x + r * std::cos(theta),
                                                  centres[c].y + r * std::sin(theta)};
    }
  }
  // The repeated point closes the outline for stroke_polyline, which sees an open line and gives
  // both ends a one-sided chord.
  out[20] = out[0];
  return out;
}

float rounded_rect_radius(const Rect& rect, float radius) {
  // std::min would let a NaN radius through, so it is replaced by half the width. A 100 by 40
  // rectangle asked for radius 30 gets 20 from the height limit on the next line.
  const float r = std::isnan(radius) ? rect.w / 2.0f : std::min(radius, rect.w / 2.0f);
  return std::min(r, rect.h / 2.0f);
}

void stroke_polyline(std::span<const Point> points, float width, const Colour& colour) {
  const std::size_t n = points.size();
  // One point has no segment, and the code below relies on n being at least 2.
  if (n < 2) return;
  const auto rgba = cached_rgba8(colour);
  const float half = width / 2.0f;
  if (2 * n <= MESH_VERTEX_LIMIT) {
    // Short enough for one mesh. The kit's curves have nine points; with
    // the count known, their strip is written unrolled.
    const Point* q = points.data();
    if (n == 9) {
      // Nine points give 18 vertices and 8 segments of 6 indices, 48.
      emit(18, 48, [=](ShapeVertex* v, auto* out, auto base) { put_polyline_strip(v, out, base, q, 9, half, rgba); });
    } else {
      emit(2 * n, 6 * (n - 1),
           [=](ShapeVertex* v, auto* out, auto base) { put_polyline_strip(v, out, base, q, n, half, rgba); });
    }
    return;
  }
  ScratchMesh s;
  ShapeMesh& mesh = s.mesh();
  // Holds the last pair written, ready to open the next mesh if this one is full.
  ShapeVertex carried[2];
  for (std::size_t i = 0; i < n; ++i) {
    if (mesh.vertices.size() + 2 > MESH_VERTEX_LIMIT) {
      // Start a new mesh that repeats the previous point's pair, so the
      // segment across the split is still drawn.
      s.push();
      mesh.vertices.assign(carried, carried + 2);
    }
    const Point p = points[i];
    const Point o = polyline_offset(points, i, half);
    carried[0] = plain_vertex(p.x + o.x, p.y + o.y, rgba);
    carried[1] = plain_vertex(p.x - o.x, p.y - o.y, rgba);
    // Only the very first point finds the mesh empty, since a split refills it at once. That point
    // has no segment behind it.
    if (!mesh.vertices.empty()) {
      // The previous pair sits at the end of the mesh, and this point's pair is pushed after the
      // indices that name it. With 6 vertices held, k is 4 and the segment reads 4, 5, 6, 5, 7, 6.
      const auto k = static_cast<std::uint16_t>(mesh.vertices.size() - 2);
      for (std::uint16_t d : {0, 1, 2, 1, 3, 2}) mesh.indices.push_back(static_cast<std::uint16_t>(k + d));
    }
    mesh.vertices.push_back(carried[0]);
    mesh.vertices.push_back(carried[1]);
  }
  s.push();
}

void stroke_closed_polyline(std::span<const Point> polygon, float width, const Colour& colour) {
  const std::size_t n = polygon.size();
  // Past this, one point still gets its disc, and two points have their segment written twice,
  // there and back.
  if (n == 0) return;
  const float radius = width / 2.0f;
  const std::uint8_t sides = circle_sides(radius);
  // A disc is its centre, one vertex per side and the closing copy.
  const std::size_t disc_vertices = std::size_t{sides} + 2;
  if (!recording_slot()) {
    // Straight into the list: room for every edge's line, then given back
    // for the edges too short to have one.
    base::require(!scratch_mesh_held(), "no drawing operation runs inside another's use of the scratch mesh");
    ShapeList& list = shape_list();
    const std::size_t v0 = list.vertices.size();
    const std::size_t i0 = list.indices.size();
    const pieces::Rgba rgba(colour);
    // `v` and `out` point into the list's vectors, so nothing may grow them until the loop is
    // done. Four points with discs of 8 sides take room for 56 vertices and 120 indices.
    ShapeVertex* v = grow(list.vertices, n * (4 + disc_vertices));
    std::uint32_t* out = grow(list.indices, n * (6 + 3 * std::size_t{sides}));
    // List index of the next vertex to be written. It has to advance in step with `v`, or the
    // indices would name the wrong vertices.
    auto next = static_cast<std::uint32_t>(v0);
    // The corner discs are unrotated fans, so their table is looked up once.
    const UnitCircleTable* table = unit_circle_table(sides);
    const std::uint8_t* drawn = edge_quads(polygon, width);
    // Fetched after edge_quads has run, because its resize may have moved the buffer.
    const pieces::LineQuad* quads = PerThread<EdgeBuffer>::get().quads.data();
    for (std::size_t i = 1; i <= n; ++i) {
      const Point p = polygon[i - 1];
      const Point p_next = i == n ? polygon[0] : polygon[i];
      const pieces::LineQuad q = quads[i - 1];
      // An edge without a line moves none of the cursors, so what follows closes up and the spare
      // room gathers at the tail.
      if (drawn[i - 1] != 0) {
        pieces::put_line(v, out, next, p, p_next, q, rgba);
        v += 4;
        out += 6;
        next += 4;
      }
      if (table) {
        put_disc_fan(v, out, next, p.x, p.y, radius, table->points.data(), sides, rgba);
      } else {
        pieces::put_regular_polygon(v, out, next, p.x, p.y, radius, sides, 0.0f, rgba);
      }
      v += disc_vertices;
      out += 3 * std::size_t{sides};
      next += static_cast<std::uint32_t>(disc_vertices);
    }
    // The spare tail is cut off before the batch is closed, so it does not become part of what is
    // drawn.
    list.vertices.resize(static_cast<std::size_t>(v - list.vertices.data()));
    list.indices.resize(static_cast<std::size_t>(out - list.indices.data()));
    close_list_batch(list, static_cast<std::uint32_t>(i0));
    return;
  }
  ScratchMesh s;
  for (std::size_t i = 1; i <= n; ++i) {
    // Room for a whole edge and its disc at once keeps the two in one mesh, so a split falls
    // between corners.
    s.make_room(4 + disc_vertices);
    const Point p = polygon[i - 1];
    // The modulo leads the last edge back to point 0. Line before disc is the same order as in the
    // direct path.
    write_line(s.mesh(), p, polygon[i % n], width, colour);
    write_regular_polygon(s.mesh(), p.x, p.y, radius, sides, 0.0f, colour);
  }
  s.push();
}

void draw_circle_outline(float cx, float cy, float radius, float width, const Colour& colour) {
  constexpr float step = TWO_PI / 30;
  const auto rgba = cached_rgba8(colour);
  // The band lies outside the radius: radius 10 and width 2 cover 10 to 12.
  const float outer = radius + width;
  // Thirty segments of 12 degrees share no vertices, so each takes 4 vertices and 6 indices.
  emit(120, 180, [=](ShapeVertex* vertices, auto* indices, auto base) {
    for (unsigned k = 0; k < 30; ++k) {
      const float t0 = static_cast<float>(k) * step;
      const float t1 = t0 + step;
      const float c0 = std::cos(t0), s0 = std::sin(t0), c1 = std::cos(t1), s1 = std::sin(t1);
      ShapeVertex* v = vertices + 4 * k;
      v[0] = plain_vertex(cx + radius * c0, cy + radius * s0, rgba);
      v[1] = plain_vertex(cx + outer * c0, cy + outer * s0, rgba);
      v[2] = plain_vertex(cx + radius * c1, cy + radius * s1, rgba);
      v[3] = plain_vertex(cx + outer * c1, cy + outer * s1, rgba);
      auto* i = indices + 6 * k;
      // Even vertices are inner and odd ones outer; the two triangles meet along the edge from 1
      // to 2.
      for (unsigned d : {0u, 1u, 2u, 2u, 1u, 3u}) *i++ = index_at(base, 4 * k + d);
    }
  });
}

void draw_ellipse_outline(float cx, float cy, float rx, float ry, float width, const Colour& colour) {
  // Twenty-four segments, with the first point repeated at a full turn up to rounding. The stroke
  // is centred on the ellipse, half the width to either side, unlike the circle's band.
  Point points[25];
  for (unsigned i = 0; i <= 24; ++i) {
    const float theta = (static_cast<float>(i) / 24.0f) * TWO_PI;
    points[i] = {cx + rx * std::cos(theta), cy + ry * std::sin(theta)};
  }
  stroke_polyline(points, width, colour);
}

void draw_rect_outline(float x, float y, float w, float h, float width, const Colour& colour) {
  const auto c = cached_rgba8(colour);
  // The band lies inside the rectangle and is only half of `width` thick: 100 wide with width 4
  // has its inner edge from 2 to 98.
  const float inset = width * 0.5f;
  emit(8, 24, [=](ShapeVertex* v, auto* i, auto base) {
#if defined(__SSE2__)
    const float right = x + w, bottom = y + h;
    const float inner_left = x + inset, inner_top = y + inset;
    const float inner_right = x + w - inset, inner_bottom = y + h - inset;
    std::uint32_t bits;
    std::memcpy(&bits, c.data(), sizeof bits);
    const __m128 lanes = _mm_castsi128_ps(_mm_set1_epi32(static_cast<int>(bits)));
    const __m128 zero = _mm_setzero_ps();
    // Vertices 0 to 3 are the outer corners from the top left, by way of the right side, to the
    // bottom left; 4 to 7 are the inner ones in the same order. Only the outer corners carry
    // texture coordinates.
    pieces::put_vertex_pair(v, _mm_setr_ps(x, y, right, y), _mm_setr_ps(0, 1, 1, 0), lanes);
    pieces::put_vertex_pair(v + 2, _mm_setr_ps(right, bottom, x, bottom), _mm_setr_ps(1, 1, 0, 0), lanes);
    pieces::put_vertex_pair(v + 4, _mm_setr_ps(inner_left, inner_top, inner_right, inner_top), zero, lanes);
    pieces::put_vertex_pair(v + 6, _mm_setr_ps(inner_right, inner_bottom, inner_left, inner_bottom), zero, lanes);
#else
    v[0] = {x, y, 0, 0, 1, c[0], c[1], c[2], c[3]};
    v[1] = {x + w, y, 0, 1, 0, c[0], c[1], c[2], c[3]};
    v[2] = {x + w, y + h, 0, 1, 1, c[0], c[1], c[2], c[3]};
    v[3] = {x, y + h, 0, 0, 0, c[0], c[1], c[2], c[3]};
    v[4] = plain_vertex(x + inset, y + inset, c);
    v[5] = plain_vertex(x + w - inset, y + inset, c);
    v[6] = plain_vertex(x + w - inset, y + h - inset, c);
    v[7] = plain_vertex(x + inset, y + h - inset, c);
#endif
    // Two triangles a side: top, right, bottom, left. Their winding is mixed, so nothing should
    // depend on it.
    static constexpr std::uint32_t order[24] = {0, 1, 4, 1, 4, 5, 1, 5, 6, 1, 2, 6,
                                                3, 7, 2, 2, 7, 6, 0, 4, 3, 3, 4, 7};
    pieces::put_ordered_indices(i, base, order);
  });
}

std::vector<Point> rounded_rect_outline_points(const Rect& rect, float radius) {
  const std::array<Point, 21> points = rounded_outline(rect, radius);
  return {points.begin(), points.end()};
}

void draw_rounded_rect_outline(const Rect& rect, float radius, float width, const Colour& colour) {
  const std::array<Point, 21> points = rounded_outline(rect, radius);
  stroke_polyline(points, width, colour);
}

void draw_dashed_rounded_rect(const Rect& rect, float radius, float width, const Colour& colour) {
  constexpr float dash = 4.0f;
  constexpr float gap = 3.0f;
  constexpr float tiny = 0.001f;
  const std::array<Point, 21> outline = rounded_outline(rect, radius);
  std::vector<Point>& buffer = PerThread<DashBuffer>::get().points;
  buffer.clear();
  // The first dash begins where the top right arc does.
  buffer.push_back(outline[0]);
  bool in_dash = true;
  float remaining = dash;
  // `in_dash` and `remaining` carry over from segment to segment, so a dash can bend round a
  // corner. A first segment 10 long gives a dash to 4, a gap to 7 and a dash to 10 that has 1 left
  // for the next segment.
  for (std::size_t k = 0; k + 1 < outline.size(); ++k) {
    const Point a = outline[k];
    const float dx = outline[k + 1].x - a.x;
    const float dy = outline[k + 1].y - a.y;
    // A radius of zero puts the five points of each corner in one place, so zero lengths are
    // ordinary here. Skipping them also keeps the divisions below from dividing by zero.
    const float length = std::sqrt(dx * dx + dy * dy);
    // An infinite (or NaN) segment could never be walked to its end.
    if (!(length > tiny) || !std::isfinite(length)) continue;
    const Point dir{dx / length, dy / length};
    Point pos = a;
    float left = length;
    while (left > tiny) {
      const float step = std::min(remaining, left);
      // Far out, a step can vanish in rounding; stop rather than spin.
      if (left - step == left) break;
      pos = {pos.x + dir.x * step, pos.y + dir.y * step};
      left -= step;
      remaining -= step;
      if (in_dash) {
        // Recorded at a segment's end as well as at a dash's, so the corner points stay in the
        // dash.
        buffer.push_back(pos);
        if (remaining <= tiny) {
          stroke_polyline(buffer, width, colour);
          buffer.clear();
          in_dash = false;
          remaining = gap;
        }
      } else if (remaining <= tiny) {
        // The end of a gap is the first point of the next dash.
        buffer.push_back(pos);
        in_dash = true;
        remaining = dash;
      }
    }
  }
  // The last dash may be cut short where the outline ends. If it holds a single point,
  // stroke_polyline draws nothing.
  if (in_dash) stroke_polyline(buffer, width, colour);
}

std::vector<Point> bezier_points(Point p0, Point p1, Point p2, unsigned n) {
  // n steps need n + 1 points; the sum is made in size_t so that the largest n does not wrap to 0.
  std::vector<Point> out(std::size_t{n} + 1);
  bezier_points_into(out, p0, p1, p2);
  return out;
}


}  // namespace dm::shapes
