#include "shapes/strokes.hpp"

#include <algorithm>
#include <cmath>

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

struct DashBuffer {
  std::vector<Point> points;
};

ShapeVertex plain_vertex(float x, float y, const std::array<std::uint8_t, 4>& c) {
  return {x, y, 0.0f, 0.0f, 0.0f, c[0], c[1], c[2], c[3]};
}

// The offset from the chord between a point's neighbours (itself at an end).
[[gnu::always_inline]] inline Point chord_offset(Point behind, Point ahead, float half_width) {
  float dx = ahead.x - behind.x;
  float dy = ahead.y - behind.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  const float inverse = 1.0f / length;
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
  return chord_offset(p[i == 0 ? 0 : i - 1], p[std::min(i + 1, n - 1)], half_width);
}

// The index order of a polyline's first segments past its first vertex, so
// the indices of a short one are a vector add.
constexpr std::size_t POLYLINE_TABLE_SEGMENTS = 64;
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
  put_pair(0, chord_offset(q[0], q[1], half));
  for (std::size_t i = 1; i + 1 < n; ++i) put_pair(i, chord_offset(q[i - 1], q[i + 1], half));
  put_pair(n - 1, chord_offset(q[n - 2], q[n - 1], half));
  // Segment k is (2k, 2k + 1, 2k + 2), (2k + 1, 2k + 3, 2k + 2).
  const std::size_t tabled = std::min(n - 1, POLYLINE_TABLE_SEGMENTS);
  for (std::size_t j = 0; j < 6 * tabled; ++j) out[j] = static_cast<I>(base + POLYLINE_ORDER[j]);
  out += 6 * tabled;
  for (auto k = static_cast<unsigned>(tabled); k + 1 < n; ++k) {
    for (unsigned d : {0u, 1u, 2u, 1u, 3u, 2u}) *out++ = index_at(base, 2 * k + d);
  }
}

}  // namespace

std::array<Point, 21> rounded_outline(const Rect& rect, float radius) {
  constexpr float eighth = PI / 8;
  const float r = rounded_rect_radius(rect, radius);
  const float x = rect.x, y = rect.y, w = rect.w, h = rect.h;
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
  out[20] = out[0];
  return out;
}

float rounded_rect_radius(const Rect& rect, float radius) {
  const float r = std::isnan(radius) ? rect.w / 2.0f : std::min(radius, rect.w / 2.0f);
  return std::min(r, rect.h / 2.0f);
}

void stroke_polyline(std::span<const Point> points, float width, const Colour& colour) {
  const std::size_t n = points.size();
  if (n < 2) return;
  const auto rgba = cached_rgba8(colour);
  const float half = width / 2.0f;
  if (2 * n <= MESH_VERTEX_LIMIT) {
    // Short enough for one mesh. The kit's curves have nine points; with
    // the count known, their strip is written unrolled.
    const Point* q = points.data();
    if (n == 9) {
      emit(18, 48, [&](ShapeVertex* v, auto* out, auto base) { put_polyline_strip(v, out, base, q, 9, half, rgba); });
    } else {
      emit(2 * n, 6 * (n - 1),
           [&](ShapeVertex* v, auto* out, auto base) { put_polyline_strip(v, out, base, q, n, half, rgba); });
    }
    return;
  }
  ScratchMesh s;
  ShapeMesh& mesh = s.mesh();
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
    if (!mesh.vertices.empty()) {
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
  if (n == 0) return;
  const float radius = width / 2.0f;
  const std::uint8_t sides = circle_sides(radius);
  const std::size_t disc_vertices = std::size_t{sides} + 2;
  if (!recording_slot()) {
    // Straight into the list: room for every edge's line, then given back
    // for the edges too short to have one.
    base::require(!scratch_mesh_held(), "no drawing operation runs inside another's use of the scratch mesh");
    ShapeList& list = shape_list();
    const std::size_t v0 = list.vertices.size();
    const std::size_t i0 = list.indices.size();
    const pieces::Rgba rgba(colour);
    ShapeVertex* v = grow(list.vertices, n * (4 + disc_vertices));
    std::uint32_t* out = grow(list.indices, n * (6 + 3 * std::size_t{sides}));
    auto next = static_cast<std::uint32_t>(v0);
    // The corner discs are unrotated fans, so their table is looked up once.
    const UnitCircleTable* table = unit_circle_table(sides);
    for (std::size_t i = 1; i <= n; ++i) {
      const Point p = polygon[i - 1];
      const Point p_next = i == n ? polygon[0] : polygon[i];
      pieces::LineQuad q;
      if (pieces::line_quad(p, p_next, width, q)) {
        pieces::put_line(v, out, next, p, p_next, q, rgba);
        v += 4;
        out += 6;
        next += 4;
      }
      if (table) {
        pieces::put_table_fan(v, out, next, p.x, p.y, radius, table->points.data(), sides, rgba);
      } else {
        pieces::put_regular_polygon(v, out, next, p.x, p.y, radius, sides, 0.0f, rgba);
      }
      v += disc_vertices;
      out += 3 * std::size_t{sides};
      next += static_cast<std::uint32_t>(disc_vertices);
    }
    list.vertices.resize(static_cast<std::size_t>(v - list.vertices.data()));
    list.indices.resize(static_cast<std::size_t>(out - list.indices.data()));
    close_list_batch(list, static_cast<std::uint32_t>(i0));
    return;
  }
  ScratchMesh s;
  for (std::size_t i = 1; i <= n; ++i) {
    s.make_room(4 + disc_vertices);
    const Point p = polygon[i - 1];
    write_line(s.mesh(), p, polygon[i % n], width, colour);
    write_regular_polygon(s.mesh(), p.x, p.y, radius, sides, 0.0f, colour);
  }
  s.push();
}

void draw_circle_outline(float cx, float cy, float radius, float width, const Colour& colour) {
  constexpr float step = TWO_PI / 30;
  const auto rgba = cached_rgba8(colour);
  const float outer = radius + width;
  emit(120, 180, [&](ShapeVertex* vertices, auto* indices, auto base) {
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
      for (unsigned d : {0u, 1u, 2u, 2u, 1u, 3u}) *i++ = index_at(base, 4 * k + d);
    }
  });
}

void draw_ellipse_outline(float cx, float cy, float rx, float ry, float width, const Colour& colour) {
  Point points[25];
  for (unsigned i = 0; i <= 24; ++i) {
    const float theta = (static_cast<float>(i) / 24.0f) * TWO_PI;
    points[i] = {cx + rx * std::cos(theta), cy + ry * std::sin(theta)};
  }
  stroke_polyline(points, width, colour);
}

void draw_rect_outline(float x, float y, float w, float h, float width, const Colour& colour) {
  const auto c = cached_rgba8(colour);
  const float inset = width * 0.5f;
  emit(8, 24, [&](ShapeVertex* v, auto* i, auto base) {
    v[0] = {x, y, 0, 0, 1, c[0], c[1], c[2], c[3]};
    v[1] = {x + w, y, 0, 1, 0, c[0], c[1], c[2], c[3]};
    v[2] = {x + w, y + h, 0, 1, 1, c[0], c[1], c[2], c[3]};
    v[3] = {x, y + h, 0, 0, 0, c[0], c[1], c[2], c[3]};
    v[4] = plain_vertex(x + inset, y + inset, c);
    v[5] = plain_vertex(x + w - inset, y + inset, c);
    v[6] = plain_vertex(x + w - inset, y + h - inset, c);
    v[7] = plain_vertex(x + inset, y + h - inset, c);
    static constexpr std::uint16_t order[24] = {0, 1, 4, 1, 4, 5, 1, 5, 6, 1, 2, 6,
                                                3, 7, 2, 2, 7, 6, 0, 4, 3, 3, 4, 7};
    for (unsigned k = 0; k < 24; ++k) i[k] = index_at(base, order[k]);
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
  buffer.push_back(outline[0]);
  bool in_dash = true;
  float remaining = dash;
  for (std::size_t k = 0; k + 1 < outline.size(); ++k) {
    const Point a = outline[k];
    const float dx = outline[k + 1].x - a.x;
    const float dy = outline[k + 1].y - a.y;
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
        buffer.push_back(pos);
        if (remaining <= tiny) {
          stroke_polyline(buffer, width, colour);
          buffer.clear();
          in_dash = false;
          remaining = gap;
        }
      } else if (remaining <= tiny) {
        buffer.push_back(pos);
        in_dash = true;
        remaining = dash;
      }
    }
  }
  if (in_dash) stroke_polyline(buffer, width, colour);
}

std::vector<Point> bezier_points(Point p0, Point p1, Point p2, unsigned n) {
  std::vector<Point> out(std::size_t{n} + 1);
  bezier_points_into(out, p0, p1, p2);
  return out;
}


}  // namespace dm::shapes
