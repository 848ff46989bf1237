/*
 * Paints a flame from filled outlines and two gradient shapes from hand-built triangle meshes. The
 * flame stacks its layers back to front, so the order of the fills decides what shows. The
 * gradient functions each take a scratch mesh, give every vertex its own colour, list the
 * triangles and hand the mesh over with push, which must come last.
 */
#include "client/art/draw/flames.hpp"

#include <algorithm>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/geometry.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr Colour GLOW{0.72156864f, 0.2509804f, 0.05490196f, 1};
constexpr Colour TONGUE{0.9490196f, 0.5254902f, 0.18039216f, 1};
constexpr Colour CORE{1, 0.7607843f, 0.2901961f, 1};
constexpr Colour EMBERS{1, 0.94509804f, 0.72156864f, 1};
constexpr std::size_t RING_SEGMENTS = 40;

shapes::ShapeVertex vertex(float x, float y, const std::array<std::uint8_t, 4>& c) {
  return {x, y, 0, 0, 0, c[0], c[1], c[2], c[3]};
}

}  // namespace

void draw_flame(float x, float y, float w, float h, float t, float phase, float k) {
  shapes::fill_ellipse(x, y - 0.12f * h, 0.46f * w, 0.2f * h, GLOW);
  constexpr std::array<float, 6> STEPS{0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
  for (int i = 0; i < 3; ++i) {
    const float fi = static_cast<float>(i);
    // Two sines of different speed swing the height by at most 0.26 around 0.5 + 0.55k, and fi
    // shifts them so the tongues don't move together. With k = 1 the factor stays within 0.79 to
    // 1.31; the floor of 0.2 and the cap of 1.5 only matter for k outside the usual range.
    float f = 0.16f * std::sin(2.1f * fi + 6.3f * t + phase) + 0.1f * std::sin(fi + 11.7f * t) + 0.55f * k + 0.5f;
    f = std::max(f, 0.2f);
    const float H = f > 1.5f ? 1.5f * h : f * h;
    const float hw = 0.17f * w * (i == 1 ? 1.25f : 1.0f);
    const float bx = x + 0.27f * w * (fi - 1.0f);
    const Point tip{bx + 0.1f * hw, y - H};
    std::array<Point, 14> outline;
    outline[0] = {bx - hw, y};
    const auto curve = [](float s, Point p0, Point c, Point p1) {
      const float u = 1 - s;
      return Point{u * u * p0.x + 2 * s * u * c.x + s * s * p1.x, u * u * p0.y + 2 * s * u * c.y + s * s * p1.y};
    };
    // Points 1 to 6 climb the left edge and 7 to 12 come down the right, so the tip is stored
    // twice, at 6 and 7.
    for (std::size_t j = 0; j < STEPS.size(); ++j) {
      outline[1 + j] = curve(STEPS[j], {bx - hw, y - 0.3f * H}, {bx - 0.2f * hw, y - 0.9f * H}, tip);
      outline[7 + j] = curve(STEPS[j], tip, {bx + 0.5f * hw, y - 0.6f * H}, {bx + hw, y - 0.25f * H});
    }
    outline[13] = {bx + hw, y};
    fill_polygon(outline, TONGUE);
    // Shrinks the same array towards the foot of the tongue, so this must follow the outer fill.
    for (Point& p : outline) p = {bx + 0.55f * (p.x - bx), y + 0.6f * (p.y - y)};
    fill_polygon(outline, CORE);
  }
  shapes::fill_rounded_rect({x - 0.4f * w, y - 0.07f * h, 0.8f * w, 0.09f * h}, 0.04f * h, EMBERS);
}

void draw_radial_gradient(float cx, float cy, float r_inner, float r_outer, const Colour& inner, const Colour& outer) {
  const auto ci = shapes::to_rgba8(inner);
  const auto co = shapes::to_rgba8(outer);
  shapes::ScratchMesh scratch;
  shapes::ShapeMesh& mesh = scratch.mesh();
  mesh.vertices.reserve(2 * RING_SEGMENTS);
  mesh.indices.reserve(6 * RING_SEGMENTS);
  for (std::size_t i = 0; i < RING_SEGMENTS; ++i) {
    const float a = static_cast<float>(i) * base::TWO_PI / static_cast<float>(RING_SEGMENTS);
    const float c = std::cos(a), s = std::sin(a);
    mesh.vertices.push_back(vertex(cx + r_inner * c, cy + r_inner * s, ci));
    mesh.vertices.push_back(vertex(cx + r_outer * c, cy + r_outer * s, co));
  }
  for (std::size_t i = 0; i < RING_SEGMENTS; ++i) {
    // The last segment wraps to the first pair: i = 39 joins vertices 78 and 79 to 0 and 1.
    const std::size_t j = (i + 1) % RING_SEGMENTS;
    for (std::size_t v : {2 * i, 2 * i + 1, 2 * j + 1, 2 * i, 2 * j + 1, 2 * j})
      mesh.indices.push_back(static_cast<std::uint16_t>(v));
  }
  scratch.push();
}

void fill_gradient_quad(const std::array<Point, 4>& corners, const std::array<Colour, 4>& colours) {
  shapes::ScratchMesh scratch;
  shapes::ShapeMesh& mesh = scratch.mesh();
  for (std::size_t i = 0; i < 4; ++i) mesh.vertices.push_back(vertex(corners[i].x, corners[i].y, shapes::to_rgba8(colours[i])));
  for (std::uint16_t v : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(v);
  scratch.push();
}

}  // namespace dm::client
