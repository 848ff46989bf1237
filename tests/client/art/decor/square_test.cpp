// The square's furniture: the fountain's layout and ripples, the bench's
// turns, the town tree's fallen petals, the planter's flowers and first
// bloom, and the kerb's and inner ring's block counts.
#include "client/art/decor/square/square.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "client/art/decor/draw_decor.hpp"
#include "game/content/catalog.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"

namespace dm::client::square_test {
namespace {

namespace d = game::decor;
using testing::bounds;
using testing::in_colour;
using testing::record;

// Each test records one drawing and finds parts by their exact colour, then checks order, count or
// bounds. Positions are mostly divided by the tile size, so expected values read as tiles from the
// piece's origin. Mesh order is draw order, which several tests use to tell what lies on top or
// which part belongs to which.
class SquareDecor : public shapes::testing::DrawingTest {};

const shapes::Colour PETAL_WHITE{0.953f, 0.937f, 0.878f, 1};
const shapes::Colour PETAL_PINK{0.929f, 0.639f, 0.753f, 1};

// The bounds of a stroke's middle line: each vertex pair straddles one point.
testing::Bounds centreline(const shapes::ShapeMesh& mesh) {
  // The bounds start inverted at infinity, so the first midpoint sets all four sides; a mesh with
  // fewer than two vertices leaves them that way.
  testing::Bounds b;
  // Averaging each pair removes the line's thickness, which would otherwise add half a stroke
  // width to every measured radius.
  for (std::size_t i = 0; i + 1 < mesh.vertices.size(); i += 2) {
    const float x = (mesh.vertices[i].x + mesh.vertices[i + 1].x) / 2, y = (mesh.vertices[i].y + mesh.vertices[i + 1].y) / 2;
    b.left = std::min(b.left, x), b.right = std::max(b.right, x);
    b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
  }
  return b;
}

TEST_F(SquareDecor, FountainKeepsItsBasinWhereverItIsTurned) {
  const float tile = 48, x = 30, y = 70;
  const shapes::Colour basin{0.220f, 0.204f, 0.184f, 1};
  const auto upright = record([&] { draw_decor({&d::fountain, {3, 4}, 0}, x, y, tile, 1.3f); });
  for (std::uint8_t rotation = 0; rotation < 4; ++rotation) {
    const auto meshes = record([&] { draw_decor({&d::fountain, {3, 4}, rotation}, x, y, tile, 1.3f); });
    // Rotation 0 is compared as well, which shows that repeating the call gives the same meshes.
    EXPECT_TRUE(shapes::meshes_equal(upright, meshes)) << int{rotation};
    const auto inner = testing::meshes_in(meshes, basin);
    // Exactly one mesh may have the basin's colour, otherwise the centre measured below could
    // belong to another part.
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_NEAR((bounds(*inner[0]).centre_x() - x) / tile, 2.0f, 0.01f);
    EXPECT_NEAR((bounds(*inner[0]).centre_y() - y) / tile, 1.8f, 0.01f);
  }
}

TEST_F(SquareDecor, FountainRipplesStartSmallAndFadeAsTheyGrow) {
  const float tile = 48;
  const auto meshes = record([&] { draw_decor({&d::fountain, {0, 0}, 0}, 0, 0, tile, 0); });
  // Jet 0 lands at the water centre (2, 1.88) plus (cos, 0.95 sin) of pi / 8.
  const float pi8 = std::numbers::pi_v<float> / 8;
  // This gives about (2.924, 2.244) in tiles. The first ripple's right edge is then expected at
  // 2.984 tiles, or about 143.2 pixels.
  const float lx = 2 + std::cos(pi8), ly = 1.88f + 0.95f * std::sin(pi8);
  struct Ripple {
    float alpha, rx, ry;
  };
  // Alpha tells the two ripples apart: as it halves from 0.5 to 0.25, the horizontal radius grows
  // from 0.06 to 0.2.
  for (const Ripple r : {Ripple{0.5f, 0.06f, 0.04f}, Ripple{0.25f, 0.2f, 0.13f}}) {
    const auto found = testing::meshes_in(meshes, {0.894f, 0.945f, 0.969f, r.alpha});
    ASSERT_EQ(found.size(), 1u) << r.alpha;
    const testing::Bounds b = centreline(*found[0]);
    EXPECT_NEAR(b.right / tile - lx, r.rx, 1e-3f) << r.alpha;
    EXPECT_NEAR(b.bottom / tile - ly, r.ry, 2e-3f) << r.alpha;
  }
}

TEST_F(SquareDecor, BenchBackrestStandsBehindOrInFrontByTheTurn) {
  const float tile = 48, x = 10, y = 100;
  const shapes::Colour rail{0.612f, 0.416f, 0.220f, 1}, seat{0.725f, 0.529f, 0.298f, 1};
  struct Case {
    std::uint8_t rotation;
    bool rail_first;
    float rail_top;  // tiles below the origin corner
  };
  // A negative top lies above the origin corner: -0.04 * 48 puts the rail 1.92 pixels above y at
  // rotation 0, while 0.3 puts it 14.4 pixels below at rotation 2.
  for (const Case c : {Case{0, true, -0.04f}, Case{2, false, 0.3f}}) {
    const auto meshes = record([&] { draw_decor({&d::bench, {1, 1}, c.rotation}, x, y, tile, 0); });
    const auto rails = testing::meshes_in(meshes, rail), seats = testing::meshes_in(meshes, seat);
    ASSERT_FALSE(rails.empty());
    ASSERT_FALSE(seats.empty());
    // Both pointers point into the same `meshes` vector, so the lower address was drawn first. A
    // rail drawn before the seat is behind it; one drawn later is in front.
    EXPECT_EQ(rails[0] < seats[0], c.rail_first) << int{c.rotation};
    EXPECT_NEAR((bounds(*rails[0]).top - y) / tile, c.rail_top, 1e-4f) << int{c.rotation};
  }
  // The side views mirror each other about the tile's middle.
  const auto seat_of = [&](std::uint8_t rotation) {
    const auto meshes = record([&] { draw_decor({&d::bench, {1, 1}, rotation}, x, y, tile, 0); });
    // The bounds are returned by value because the recorded meshes die with this call. `at(0)`
    // throws if no seat was drawn.
    return bounds(*testing::meshes_in(meshes, seat).at(0));
  };
  const testing::Bounds one = seat_of(1), three = seat_of(3);
  // Mirroring swaps the sides: if one seat starts 10 pixels from the tile's left edge, the other
  // must end 10 pixels from its right edge, at x + 38.
  EXPECT_NEAR(one.left - x, x + tile - three.right, 1e-3f);
  EXPECT_NEAR(one.right - x, x + tile - three.left, 1e-3f);
  EXPECT_NEAR(one.bottom, three.bottom, 1e-3f);
}

TEST_F(SquareDecor, TownTreeDropsEveryThirdPetalWhite) {
  const auto meshes = record([] { draw_decor({&d::town_tree, {12, 7}, 0}, 0, 0, 48, 0.3f); });
  // The fallen petals come right after the shadow, before the trunk.
  std::vector<bool> white;
  // Starts at 1 to skip the shadow and stops after nine petals. If fewer meshes follow, the
  // shorter list fails the comparison below.
  for (std::size_t i = 1; i < meshes.size() && white.size() < 9; ++i) {
    ASSERT_TRUE(in_colour(meshes[i], PETAL_WHITE) || in_colour(meshes[i], PETAL_PINK)) << i;
    white.push_back(in_colour(meshes[i], PETAL_WHITE));
  }
  // White falls on petals 0, 3 and 6, so the order matters as well as the number of white ones.
  EXPECT_EQ(white, (std::vector<bool>{true, false, false, true, false, false, true, false, false}));
}

TEST_F(SquareDecor, PlanterFlowersTakeTheirColoursFromTheTile) {
  const std::array<shapes::Colour, 5> petals{PETAL_WHITE, shapes::Colour{0.851f, 0.314f, 0.416f, 1},
                                             {0.949f, 0.816f, 0.290f, 1}, {0.780f, 0.416f, 0.851f, 1},
                                             {0.910f, 0.502f, 0.227f, 1}};
  const shapes::Colour heart{0.878f, 0.604f, 0.165f, 1};
  const float tile = 48;
  const auto meshes = record([&] { draw_decor({&d::planter, {100, 200}, 0}, 0, 0, tile, 0); });
  std::vector<std::size_t> colours;
  std::vector<const shapes::ShapeMesh*> hearts;
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    if (!in_colour(meshes[i], heart)) continue;
    hearts.push_back(&meshes[i]);
    // A flower's heart is drawn straight after one of its petals, so the preceding mesh gives the
    // flower's colour. A colour outside the list adds nothing and leaves `colours` short.
    for (std::size_t c = 0; c < petals.size(); ++c)
      if (in_colour(meshes[i - 1], petals[c])) colours.push_back(c);
  }
  // Seven flowers step through the five colours in order and wrap round, so the sixth and seventh
  // repeat 0 and 1.
  EXPECT_EQ(colours, (std::vector<std::size_t>{0, 1, 2, 3, 4, 0, 1}));
  ASSERT_FALSE(hearts.empty());
  EXPECT_NEAR(bounds(*hearts[0]).centre_x() / tile, 0.251f, 2e-3f);
  EXPECT_NEAR(bounds(*hearts[0]).centre_y() / tile, 0.304f, 2e-3f);
}

TEST_F(SquareDecor, BlockRingsKeepTheirCountsAtEveryTileSize) {
  for (const float tile : {9.0f, 48.0f}) {
    struct Ring {
      float radius, width;
      std::size_t blocks;
    };
    // Both rings come to about 0.34 tiles of circumference per block: 2 pi * 2.28 / 42 and 2 pi *
    // 11.1 / 205.
    for (const Ring r : {Ring{2.28f, 0.2f, 42}, Ring{11.1f, 0.24f, 205}}) {
      const shapes::Colour even{0.1f, 0.2f, 0.3f, 1}, odd{0.3f, 0.2f, 0.1f, 1};
      const auto meshes = record([&] {
        shapes::MeshBuilder builder = shapes::direct_mesh_builder();
        draw_block_ring(builder, 0, 0, r.radius * tile, r.width * tile, even, odd, tile);
        // The flush has to happen inside the recorded lambda and before the builder is dropped, so
        // that the blocks reach the recording.
        shapes::flush_builder(builder);
        shapes::drop_mesh_builder(builder);
      });
      std::size_t vertices = 0;
      for (const auto& m : meshes) vertices += m.vertices.size();
      // Each block contributes eight vertices, so the rings need 336 and 1640. Summing over all
      // meshes keeps the check independent of how the builder splits them.
      EXPECT_EQ(vertices, 8 * r.blocks) << tile << " " << r.radius;
    }
  }
}

}  // namespace
}  // namespace dm::client::square_test
