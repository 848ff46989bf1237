/*
 * Records the meshes of the flame, radial gradient and gradient quad drawing functions and checks
 * their vertices directly. The flame is sampled over many instants, and its tongues are picked out
 * by their exact colour to bound their height. The two gradient shapes are checked for vertex
 * order, index order and corner colours, which together decide how the colours blend.
 */
#include "client/art/draw/flames.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "client/art/items/recorded.hpp"
#include "shapes/recording.hpp"

namespace dm::client {
namespace {

using shapes::ShapeMesh;

using testing_recorded::record;

constexpr std::array<std::uint8_t, 4> TONGUE{242, 134, 46, 255};

// The tallest tongue over the base line, in units of the flame's height.
float tallest_tongue(const std::vector<ShapeMesh>& meshes, float y, float h) {
  // Smaller y is higher, so the search starts at the base line and takes minima. When no vertex
  // has the tongue colour the result is 0, which fails the lower bounds below.
  float top = y;
  for (const ShapeMesh& m : meshes) {
    for (const shapes::ShapeVertex& v : m.vertices) {
      if (std::array<std::uint8_t, 4>{v.r, v.g, v.b, v.a} == TONGUE) top = std::min(top, v.y);
    }
  }
  return (y - top) / h;
}

TEST(Flames, TonguesStayBetweenTheFloorAndTheCap) {
  struct Case {
    float k;
    float low, high;
  };
  // The bounds are in flame heights. With k = -3 both are 0.2, so the tallest tongue must rest on
  // the floor at every instant, 0.2 * 30 = 6 pixels above the base line.
  for (const Case& c : {Case{0.0f, 0.24f, 1.31f}, Case{1.0f, 0.24f, 1.31f}, Case{2.0f, 0.24f, 1.5f},
                        Case{-3.0f, 0.2f, 0.2f}}) {
    SCOPED_TRACE(c.k);
    float lowest = std::numeric_limits<float>::max(), highest = 0;
    // 400 steps of 0.0173 cover nearly 7 seconds of movement.
    for (int step = 0; step < 400; ++step) {
      const float t = static_cast<float>(step) * 0.0173f;
      const float tongue = tallest_tongue(record([&] { draw_flame(50, 80, 20, 30, t, 0.4f, c.k); }), 80, 30);
      lowest = std::min(lowest, tongue);
      highest = std::max(highest, tongue);
    }
    EXPECT_GE(lowest, c.low - 1e-4f);
    EXPECT_LE(highest, c.high + 1e-4f);
  }
  // Capped: some instant reaches 1.5 exactly.
  float capped = 0;
  // The upper bound above would also hold for a flame that never got near it, so this pass checks
  // that the cap is reached: 1.5 * 30 = 45 pixels, at y = 35.
  for (int step = 0; step < 400; ++step) {
    const float t = static_cast<float>(step) * 0.0173f;
    capped = std::max(capped, tallest_tongue(record([&] { draw_flame(50, 80, 20, 30, t, 0.4f, 2.0f); }), 80, 30));
  }
  EXPECT_FLOAT_EQ(capped, 1.5f);
}

TEST(RadialGradient, FortySegmentsFromTheInnerToTheOuterColour) {
  const std::vector<ShapeMesh> ring = record([] {
    draw_radial_gradient(10, 20, 5, 15, {1, 0.5f, 0, 1}, {0, 0, 1, 0});
  });
  ASSERT_EQ(ring.size(), 1u);
  const ShapeMesh& m = ring[0];
  // Each of the 40 spokes has an inner vertex at an even index and an outer one at the next, and
  // each segment takes two triangles, so 40 * 6 = 240 indices.
  ASSERT_EQ(m.vertices.size(), 80u);
  ASSERT_EQ(m.indices.size(), 240u);
  // The first spoke points right, so its vertices lie at 10 + 5 and 10 + 15. Index 20 is the inner
  // vertex of spoke 10 of 40, a quarter turn on, at y = 20 + 5.
  EXPECT_FLOAT_EQ(m.vertices[0].x, 15);
  EXPECT_FLOAT_EQ(m.vertices[1].x, 25);
  EXPECT_NEAR(m.vertices[20].y, 25, 1e-5);  // a quarter turn round, inner
  EXPECT_EQ((std::array{m.vertices[0].r, m.vertices[0].g, m.vertices[0].b, m.vertices[0].a}),
            (std::array<std::uint8_t, 4>{255, 127, 0, 255}));
  EXPECT_EQ((std::array{m.vertices[1].r, m.vertices[1].b, m.vertices[1].a}), (std::array<std::uint8_t, 3>{0, 255, 0}));
  // The last segment joins spoke 39 to vertices 0 and 1 again, closing the ring without repeated
  // vertices.
  EXPECT_EQ((std::vector<std::uint16_t>(m.indices.end() - 6, m.indices.end())),
            (std::vector<std::uint16_t>{78, 79, 1, 78, 1, 0}));
  // Equal radii: every triangle has no area.
  const std::vector<ShapeMesh> flat = record([] { draw_radial_gradient(10, 20, 7, 7, {1, 1, 1, 1}, {1, 1, 1, 1}); });
  const ShapeMesh& f = flat[0];
  for (std::size_t i = 0; i < f.indices.size(); i += 3) {
    const auto& a = f.vertices[f.indices[i]];
    const auto& b = f.vertices[f.indices[i + 1]];
    const auto& c = f.vertices[f.indices[i + 2]];
    // This cross product is twice the triangle's area.
    EXPECT_NEAR((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y), 0, 1e-3) << i;
  }
}

TEST(GradientQuad, CornerColoursInOrder) {
  const std::vector<ShapeMesh> quad = record([] {
    fill_gradient_quad({shapes::Point{0, 0}, {4, 0}, {4, 2}, {0, 2}}, {shapes::Colour{1, 0, 0, 1}, {0, 1, 0, 1},
                                                                      {0, 0, 1, 1}, {1, 1, 1, 0}});
  });
  ASSERT_EQ(quad.size(), 1u);
  const ShapeMesh& m = quad[0];
  // The two triangles share the diagonal from corner 0 to corner 2, so the corners have to be
  // given in order round the quad.
  EXPECT_EQ(m.indices, (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));
  ASSERT_EQ(m.vertices.size(), 4u);
  // Each corner is recognised by a channel that sets it apart: green at 1, blue at 2 and zero
  // alpha at 3.
  EXPECT_EQ(m.vertices[1].g, 255);
  EXPECT_EQ(m.vertices[2].b, 255);
  EXPECT_EQ(m.vertices[3].a, 0);
  EXPECT_EQ(m.vertices[2].x, 4);
  EXPECT_EQ(m.vertices[2].y, 2);
}

}  // namespace
}  // namespace dm::client
