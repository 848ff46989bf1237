#include "client/art/peoples/goat.hpp"

#include <gtest/gtest.h>

#include "recorded.hpp"

namespace dm::client {
namespace {

using namespace peoples_test;

// A run of meshes in one colour, compared as one piece: a filled polygon's
// mirror image may be cut into other triangles, and a mirrored line may
// draw its end discs in the other order.
struct Piece {
  std::vector<shapes::ShapeVertex> vertices;
  float area = 0;  // of the one-triangle meshes
};

bool same_colour(const shapes::ShapeVertex& a, const shapes::ShapeVertex& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

std::vector<Piece> pieces(const std::vector<ShapeMesh>& meshes) {
  std::vector<Piece> out;
  for (const ShapeMesh& m : meshes) {
    if (out.empty() || !same_colour(out.back().vertices[0], m.vertices[0])) out.emplace_back();
    Piece& p = out.back();
    p.vertices.insert(p.vertices.end(), m.vertices.begin(), m.vertices.end());
    if (m.vertices.size() == 3) {
      const Point a = at(m, 0), b = at(m, 1), c = at(m, 2);
      p.area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
  }
  return out;
}

// Whether `b` is `a` mirrored about the vertical through x: piece by piece,
// the same colour and area, and every vertex of one has its mirror image
// among the other's.
void expect_mirror_images(const std::vector<ShapeMesh>& meshes_a, const std::vector<ShapeMesh>& meshes_b, float x) {
  const auto a = pieces(meshes_a), b = pieces(meshes_b);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].vertices.size(), b[i].vertices.size()) << i;
    EXPECT_EQ(a[i].vertices[0].r, b[i].vertices[0].r) << i;
    EXPECT_NEAR(a[i].area, b[i].area, 1e-3f * (1 + a[i].area)) << i;
    for (const auto& v : b[i].vertices) {
      float nearest = 1e9f;
      for (const auto& w : a[i].vertices) nearest = std::min(nearest, dist({2 * x - w.x, w.y}, {v.x, v.y}));
      ASSERT_LT(nearest, 2e-3f) << "piece " << i;
    }
  }
}

// Sizes whose body ellipses take an odd number of segments (60) and an
// even one (100).
TEST(RockGoat, MirroredGoatIsTheExactMirrorImage) {
  for (float size : {60.0f, 100.0f}) {
    for (std::optional<float> walk :
         {std::optional<float>{}, std::optional<float>{0.3f}, std::optional<float>{0.75f}}) {
      SCOPED_TRACE(size);
      const auto right = record([&] { draw_rock_goat(200, 100, 1, size, walk); });
      const auto left = record([&] { draw_rock_goat(200, 100, -1, size, walk); });
      expect_mirror_images(right, left, 200);
    }
  }
}

TEST(RockGoat, StandingAndWalkingAtPhaseZeroDrawTheSame) {
  EXPECT_TRUE(shapes::meshes_equal(record([] { draw_rock_goat(10, 20, 1, 48, std::nullopt); }),
                                   record([] { draw_rock_goat(10, 20, 1, 48, 0.0f); })));
  EXPECT_TRUE(shapes::meshes_equal(record([] { draw_rock_goat(10, 20, -1, 48, std::nullopt); }),
                                   record([] { draw_rock_goat(10, 20, -1, 48, 0.0f); })));
}

// The cleft, each leg's last capped line, ends 0.025·u above the hoof.
Point hoof_of(const std::vector<ShapeMesh>& goat, std::size_t leg_end, float u) {
  const Point p = mid(goat.at(leg_end - 3), 2, 3);
  return {p.x, p.y + 0.025f * u};
}

TEST(RockGoat, DiagonalPairsSwingAndTheForwardPairLiftsItsHooves) {
  const float size = 100, u = 0.45f * size;
  // After the shadow: two far legs of 27 meshes, then two near ones of 30
  // (their shine), each with its swing sign.
  struct Leg {
    std::size_t end;
    float swing;
  };
  const Leg legs[] = {{28, -1}, {55, 1}, {85, 1}, {115, -1}};
  const auto still = record([&] { draw_rock_goat(0, 0, 1, size, std::nullopt); });
  for (float phase : {0.25f, 0.75f}) {
    const float h = phase < 0.5f ? 1.0f : -1.0f;
    const auto walking = record([&] { draw_rock_goat(0, 0, 1, size, phase); });
    for (const Leg& leg : legs) {
      const float g = leg.swing * h;
      const Point rest = hoof_of(still, leg.end, u), now = hoof_of(walking, leg.end, u);
      EXPECT_NEAR(now.x - rest.x, 0.1f * g * u, 1e-3f) << phase << " " << leg.end;
      EXPECT_NEAR(now.y - rest.y, -0.05f * std::max(g, 0.0f) * u, 1e-3f) << phase << " " << leg.end;
    }
    // The body, first drawn after the legs, bobs up by 0.025·u.
    EXPECT_NEAR(centre(walking[115]).y - centre(still[115]).y, -0.025f * u, 1e-3f) << phase;
  }
}

TEST(RockGoat, SmallGoatsKeepAOnePixelLineUnit) {
  // u = 9: the hoof outline is 2 pixels, the cleft 0.3.
  const GoatLook look{{}, {0, 0}, 1, 9};
  const GoatLeg leg{{0, -0.5f}, {0, -0.3f}, {0, -0.1f}, {0, 0}};
  const auto meshes = record([&] { draw_goat_leg(look, leg, true); });
  // Six capped lines of three meshes each, then the first toe's outline.
  EXPECT_NEAR(stroke_width(meshes[18]), 2, 1e-5f);
  EXPECT_NEAR(stroke_width(meshes[meshes.size() - 3]), 0.3f, 1e-5f);  // the cleft's quad
  // The leg's own width keeps scaling: the hip's ink cap is 2 + 0.15·u wide.
  EXPECT_NEAR(2 * radius(meshes[1]), 2 + 0.15f * 9, 1e-4f);
}

}  // namespace
}  // namespace dm::client
