// How each market, bank, forge and tavern kind answers its rotation: which
// turns draw the same picture, which the mirror image of rotation 0 and
// which a layout of their own.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "client/art/decor/draw_decor.hpp"
#include "game/content/catalog.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"

namespace dm::client::rotation_test {
namespace {

namespace d = game::decor;
using testing::record;

class DecorRotation : public shapes::testing::DrawingTest {};

constexpr float X = 40, Y = 200, TILE = 48;

std::vector<shapes::ShapeMesh> at_rotation(const game::DecorDef& def, std::uint8_t rotation) {
  return record([&] { draw_decor({&def, {9, 4}, rotation}, X, Y, TILE, 0.8f); });
}

// Whether every mesh of `b` is a mesh of `a` reflected about x = axis
// (colour, vertex count and bounds), except those in `kept`, which match
// unreflected.
bool mirrored(const std::vector<shapes::ShapeMesh>& a, const std::vector<shapes::ShapeMesh>& b, float axis,
              const shapes::Colour* kept) {
  if (a.size() != b.size()) return false;
  std::vector<bool> used(b.size());
  for (const shapes::ShapeMesh& m : a) {
    testing::Bounds want = testing::bounds(m);
    if (kept == nullptr || !testing::in_colour(m, *kept)) {
      want = {2 * axis - want.right, want.top, 2 * axis - want.left, want.bottom};
    }
    bool found = false;
    for (std::size_t j = 0; j < b.size() && !found; ++j) {
      if (used[j] || b[j].vertices.size() != m.vertices.size()) continue;
      const auto& v = m.vertices[0];
      if (!testing::in_colour(b[j], {v.r / 255.0f, v.g / 255.0f, v.b / 255.0f, v.a / 255.0f})) continue;
      const testing::Bounds got = testing::bounds(b[j]);
      const float e = 2e-3f;
      if (std::abs(got.left - want.left) < e && std::abs(got.right - want.right) < e &&
          std::abs(got.top - want.top) < e && std::abs(got.bottom - want.bottom) < e) {
        used[j] = found = true;
      }
    }
    if (!found) return false;
  }
  return true;
}

TEST_F(DecorRotation, EachKindTurnsAsItsLayoutsSay) {
  // One letter per rotation 0..3: equal letters draw equal shapes, 'm' the
  // mirror image of rotation 0 about the footprint's middle.
  const shapes::Colour lit_stone{0.580f, 0.553f, 0.518f, 1};
  struct Row {
    const game::DecorDef* def;
    std::string_view turns;
    const shapes::Colour* unmirrored = nullptr;
  };
  const Row rows[] = {
      {&d::market_stall_red, "abcd"},   {&d::market_stall_blue, "abcd"}, {&d::market_stall_green, "abcd"},
      {&d::market_stall_ochre, "abcd"}, {&d::broker_desk, "abcd"},       {&d::hand_cart, "abcd"},
      {&d::bunting_pole, "aaaa"},       {&d::barrel, "aaaa"},            {&d::crate, "aaaa"},
      {&d::sacks, "aaaa"},              {&d::bank_booth, "abcd"},        {&d::bank_counter, "abab"},
      {&d::gold_heap, "aaaa"},          {&d::strongbox, "aaaa"},         {&d::candelabra, "aaaa"},
      {&d::bank_standard, "aaaa"},      {&d::rug, "abab"},               {&d::stone_steps, "abcd"},
      {&d::copper_heap, "aaaa"},        {&d::iron_heap, "aaaa"},         {&d::bellows, "aama"},
      {&d::coal_heap, "abab"},          {&d::quench_trough, "abab"},     {&d::grindstone, "aama", &lit_stone},
      {&d::weapon_stand, "abab"},       {&d::ingot_crate, "aaaa"},       {&d::tavern_table, "aaaa"},
      {&d::tavern_bar, "abab"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.def->key);
    std::vector<std::vector<shapes::ShapeMesh>> drawn;
    for (std::uint8_t r = 0; r < 4; ++r) drawn.push_back(at_rotation(*row.def, r));
    ASSERT_FALSE(drawn[0].empty());
    for (std::size_t r = 0; r < 4; ++r) {
      for (std::size_t s = r + 1; s < 4; ++s) {
        EXPECT_EQ(shapes::meshes_equal(drawn[r], drawn[s]), row.turns[r] == row.turns[s]) << r << " and " << s;
      }
      if (row.turns[r] == 'm') {
        const float axis = X + static_cast<float>(row.def->shape.width()) * TILE / 2;
        EXPECT_TRUE(mirrored(drawn[0], drawn[r], axis, row.unmirrored)) << r;
      }
    }
  }
}

}  // namespace
}  // namespace dm::client::rotation_test
