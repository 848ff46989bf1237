#pragma once
// The primitives every screen and piece of art is made of. Each drawing
// operation (fill_, draw_, stroke_) turns its arguments into one-colour
// triangles in the per-thread scratch mesh and pushes them once; the write_
// forms append the same geometry to a caller's mesh instead. Degenerate
// input gives degenerate but harmless geometry with the usual counts.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "shapes/list.hpp"

namespace dm::shapes {

// n + 1 points on the unit circle, point k = (cos 2πk/n, sin 2πk/n) in
// single precision; the last repeats the first up to rounding.
struct UnitCircleTable {
  std::uint32_t sides = 0;
  std::vector<Point> points;
};

// The shared table for 8, 14, 20 or 72 sides; nullptr for any other count.
const UnitCircleTable* unit_circle_table(std::uint32_t sides);

// The thread's scratch mesh, held for one operation: emptied on taking,
// pushed with push(). Taking it while another operation holds it stops the
// program.
class ScratchMesh {
 public:
  ScratchMesh();
  ~ScratchMesh();
  ScratchMesh(const ScratchMesh&) = delete;
  ScratchMesh& operator=(const ScratchMesh&) = delete;

  ShapeMesh& mesh() { return mesh_; }
  // Pushes what was written and empties the mesh again.
  void push();
  // Pushes first when `vertices` more would pass what u16 indices reach,
  // so a long input goes out as several meshes instead of wrapping.
  void make_room(std::size_t vertices);

 private:
  ShapeMesh& mesh_;
};

// Writing forms: indices are offset by the vertices `mesh` already holds.
void write_triangle(ShapeMesh& mesh, Point a, Point b, Point c, const Colour& colour);
void write_rect(ShapeMesh& mesh, const Rect& rect, const Colour& colour);
// A quad of `width` centred on the segment, no caps; nothing when the
// segment is too short for its width.
void write_line(ShapeMesh& mesh, Point p1, Point p2, float width, const Colour& colour);
void write_regular_polygon(ShapeMesh& mesh, float cx, float cy, float radius, std::uint8_t sides,
                           float rotation_degrees, const Colour& colour);

void fill_triangle(float x0, float y0, float x1, float y1, float x2, float y2, const Colour& colour);
void fill_rect(float x, float y, float w, float h, const Colour& colour);
void fill_quad(Point a, Point b, Point c, Point d, const Colour& colour);
void draw_line(float x1, float y1, float x2, float y2, float width, const Colour& colour);
void fill_regular_polygon(float cx, float cy, std::uint8_t sides, float radius, const Colour& colour);
// 8, 14 or 20 sides by radius (below 4, below 12, else).
void fill_circle(float cx, float cy, float radius, const Colour& colour);
// draw_line, then fill_circle of half the width at each end: one piece
// while drawing, the same three meshes as those calls while recording.
void draw_line_with_discs(float x1, float y1, float x2, float y2, float width, const Colour& colour);
void fill_ellipse(float cx, float cy, float rx, float ry, const Colour& colour);
void fill_ring(float cx, float cy, float r1, float r2, const Colour& colour);
void fill_rounded_rect(const Rect& rect, float radius, const Colour& colour);
// Triangles between two polylines over the pairs both have.
void fill_band(std::span<const Point> a, std::span<const Point> b, const Colour& colour);
// n triangles from the fan point to every edge of the closed polygon.
void fill_polygon_fan(float x, float y, std::span<const Point> polygon, const Colour& colour);
// Each triangle (three indices into `points`) with vertices of its own;
// while recording, each is a mesh of its own.
void fill_triangles(std::span<const Point> points, std::span<const std::array<std::size_t, 3>> triangles,
                    const Colour& colour);

// The sides `fill_circle` uses for a radius.
std::uint8_t circle_sides(float radius);

}  // namespace dm::shapes
