// The worked-stone pieces and the badger and cairn pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "client/art/monsters/trials/stone.hpp"
#include "creature_fixture.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;
using testing::record;
using testing::same_rgba;

constexpr Colour A{0.5f, 0.25f, 0.75f, 1.0f};
constexpr Colour B{0.125f, 0.875f, 0.25f, 1.0f};

TEST(StonePieces, ChipJitterRepeatsEveryFiveCellsAndColourBFallsOnEveryThirdDiagonal) {
  constexpr std::size_t N = 10;
  const auto meshes = record([] { fill_chip_grid(StoneFrame{200, 200, 100}, 0, 0, 0.3501f, 0.3501f, A, B); });
  ASSERT_EQ(meshes.size(), N * N);
  const auto size_at = [&](std::size_t c, std::size_t r) {
    const auto& v = meshes[r * N + c].vertices;
    return v[1].x - v[0].x;  // from the left corner to the top one
  };
  for (std::size_t r = 0; r < N; ++r) {
    for (std::size_t c = 0; c < N; ++c) {
      const auto& mesh = meshes[r * N + c];
      ASSERT_EQ(mesh.vertices.size(), 3u);
      EXPECT_TRUE(same_rgba(mesh.vertices[0], (c + r) % 3 == 0 ? B : A)) << c << "," << r;
      EXPECT_FLOAT_EQ(size_at(c, r), size_at(c % 5, r % 5)) << c << "," << r;
    }
  }
  EXPECT_NE(size_at(0, 0), size_at(1, 0));
}

TEST(StonePieces, ATinyChipRectangleStillGetsOneChip) {
  const auto meshes = record([] { fill_chip_grid(StoneFrame{0, 0, 100}, 0, 0, 0.01f, 0.01f, A, B); });
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_TRUE(same_rgba(meshes[0].vertices[0], B));
}

}  // namespace
}  // namespace dm::client
