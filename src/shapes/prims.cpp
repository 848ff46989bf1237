/*
 * Draws the filled shapes and thick lines, and writes some of the same pieces into a caller's
 * mesh. A drawing call converts its colour once, works out its exact vertex and index counts, and
 * gives `emit` a lambda that writes the piece from the base it receives; the counts and the lambda
 * must agree. Bands and fans too long for one mesh, and triangle lists while recording, go through
 * the thread's scratch mesh instead, which has one holder at a time. Round shapes take their rims
 * from shared unit vectors computed on first use.
 */
#include "shapes/prims.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "base/invariant.hpp"
#include "shapes/emit.hpp"
#include "shapes/per_thread.hpp"
#include "shapes/pieces.hpp"
#include "shapes/strokes.hpp"

namespace dm::shapes {
namespace {

using base::HALF_PI;
using base::PI;
using namespace pieces;

// One mesh per thread, refilled by each ScratchMesh in turn; `held` marks it as taken. It needs no
// lock, because no other thread reaches this instance through `scratch()`.
struct Scratch {
  ShapeMesh mesh;
  bool held = false;
};

Scratch& scratch() { return PerThread<Scratch>::get(); }

// Makes n + 1 points, the last a full turn from the first. In float that last sine is not exactly
// zero, so the fans close on a copy of their first rim vertex instead of on entry n. The angle
// expression matches the one in put_regular_polygon; keep the two alike, or a polygon drawn from a
// table will differ from a computed one.
UnitCircleTable make_table(std::uint32_t n) {
  UnitCircleTable table;
  table.sides = n;
  table.points.resize(n + 1);
  for (std::uint32_t k = 0; k <= n; ++k) {
    const float theta = (static_cast<float>(k) / static_cast<float>(n)) * PI * 2.0f;
    table.points[k] = {std::cos(theta), std::sin(theta)};
  }
  return table;
}

// The shared tables, built together so a look-up passes one guard.
struct CircleTables {
  UnitCircleTable t8 = make_table(8);
  UnitCircleTable t14 = make_table(14);
  UnitCircleTable t20 = make_table(20);
  // The full-turn entry is set outright, so it does not depend on what the library returns for the
  // cosine and sine of a float two pi.
  UnitCircleTable t72 = [] {
    UnitCircleTable t = make_table(72);
    t.points[72] = {1.0f, 1.7484555e-7f};
    return t;
  }();
};

// The static is built on the first call, once even when several threads arrive together. It is not
// changed afterwards, so lambdas may hold pointers and references into it.
[[gnu::always_inline]] inline const CircleTables& circle_tables() {
  static const CircleTables tables;
  return tables;
}

// A circle of a fixed side count, so its rim and indices are straight-line
// code rather than loops whose length changes from circle to circle.
template <unsigned SIDES>
void fill_circle_of(float cx, float cy, float radius, const UnitCircleTable& table, Rgba rgba) {
  const Point* t = table.points.data();
  // The centre, SIDES rim points and the repeated first one: 20 sides take 22 vertices and 60
  // indices.
  emit(SIDES + 2, 3 * SIDES, [=](ShapeVertex* v, auto* i, auto base) {
    put_table_fan(v, i, base, cx, cy, radius, t, SIDES, rgba);
  });
}

// The unit vectors of a rounded rect's corner arcs, six a corner for the
// top-left, top-right, bottom-right and bottom-left corners in turn: each
// computed once, as the fill used to compute them for every rect.
using RoundedCorners = std::array<std::array<Point, 6>, 4>;

const RoundedCorners& rounded_corners() {
  static const RoundedCorners turns = [] {
    static constexpr float steps[6] = {0.0f, 0.3141593f, 0.6283185f, 0.9424778f, 1.2566371f, 1.5707964f};
    RoundedCorners out;
    for (int c = 0; c < 4; ++c) {
      // With y growing downwards, corner 0 starts at PI, the unit vector (-1, 0), and turns a
      // quarter to (0, -1), from the left edge to the top one. Corner 1 goes on from there to (1,
      // 0), and so on round the rect.
      const float start = PI + static_cast<float>(c) * HALF_PI;
      for (int m = 0; m < 6; ++m) {
        // Read back from memory, so the library computes it as before
        // rather than the compiler at build time.
        volatile float angle = start + steps[m];
        const float t = angle;
        out[c][m] = {std::cos(t), std::sin(t)};
      }
    }
    return out;
  }();
  return turns;
}

void write_triangle_rgba(ShapeMesh& mesh, Point a, Point b, Point c, Rgba rgba) {
  // Read before `grow` adds the vertices, since the base is the current vertex count. Inside the
  // call below, its order against `grow` would be unspecified.
  const std::uint16_t base = base_of(mesh);
  put_triangle(grow(mesh.vertices, 3), grow(mesh.indices, 3), base, a, b, c, rgba);
}

// A rounded rect's corner triangles (centre, rim[m], rim[m + 1]), five a
// corner, with the rim at centre + r x turn.
void put_corner_triangles(ShapeVertex* __restrict v, const Point (&centres)[4], float r, const RoundedCorners& turns,
                          Rgba rgba) {
#if defined(__SSE2__)
  // Two corners at a time are fifteen vertex pairs, built in registers: a
  // run of points stored and read back as pairs would wait on its stores.
  const __m128 colour = rgba_lanes(rgba);
  const __m128 zero = _mm_setzero_ps();
  const __m128 radius = _mm_set1_ps(r);
  constexpr int SWAP = _MM_SHUFFLE(1, 0, 3, 2);  // the first's high pair, then the second's low pair
  constexpr int KEEP = _MM_SHUFFLE(3, 2, 1, 0);  // the first's low pair, then the second's high pair
  // A corner has 5 x 3 = 15 vertices, an odd number, so only two corners together divide into
  // whole pairs: 30 vertices a pass.
  for (int c = 0; c < 4; c += 2, v += 30) {
    const __m128 o = _mm_setr_ps(centres[c].x, centres[c].y, centres[c].x, centres[c].y);
    const __m128 p = _mm_setr_ps(centres[c + 1].x, centres[c + 1].y, centres[c + 1].x, centres[c + 1].y);
    // Loads the turns m and m + 1 at once and gives both rim points. m goes no higher than 4, so
    // the load stays within the corner's six.
    const auto rim = [&](const __m128& centre, int corner, int m) {
      return _mm_add_ps(centre, _mm_mul_ps(radius, _mm_loadu_ps(&turns[corner][m].x)));
    };
    const __m128 r01 = rim(o, c, 0), r23 = rim(o, c, 2), r45 = rim(o, c, 4);
    const __m128 s01 = rim(p, c + 1, 0), s23 = rim(p, c + 1, 2), s45 = rim(p, c + 1, 4);
    // Read in order, the pairs spell out the triangles. The first row is (o, r0), (r1, o), (r1,
    // r2), which is o r0 r1 and o r1 r2. The eighth pair, (r5, p), ends the first corner and
    // starts the second, so from there the centre falls in the other half of its pairs and the
    // shuffles change.
    const __m128 pairs[15] = {
        _mm_movelh_ps(o, r01),        _mm_shuffle_ps(r01, o, SWAP),   _mm_shuffle_ps(r01, r23, SWAP),
        _mm_movelh_ps(o, r23),        _mm_shuffle_ps(r23, o, SWAP),   _mm_shuffle_ps(r23, r45, SWAP),
        _mm_movelh_ps(o, r45),        _mm_shuffle_ps(r45, p, SWAP),   s01,
        _mm_shuffle_ps(p, s01, KEEP), _mm_movelh_ps(s23, p),          s23,
        _mm_shuffle_ps(p, s23, KEEP), _mm_movelh_ps(s45, p),          s45,
    };
    for (int k = 0; k < 15; ++k) put_vertex_pair(v + 2 * k, pairs[k], zero, colour);
  }
#else
  for (int c = 0; c < 4; ++c) {
    const Point o = centres[c];
    std::array<Point, 6> rim;
    for (int m = 0; m < 6; ++m) rim[m] = {o.x + r * turns[c][m].x, o.y + r * turns[c][m].y};
    for (int m = 0; m < 5; ++m, v += 3) {
      v[0] = vertex(o.x, o.y, 0, 0, rgba);
      v[1] = vertex(rim[m].x, rim[m].y, 0, 0, rgba);
      v[2] = vertex(rim[m + 1].x, rim[m + 1].y, 0, 0, rgba);
    }
  }
#endif
}

// A fan's triangles (centre, p[i], p[i + 1]), the last closing on p[0],
// as put_triangle writes them one by one.
void put_fan_vertices(ShapeVertex* __restrict v, Point centre, std::span<const Point> p, Rgba rgba) {
  const std::size_t n = p.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  // Two triangles are three vertex pairs: (centre, p[i]), (p[i + 1],
  // centre), (p[i + 1], p[i + 2]).
  const __m128 colour = rgba_lanes(rgba);
  const __m128 zero = _mm_setzero_ps();
  const __m128 c = _mm_setr_ps(centre.x, centre.y, centre.x, centre.y);
  // Loads one point, 8 bytes. A 16-byte load at the last point would read beyond the span.
  const auto load = [](const Point& q) {
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&q)));
  };
  for (; i + 2 <= n; i += 2, v += 6) {
    const __m128 a = load(p[i]);
    const __m128 b = load(p[i + 1]);
    // Wraps to p[0] when this pair of triangles is the last. With n = 4, the pass at i = 2 closes
    // the fan here; with n = 5, the passes at 0 and 2 leave i = 4 to the loop below, which closes
    // it.
    const __m128 d = load(i + 2 < n ? p[i + 2] : p[0]);
    put_vertex_pair(v, _mm_movelh_ps(c, a), zero, colour);
    put_vertex_pair(v + 2, _mm_movelh_ps(b, c), zero, colour);
    put_vertex_pair(v + 4, _mm_movelh_ps(b, d), zero, colour);
  }
#endif
  for (; i < n; ++i, v += 3) {
    v[0] = vertex(centre.x, centre.y, 0, 0, rgba);
    v[1] = vertex(p[i].x, p[i].y, 0, 0, rgba);
    const Point& next = i + 1 < n ? p[i + 1] : p[0];
    v[2] = vertex(next.x, next.y, 0, 0, rgba);
  }
}

}  // namespace

// Null means there is no table for this count and the caller must compute the rim, as
// put_regular_polygon does. The table stays owned here.
const UnitCircleTable* unit_circle_table(std::uint32_t sides) {
  const CircleTables& tables = circle_tables();
  switch (sides) {
    case 8: return &tables.t8;
    case 14: return &tables.t14;
    case 20: return &tables.t20;
    case 72: return &tables.t72;
    default: return nullptr;
  }
}

ScratchMesh::ScratchMesh() : mesh_(scratch().mesh) {
  Scratch& s = scratch();
  // Checked before anything is cleared, so a nested use cannot wipe the geometry its outer holder
  // has gathered.
  base::require(!s.held, "no drawing operation runs inside another's use of the scratch mesh");
  s.held = true;
  mesh_.vertices.clear();
  mesh_.indices.clear();
}

// Only releases the mesh. Whatever was not pushed is lost when the next holder clears it, so every
// user must end with `push`.
ScratchMesh::~ScratchMesh() { scratch().held = false; }

bool scratch_mesh_held() { return scratch().held; }

// Emptying the mesh afterwards lets the same holder go on filling it, with indices starting from 0
// again.
void ScratchMesh::push() {
  push_mesh(mesh_);
  mesh_.vertices.clear();
  mesh_.indices.clear();
}

// Call it before writing a whole piece: the writers take their base from the mesh, so a push
// halfway would leave indices pointing at vertices already gone. Filling the mesh exactly to the
// limit does not push.
void ScratchMesh::make_room(std::size_t vertices) {
  if (mesh_.vertices.size() + vertices > MESH_VERTEX_LIMIT) push();
}

// The bounds belong to the larger count: radius 4 gives 14 sides and radius 12 gives 20. A new
// count here also needs a table and a case in fill_circle, whose default draws 20 sides.
std::uint8_t circle_sides(float radius) {
  if (radius < 4.0f) return 8;
  if (radius < 12.0f) return 14;
  return 20;
}

// Like the other write functions, this does not check the vertex limit itself. The base is 16 bits
// wide, so the caller has to make room first.
void write_triangle(ShapeMesh& mesh, Point a, Point b, Point c, const Colour& colour) {
  write_triangle_rgba(mesh, a, b, c, Rgba(colour));
}

void write_rect(ShapeMesh& mesh, const Rect& r, const Colour& colour) {
  const Rgba rgba(colour);
  const std::uint16_t base = base_of(mesh);
  put_rect(grow(mesh.vertices, 4), grow(mesh.indices, 6), base, r, rgba);
}

void write_line(ShapeMesh& mesh, Point p1, Point p2, float width, const Colour& colour) {
  LineQuad q;
  // Nothing is appended for a segment too short for its width, so callers cannot count on four new
  // vertices. From (0, 0) to (10, 0) at width 4, f is 10 / 2 = 5 and the normal (0, 2), giving
  // corners at y = 2 and y = -2.
  if (!line_quad(p1, p2, width, q)) return;
  const Rgba rgba(colour);
  const std::uint16_t base = base_of(mesh);
  put_line(grow(mesh.vertices, 4), grow(mesh.indices, 6), base, p1, p2, q, rgba);
}

void write_regular_polygon(ShapeMesh& mesh, float cx, float cy, float radius, std::uint8_t sides,
                           float rotation_degrees, const Colour& colour) {
  const Rgba rgba(colour);
  const std::uint16_t base = base_of(mesh);
  put_regular_polygon(grow(mesh.vertices, std::size_t{sides} + 2), grow(mesh.indices, std::size_t{3} * sides), base,
                      cx, cy, radius, sides, rotation_degrees, rgba);
}

void fill_triangle(float x0, float y0, float x1, float y1, float x2, float y2, const Colour& colour) {
  const Rgba rgba(colour);
  emit(3, 3, [=](ShapeVertex* v, auto* i, auto base) {
    put_triangle(v, i, base, {x0, y0}, {x1, y1}, {x2, y2}, rgba);
  });
}

void fill_rect(float x, float y, float w, float h, const Colour& colour) {
  const Rgba rgba(colour);
  emit(4, 6, [=](ShapeVertex* v, auto* i, auto base) { put_rect(v, i, base, {x, y, w, h}, rgba); });
}

void fill_quad(Point a, Point b, Point c, Point d, const Colour& colour) {
  const Rgba rgba(colour);
  emit(4, 6, [=](ShapeVertex* v, auto* i, auto base) {
    v[0] = vertex(a.x, a.y, 0, 0, rgba);
    v[1] = vertex(b.x, b.y, 0, 0, rgba);
    v[2] = vertex(c.x, c.y, 0, 0, rgba);
    v[3] = vertex(d.x, d.y, 0, 0, rgba);
    // Both triangles share the diagonal from a to c, so the corners must be given in order around
    // the outline.
    static constexpr std::uint16_t order[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k) i[k] = index_at(base, order[k]);
  });
}

void draw_line(float x1, float y1, float x2, float y2, float width, const Colour& colour) {
  LineQuad q;
  if (!line_quad({x1, y1}, {x2, y2}, width, q)) return;
  const Rgba rgba(colour);
  emit(4, 6, [=](ShapeVertex* v, auto* i, auto base) { put_line(v, i, base, {x1, y1}, {x2, y2}, q, rgba); });
}

void fill_regular_polygon(float cx, float cy, std::uint8_t sides, float radius, const Colour& colour) {
  if (sides == 0) return;  // no triangle: nothing to push
  const Rgba rgba(colour);
  emit(std::size_t{sides} + 2, std::size_t{3} * sides, [=](ShapeVertex* v, auto* i, auto base) {
    put_regular_polygon(v, i, base, cx, cy, radius, sides, 0.0f, rgba);
  });
}

void fill_circle(float cx, float cy, float radius, const Colour& colour) {
  // Every circle's side count has a shared table: straight to its fan, as
  // fill_regular_polygon would draw it.
  const CircleTables& tables = circle_tables();
  const Rgba rgba(colour);
  switch (circle_sides(radius)) {
    case 8: fill_circle_of<8>(cx, cy, radius, tables.t8, rgba); break;
    case 14: fill_circle_of<14>(cx, cy, radius, tables.t14, rgba); break;
    default: fill_circle_of<20>(cx, cy, radius, tables.t20, rgba); break;
  }
}

void draw_line_with_discs(float x1, float y1, float x2, float y2, float width, const Colour& colour) {
  // While recording, the line and each disc stay separate operations. Otherwise one `emit` writes
  // the same three pieces in the same order.
  if (recording_slot()) {
    draw_line(x1, y1, x2, y2, width, colour);
    fill_circle(x1, y1, width * 0.5f, colour);
    fill_circle(x2, y2, width * 0.5f, colour);
    return;
  }
  LineQuad q;
  const bool line = line_quad({x1, y1}, {x2, y2}, width, q);
  const float r = width * 0.5f;
  const std::uint8_t sides = circle_sides(r);
  // At width 10 the radius is 5 and each disc has 14 sides, so 16 vertices: 4 + 2 x 16 = 36
  // vertices and 6 + 6 x 14 = 90 indices. If the line is too short, the discs are still drawn,
  // with 32 and 84.
  const unsigned line_vertices = line ? 4 : 0;
  const unsigned disc_vertices = sides + 2u;
  const Rgba rgba(colour);
  emit(line_vertices + 2 * disc_vertices, (line ? 6 : 0) + 6 * std::size_t{sides},
       [=](ShapeVertex* v, auto* i, auto base) {
         if (line) put_line(v, i, base, {x1, y1}, {x2, y2}, q, rgba);
         const unsigned indices = line ? 6 : 0;
         // Each piece's base moves past the vertices before it: with 14 sides the discs start at 4
         // and 20.
         put_regular_polygon(v + line_vertices, i + indices, index_at(base, line_vertices), x1, y1, r, sides, 0.0f,
                             rgba);
         put_regular_polygon(v + line_vertices + disc_vertices, i + indices + 3 * sides,
                             index_at(base, line_vertices + disc_vertices), x2, y2, r, sides, 0.0f, rgba);
       });
}

void fill_ellipse(float cx, float cy, float rx, float ry, const Colour& colour) {
  const Rgba rgba(colour);
  const UnitCircleTable& table = circle_tables().t20;
  emit(22, 60, [=, &table](ShapeVertex* v, auto* i, auto base) {
    v[0] = vertex(cx, cy, 0, 0, rgba);
    // Always 20 sides, whatever the size. put_table_fan takes a single radius, so the fan is
    // assembled here with one for each axis.
    put_rim(v + 1, cx, cy, rx, ry, table.points.data(), 20, rgba);
    v[21] = v[1];  // the rim closes on its first point
    for (unsigned k = 0; k < 60; ++k) i[k] = index_at(base, FAN_ORDER[k]);
  });
}

void fill_ring(float cx, float cy, float r1, float r2, const Colour& colour) {
  const Rgba rgba(colour);
  const UnitCircleTable& table = circle_tables().t72;
  emit(144, 432, [=, &table](ShapeVertex* v, auto* i, auto base) {
    for (unsigned k = 0; k < 72; ++k) {
      const Point p = table.points[k];
      v[2 * k] = vertex(cx + r1 * p.x, cy + r1 * p.y, p.x, p.y, rgba);
      v[2 * k + 1] = vertex(cx + r2 * p.x, cy + r2 * p.y, p.x, p.y, rgba);
    }
    // Vertex 2k lies at r1 and 2k + 1 at r2 on spoke k. Each pass fills the gap between two
    // spokes: j = 3 gives (0, 1, 2) and (2, 1, 3). The 71 passes write 426 indices.
    for (unsigned j = 3; j <= 143; j += 2) {
      *i++ = index_at(base, j - 3);
      *i++ = index_at(base, j - 2);
      *i++ = index_at(base, j - 1);
      *i++ = index_at(base, j - 1);
      *i++ = index_at(base, j - 2);
      *i++ = index_at(base, j);
    }
    // The last gap joins spoke 71 back to spoke 0 and brings the total to 432.
    for (unsigned k : {142u, 143u, 0u, 0u, 143u, 1u}) *i++ = index_at(base, k);
  });
}

void fill_rounded_rect(const Rect& rect, float radius, const Colour& colour) {
  const float x = rect.x, y = rect.y, w = rect.w, h = rect.h;
  const float r = rounded_rect_radius(rect, radius);
  const Rgba rgba(colour);
  const RoundedCorners& turns = rounded_corners();
  // Three rects, then five triangles at each corner.
  emit(72, 78, [=, &turns](ShapeVertex* v, auto* i, auto base) {
    // A 100 x 40 rect at the origin with r = 10 gives a middle of 80 x 40 at (10, 0) and side
    // strips of 10 x 20 at (0, 10) and (90, 10). They meet without overlapping.
    put_rect(v, i, base, {x + r, y, w - 2.0f * r, h}, rgba);
    put_rect(v + 4, i + 6, index_at(base, 4), {x, y + r, r, h - 2.0f * r}, rgba);
    put_rect(v + 8, i + 12, index_at(base, 8), {x + w - r, y + r, r, h - 2.0f * r}, rgba);
    // Same corner order as the table of turns; otherwise an arc would bulge from the wrong centre.
    const Point centres[4] = {{x + r, y + r}, {x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}};
    put_corner_triangles(v + 12, centres, r, turns, rgba);
    put_index_run(i + 18, index_at(base, 12), 60);
  });
}

void fill_band(std::span<const Point> a, std::span<const Point> b, const Colour& colour) {
  // Without two points on each side there is no segment. Returning here also keeps the unsigned m
  // - 1 from wrapping.
  if (a.size() < 2 || b.size() < 2) return;
  const Rgba rgba(colour);
  const std::size_t m = std::min(a.size(), b.size());
  if (6 * (m - 1) <= MESH_VERTEX_LIMIT) {
    // Short enough for one mesh.
    emit(6 * (m - 1), 6 * (m - 1), [=](ShapeVertex* v, auto* out, auto base) {
      for (std::size_t i = 0; i + 1 < m; ++i) {
        const auto k = static_cast<unsigned>(6 * i);
        put_triangle(v + k, out + k, index_at(base, k), a[i], b[i], a[i + 1], rgba);
        put_triangle(v + k + 3, out + k + 3, index_at(base, k + 3), b[i], b[i + 1], a[i + 1], rgba);
      }
    });
    return;
  }
  ScratchMesh s;
  for (std::size_t i = 0; i + 1 < m; ++i) {
    // Room for both triangles of a segment at once, so a segment is not split between two meshes.
    s.make_room(6);
    write_triangle_rgba(s.mesh(), a[i], b[i], a[i + 1], rgba);
    write_triangle_rgba(s.mesh(), b[i], b[i + 1], a[i + 1], rgba);
  }
  s.push();
}

void fill_polygon_fan(float x, float y, std::span<const Point> polygon, const Colour& colour) {
  const std::size_t n = polygon.size();
  if (n == 0) return;
  const Rgba rgba(colour);
  if (3 * n <= MESH_VERTEX_LIMIT) {
    // Short enough for one mesh.
    emit(3 * n, 3 * n, [=](ShapeVertex* v, auto* out, auto base) {
      put_fan_vertices(v, {x, y}, polygon, rgba);
      put_index_run(out, base, 3 * n);
    });
    return;
  }
  ScratchMesh s;
  // The remainder closes the fan: with n = 4, i = 4 joins polygon[3] to polygon[0].
  for (std::size_t i = 1; i <= n; ++i) {
    s.make_room(3);
    write_triangle_rgba(s.mesh(), {x, y}, polygon[i - 1], polygon[i % n], rgba);
  }
  s.push();
}

void fill_triangles(std::span<const Point> points, std::span<const std::array<std::size_t, 3>> triangles,
                    const Colour& colour) {
  if (triangles.empty()) return;
  const Rgba rgba(colour);
  if (recording_slot()) {
    // Pushed after every triangle, so each one becomes a mesh of its own and the scratch never
    // holds more than three vertices.
    ScratchMesh s;
    for (const std::array<std::size_t, 3>& t : triangles) {
      write_triangle_rgba(s.mesh(), points[t[0]], points[t[1]], points[t[2]], rgba);
      s.push();
    }
    return;
  }
  // Straight into the list they would have been appended to one by one.
  emit(3 * triangles.size(), 3 * triangles.size(), [=](ShapeVertex* v, auto* out, auto base) {
    for (std::size_t k = 0; k < triangles.size(); ++k) {
      // These positions are used unchecked; each must be below points.size().
      const std::array<std::size_t, 3>& t = triangles[k];
      const auto at = static_cast<unsigned>(3 * k);
      put_triangle(v + at, out + at, index_at(base, at), points[t[0]], points[t[1]], points[t[2]], rgba);
    }
  });
}

}  // namespace dm::shapes
