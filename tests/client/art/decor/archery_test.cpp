// The archery range: the quivers' count and rail height whatever the tile
// size, and the barrel's arrows keeping their slight lean.
#include "client/art/decor/archery.hpp"

#include <gtest/gtest.h>

#include "client/art/items/arrow.hpp"
#include "client/art/decor/draw_decor.hpp"
#include "game/content/catalog.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"

namespace dm::client::archery_test {
namespace {

using testing::bounds;
using testing::meshes_in;
using testing::record;

class ArcheryDecor : public shapes::testing::DrawingTest {};

constexpr float X = 30, Y = 200;

// Repeats the drawing at five tile sizes, so that a count or a height fixed in pixels would show.
TEST_F(ArcheryDecor, QuiversAreThreeUnderARailSevenTenthsUp) {
  const shapes::Colour leather{0.541f, 0.353f, 0.180f, 1}, stand{0.431f, 0.298f, 0.165f, 1};
  for (const float tile : {8.0f, 16.0f, 33.0f, 48.0f, 96.0f}) {
    const auto meshes = record([&] { draw_decor({&game::decor::quivers, {4, 4}, 0}, X, Y, tile, 0); });
    // Each quiver's body is filled as two triangles.
    EXPECT_EQ(meshes_in(meshes, leather).size(), 2u * 3) << tile;
    const auto wood = meshes_in(meshes, stand);
    ASSERT_FALSE(wood.empty());
    // The rail is the first mesh in the stand's colour. At tile 48 its top lies at 200 - 33.6 =
    // 166.4, as y grows downwards.
    EXPECT_NEAR(bounds(*wood.front()).top, Y - 0.7f * tile, 1e-3f) << tile;
  }
}

// Finds the barrel's third arrow among its meshes and compares it with the same arrow drawn alone,
// once with its lean and once upright.
TEST_F(ArcheryDecor, BarrelArrowsLeanAndTheMiddleOneIsNotUpright) {
  constexpr float T = 48, s = 0.5625f;
  const shapes::Colour bronze_face{0.690f, 0.463f, 0.204f, 1}, bronze_lit{0.886f, 0.682f, 0.408f, 1};
  const std::array<shapes::Colour, 4> ramp{shapes::Colour{0.431f, 0.267f, 0.098f, 1}, bronze_face, bronze_lit,
                                           {0.949f, 0.804f, 0.541f, 1}};
  const auto barrel = record([&] { draw_decor({&game::decor::arrow_barrel, {2, 2}, 0}, X, Y, T, 0); });
  // Only the direction varies; place, scale and colours are those of the barrel's middle arrow,
  // since the comparison is of whole meshes.
  const auto arrow = [&](float dc, float ds) {
    return record([&] { draw_arrow({X + 0.563015f * T, Y + 0.343385f * T, dc, ds, s}, s, ramp, 18); });
  };
  // The lean is under a twentieth of a degree, small enough to be lost if the direction were
  // rounded.
  const auto leaning = arrow(0.000796f, -1), upright = arrow(0, -1);
  // Recorded for its mesh count alone, which tells where the middle arrow starts in the barrel's
  // list.
  const auto first_two = record([&] {
    draw_arrow({X + 0.457956f * T, Y + 0.364448f * T, -0.236929f, -0.971527f, s}, s, ramp, 18);
    draw_arrow({X + 0.511739f * T, Y + 0.351270f * T, -0.118922f, -0.992904f, s}, s, ramp, 18);
  });
  // Keeps the iterators of the slice below within the list.
  ASSERT_GE(barrel.size(), first_two.size() + leaning.size());
  const std::vector<shapes::ShapeMesh> middle(barrel.begin() + static_cast<std::ptrdiff_t>(first_two.size()),
                                              barrel.begin() +
                                                  static_cast<std::ptrdiff_t>(first_two.size() + leaning.size()));
  EXPECT_TRUE(shapes::meshes_equal(middle, leaning));
  // Shows that the comparison above can tell the lean from none.
  EXPECT_FALSE(shapes::meshes_equal(middle, upright));
}

}  // namespace
}  // namespace dm::client::archery_test
