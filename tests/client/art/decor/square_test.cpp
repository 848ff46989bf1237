// The square's furniture: the town tree's fallen petals, the planter's
// flowers and first bloom, and the kerb's and inner ring's block counts.
#include "client/art/decor/square/square.hpp"

#include <gtest/gtest.h>

#include "client/art/decor/draw_decor.hpp"
#include "game/content/catalog.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"

namespace dm::client {
namespace {

namespace d = game::decor;
using testing::bounds;
using testing::in_colour;
using testing::record;

class SquareDecor : public shapes::testing::DrawingTest {};

const shapes::Colour PETAL_WHITE{0.953f, 0.937f, 0.878f, 1};
const shapes::Colour PETAL_PINK{0.929f, 0.639f, 0.753f, 1};

TEST_F(SquareDecor, TownTreeDropsEveryThirdPetalWhite) {
  const auto meshes = record([] { draw_decor({&d::town_tree, {12, 7}, 0}, 0, 0, 48, 0.3f); });
  // The fallen petals come right after the shadow, before the trunk.
  std::vector<bool> white;
  for (std::size_t i = 1; i < meshes.size() && white.size() < 9; ++i) {
    ASSERT_TRUE(in_colour(meshes[i], PETAL_WHITE) || in_colour(meshes[i], PETAL_PINK)) << i;
    white.push_back(in_colour(meshes[i], PETAL_WHITE));
  }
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
    for (std::size_t c = 0; c < petals.size(); ++c)
      if (in_colour(meshes[i - 1], petals[c])) colours.push_back(c);
  }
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
    for (const Ring r : {Ring{2.28f, 0.2f, 42}, Ring{11.1f, 0.24f, 205}}) {
      const shapes::Colour even{0.1f, 0.2f, 0.3f, 1}, odd{0.3f, 0.2f, 0.1f, 1};
      const auto meshes = record([&] {
        shapes::MeshBuilder builder = shapes::direct_mesh_builder();
        draw_block_ring(builder, 0, 0, r.radius * tile, r.width * tile, even, odd, tile);
        shapes::flush_builder(builder);
        shapes::drop_mesh_builder(builder);
      });
      std::size_t vertices = 0;
      for (const auto& m : meshes) vertices += m.vertices.size();
      EXPECT_EQ(vertices, 8 * r.blocks) << tile << " " << r.radius;
    }
  }
}

}  // namespace
}  // namespace dm::client
