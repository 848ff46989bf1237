#include "shapes/prims.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "base/angles.hpp"
#include "base/invariant.hpp"
#include "shapes/per_thread.hpp"
#include "shapes/strokes.hpp"

namespace dm::shapes {
namespace {

using base::DEGREE;
using base::HALF_PI;
using base::PI;
constexpr std::size_t MESH_VERTEX_LIMIT = 65536;

struct Scratch {
  ShapeMesh mesh;
  bool held = false;
};

Scratch& scratch() { return PerThread<Scratch>::get(); }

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

// Art pushes runs of pieces in one colour, so the last conversion is kept;
// the cache is keyed on the colour's bits, so it only ever skips work.
struct ColourCache {
  std::array<std::uint32_t, 4> bits{};
  std::array<std::uint8_t, 4> bytes = to_rgba8(Colour{0, 0, 0, 0});
};

struct Rgba {
  std::uint8_t r, g, b, a;
  explicit Rgba(const Colour& colour) {
    thread_local ColourCache cache;
    const std::array<std::uint32_t, 4> bits{std::bit_cast<std::uint32_t>(colour.r),
                                            std::bit_cast<std::uint32_t>(colour.g),
                                            std::bit_cast<std::uint32_t>(colour.b),
                                            std::bit_cast<std::uint32_t>(colour.a)};
    if (bits != cache.bits) {
      cache.bits = bits;
      cache.bytes = to_rgba8(colour);
    }
    r = cache.bytes[0];
    g = cache.bytes[1];
    b = cache.bytes[2];
    a = cache.bytes[3];
  }
};

ShapeVertex vertex(float x, float y, float u, float v, Rgba c) { return {x, y, 0.0f, u, v, c.r, c.g, c.b, c.a}; }

// Grows a vector by n and returns where the new items start.
template <class T>
T* grow(std::vector<T>& items, std::size_t n) {
  const std::size_t old = items.size();
  items.resize(old + n);
  return items.data() + old;
}

std::uint16_t base_of(const ShapeMesh& mesh) { return static_cast<std::uint16_t>(mesh.vertices.size()); }

void write_triangle_rgba(ShapeMesh& mesh, Point a, Point b, Point c, Rgba rgba) {
  const std::uint16_t base = base_of(mesh);
  ShapeVertex* v = grow(mesh.vertices, 3);
  v[0] = vertex(a.x, a.y, 0, 0, rgba);
  v[1] = vertex(b.x, b.y, 0, 0, rgba);
  v[2] = vertex(c.x, c.y, 0, 0, rgba);
  std::uint16_t* i = grow(mesh.indices, 3);
  i[0] = base;
  i[1] = static_cast<std::uint16_t>(base + 1);
  i[2] = static_cast<std::uint16_t>(base + 2);
}

}  // namespace

const UnitCircleTable* unit_circle_table(std::uint32_t sides) {
  static const UnitCircleTable t8 = make_table(8);
  static const UnitCircleTable t14 = make_table(14);
  static const UnitCircleTable t20 = make_table(20);
  static const UnitCircleTable t72 = [] {
    UnitCircleTable t = make_table(72);
    t.points[72] = {1.0f, 1.7484555e-7f};
    return t;
  }();
  switch (sides) {
    case 8: return &t8;
    case 14: return &t14;
    case 20: return &t20;
    case 72: return &t72;
    default: return nullptr;
  }
}

ScratchMesh::ScratchMesh() : mesh_(scratch().mesh) {
  Scratch& s = scratch();
  base::require(!s.held, "no drawing operation runs inside another's use of the scratch mesh");
  s.held = true;
  mesh_.vertices.clear();
  mesh_.indices.clear();
}

ScratchMesh::~ScratchMesh() { scratch().held = false; }

void ScratchMesh::push() {
  push_mesh(mesh_);
  mesh_.vertices.clear();
  mesh_.indices.clear();
}

void ScratchMesh::make_room(std::size_t vertices) {
  if (mesh_.vertices.size() + vertices > MESH_VERTEX_LIMIT) push();
}

std::uint8_t circle_sides(float radius) {
  if (radius < 4.0f) return 8;
  if (radius < 12.0f) return 14;
  return 20;
}

void write_triangle(ShapeMesh& mesh, Point a, Point b, Point c, const Colour& colour) {
  write_triangle_rgba(mesh, a, b, c, Rgba(colour));
}

void write_rect(ShapeMesh& mesh, const Rect& r, const Colour& colour) {
  const Rgba rgba(colour);
  const std::uint16_t base = base_of(mesh);
  ShapeVertex* v = grow(mesh.vertices, 4);
  v[0] = vertex(r.x, r.y, 0, 0, rgba);
  v[1] = vertex(r.x + r.w, r.y, 1, 0, rgba);
  v[2] = vertex(r.x + r.w, r.y + r.h, 1, 1, rgba);
  v[3] = vertex(r.x, r.y + r.h, 0, 1, rgba);
  static constexpr std::uint16_t order[6] = {0, 1, 2, 0, 2, 3};
  std::uint16_t* i = grow(mesh.indices, 6);
  for (int k = 0; k < 6; ++k) i[k] = static_cast<std::uint16_t>(base + order[k]);
}

void write_line(ShapeMesh& mesh, Point p1, Point p2, float width, const Colour& colour) {
  const float dx = p2.x - p1.x;
  const float dy = p2.y - p1.y;
  const float f = std::sqrt(dx * dx + dy * dy) / (width * 0.5f);
  if (f < 1.1920929e-7f) return;
  const float nx = -dy / f;
  const float ny = dx / f;
  const Rgba rgba(colour);
  const std::uint16_t base = base_of(mesh);
  ShapeVertex* v = grow(mesh.vertices, 4);
  v[0] = vertex(p1.x + nx, p1.y + ny, 0, 0, rgba);
  v[1] = vertex(p1.x - nx, p1.y - ny, 0, 0, rgba);
  v[2] = vertex(p2.x + nx, p2.y + ny, 0, 0, rgba);
  v[3] = vertex(p2.x - nx, p2.y - ny, 0, 0, rgba);
  static constexpr std::uint16_t order[6] = {0, 1, 2, 2, 1, 3};
  std::uint16_t* i = grow(mesh.indices, 6);
  for (int k = 0; k < 6; ++k) i[k] = static_cast<std::uint16_t>(base + order[k]);
}

void write_regular_polygon(ShapeMesh& mesh, float cx, float cy, float radius, std::uint8_t sides,
                           float rotation_degrees, const Colour& colour) {
  const Rgba rgba(colour);
  const std::uint16_t base = base_of(mesh);
  const UnitCircleTable* table = rotation_degrees == 0.0f ? unit_circle_table(sides) : nullptr;
  ShapeVertex* v = grow(mesh.vertices, std::size_t{sides} + 2);
  v[0] = vertex(cx, cy, 0, 0, rgba);
  for (unsigned i = 0; i <= sides; ++i) {
    const unsigned k = i == sides ? 0 : i;  // the rim closes exactly
    float c, s;
    if (table) {
      c = table->points[k].x;
      s = table->points[k].y;
    } else {
      const float turn = k == 0 ? 0.0f : (static_cast<float>(k) / static_cast<float>(sides)) * PI * 2.0f;
      const float theta = turn + rotation_degrees * DEGREE;
      c = std::cos(theta);
      s = std::sin(theta);
    }
    v[1 + i] = vertex(cx + radius * c, cy + radius * s, c, s, rgba);
  }
  std::uint16_t* out = grow(mesh.indices, std::size_t{3} * sides);
  for (unsigned i = 0; i < sides; ++i) {
    out[3 * i] = base;
    out[3 * i + 1] = static_cast<std::uint16_t>(base + 1 + i);
    out[3 * i + 2] = static_cast<std::uint16_t>(base + 2 + i);
  }
}

void fill_triangle(float x0, float y0, float x1, float y1, float x2, float y2, const Colour& colour) {
  ScratchMesh s;
  write_triangle(s.mesh(), {x0, y0}, {x1, y1}, {x2, y2}, colour);
  s.push();
}

void fill_rect(float x, float y, float w, float h, const Colour& colour) {
  ScratchMesh s;
  write_rect(s.mesh(), {x, y, w, h}, colour);
  s.push();
}

void fill_quad(Point a, Point b, Point c, Point d, const Colour& colour) {
  const Rgba rgba(colour);
  ScratchMesh s;
  ShapeMesh& mesh = s.mesh();
  ShapeVertex* v = grow(mesh.vertices, 4);
  v[0] = vertex(a.x, a.y, 0, 0, rgba);
  v[1] = vertex(b.x, b.y, 0, 0, rgba);
  v[2] = vertex(c.x, c.y, 0, 0, rgba);
  v[3] = vertex(d.x, d.y, 0, 0, rgba);
  mesh.indices.assign({0, 1, 2, 0, 2, 3});
  s.push();
}

void draw_line(float x1, float y1, float x2, float y2, float width, const Colour& colour) {
  ScratchMesh s;
  write_line(s.mesh(), {x1, y1}, {x2, y2}, width, colour);
  s.push();
}

void fill_regular_polygon(float cx, float cy, std::uint8_t sides, float radius, const Colour& colour) {
  ScratchMesh s;
  write_regular_polygon(s.mesh(), cx, cy, radius, sides, 0.0f, colour);
  s.push();
}

void fill_circle(float cx, float cy, float radius, const Colour& colour) {
  fill_regular_polygon(cx, cy, circle_sides(radius), radius, colour);
}

void fill_ellipse(float cx, float cy, float rx, float ry, const Colour& colour) {
  const Rgba rgba(colour);
  const UnitCircleTable& table = *unit_circle_table(20);
  ScratchMesh s;
  ShapeMesh& mesh = s.mesh();
  ShapeVertex* v = grow(mesh.vertices, 22);
  v[0] = vertex(cx, cy, 0, 0, rgba);
  for (unsigned k = 0; k <= 20; ++k) {
    const Point p = table.points[k % 20];
    v[1 + k] = vertex(cx + rx * p.x, cy + ry * p.y, p.x, p.y, rgba);
  }
  std::uint16_t* i = grow(mesh.indices, 60);
  for (unsigned k = 0; k < 20; ++k) {
    i[3 * k] = 0;
    i[3 * k + 1] = static_cast<std::uint16_t>(k + 1);
    i[3 * k + 2] = static_cast<std::uint16_t>(k + 2);
  }
  s.push();
}

void fill_ring(float cx, float cy, float r1, float r2, const Colour& colour) {
  const Rgba rgba(colour);
  const UnitCircleTable& table = *unit_circle_table(72);
  ScratchMesh s;
  ShapeMesh& mesh = s.mesh();
  ShapeVertex* v = grow(mesh.vertices, 144);
  for (unsigned k = 0; k < 72; ++k) {
    const Point p = table.points[k];
    v[2 * k] = vertex(cx + r1 * p.x, cy + r1 * p.y, p.x, p.y, rgba);
    v[2 * k + 1] = vertex(cx + r2 * p.x, cy + r2 * p.y, p.x, p.y, rgba);
  }
  std::uint16_t* i = grow(mesh.indices, 432);
  for (std::uint16_t j = 3; j <= 143; j += 2) {
    *i++ = static_cast<std::uint16_t>(j - 3);
    *i++ = static_cast<std::uint16_t>(j - 2);
    *i++ = static_cast<std::uint16_t>(j - 1);
    *i++ = static_cast<std::uint16_t>(j - 1);
    *i++ = static_cast<std::uint16_t>(j - 2);
    *i++ = j;
  }
  for (std::uint16_t k : {142, 143, 0, 0, 143, 1}) *i++ = k;
  s.push();
}

void fill_rounded_rect(const Rect& rect, float radius, const Colour& colour) {
  static constexpr float steps[6] = {0.0f, 0.3141593f, 0.6283185f, 0.9424778f, 1.2566371f, 1.5707964f};
  const float x = rect.x, y = rect.y, w = rect.w, h = rect.h;
  const float r = rounded_rect_radius(rect, radius);
  const Rgba rgba(colour);
  ScratchMesh s;
  ShapeMesh& mesh = s.mesh();
  write_rect(mesh, {x + r, y, w - 2.0f * r, h}, colour);
  write_rect(mesh, {x, y + r, r, h - 2.0f * r}, colour);
  write_rect(mesh, {x + w - r, y + r, r, h - 2.0f * r}, colour);
  const Point centres[4] = {{x + r, y + r}, {x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}};
  for (int c = 0; c < 4; ++c) {
    const float start = PI + static_cast<float>(c) * HALF_PI;
    const Point o = centres[c];
    for (int m = 0; m < 5; ++m) {
      const float t0 = start + steps[m];
      const float t1 = start + steps[m + 1];
      write_triangle_rgba(mesh, o, {o.x + r * std::cos(t0), o.y + r * std::sin(t0)},
                          {o.x + r * std::cos(t1), o.y + r * std::sin(t1)}, rgba);
    }
  }
  s.push();
}

void fill_band(std::span<const Point> a, std::span<const Point> b, const Colour& colour) {
  if (a.size() < 2 || b.size() < 2) return;
  const Rgba rgba(colour);
  const std::size_t m = std::min(a.size(), b.size());
  ScratchMesh s;
  for (std::size_t i = 0; i + 1 < m; ++i) {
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
  ScratchMesh s;
  for (std::size_t i = 1; i <= n; ++i) {
    s.make_room(3);
    write_triangle_rgba(s.mesh(), {x, y}, polygon[i - 1], polygon[i % n], rgba);
  }
  s.push();
}

}  // namespace dm::shapes
