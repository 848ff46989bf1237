// Every decor kind at every rotation, several tile sizes, times and tiles:
// the same call draws the same shapes, all finite and near the footprint,
// and every kind draws something.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "client/art/decor/classify.hpp"
#include "client/art/decor/draw_decor.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"
#include "shapes/recording.hpp"

namespace dm::client::sweep_test {
namespace {

using shapes::ShapeMesh;
using enum DecorCategory;

class DecorSweep : public shapes::testing::DrawingTest {};

using testing::record;

// How far a piece may reach past its footprint, in tiles: a tile each side
// and three above, more where a piece is drawn to overhang. A boat's water
// shadow spans 0.56 of its length across the screen even when it lies along
// y; the windmill's sails turn 2.6 tiles about a hub above its footprint.
// Pieces drawn at fixed offsets whatever their turn (the foothills' all but
// the scree) are measured against their unturned footprint.
struct Reach {
  float left = 1, top = 3, right = 1, bottom = 1;
  bool unturned = false;
};

Reach reach(const game::DecorDef& def) {
  namespace d = game::decor;
  const DecorClass c = classify_decor(def);
  const bool fixed_farm = c.category == Farm && c.kind != 0 && c.kind < 10;
  const bool fixed_quay = c.category == Harbour && c.kind >= 4 && c.kind != 5 && c.kind != 13;
  if (&def == &d::windmill) return {1.5f, 4, 1.5f, 1, true};
  const bool fixed_foothills = c.category == Foothills && c.kind != 13;
  if (fixed_farm || fixed_quay || fixed_foothills) return {.unturned = true};
  if (&def == &d::rowboat || &def == &d::fishing_boat) return {1.5f, 3, 1.5f, 1};
  if (&def == &d::cog) return {3.2f, 3, 3.2f, 1};
  if (&def == &d::sea_ship) return {3.8f, 3, 3.8f, 1};
  return {};
}

// Where nothing is to be drawn at all.
bool draws_nothing(const game::DecorDef& def, DecorClass c, std::uint8_t rotation) {
  if (c.category == None) return true;
  if (&def == &game::decor::gate_arch && rotation % 2 == 1) return true;
  const DecorFootprint f = decor_footprint(def.shape, rotation);
  return f.w == 0 || f.h == 0;
}

TEST_F(DecorSweep, SameCallSameShapesFiniteNearTheFootprint) {
  // A definition at an address no table holds.
  static const game::DecorDef stranger = game::decor::barrel;
  std::vector<const game::DecorDef*> defs(game::decor_defs().begin(), game::decor_defs().end());
  defs.push_back(&stranger);
  const game::Tile tiles[] = {{0, 0}, {3, 5}, {65535, 65535}};
  const float x = 37.5f, y = 61.25f;
  for (const game::DecorDef* def : defs) {
    const DecorClass c = classify_decor(*def);
    for (std::uint8_t rotation = 0; rotation < 4; ++rotation) {
      const Reach r = reach(*def);
      // The street's pieces ignore the rotation, so they keep their unturned footprint.
      const DecorFootprint f = decor_footprint(def->shape, r.unturned || c.category == Street ? 0 : rotation);
      for (const float tile : {8.0f, 20.0f, 48.0f, 96.0f}) {
        for (const float time : {0.0f, 0.37f, 5.71f}) {
          for (const game::Tile& at : tiles) {
            SCOPED_TRACE(::testing::Message() << def->key << " rotation " << int{rotation} << " tile " << tile
                                            << " time " << time << " at " << at.x << ", " << at.y);
            const game::PlacedDecor placed{def, at, rotation};
            const auto first = record([&] { draw_decor(placed, x, y, tile, time); });
            const auto second = record([&] { draw_decor(placed, x, y, tile, time); });
            ASSERT_TRUE(shapes::meshes_equal(first, second));
            std::size_t vertices = 0;
            for (const ShapeMesh& mesh : first) {
              for (const shapes::ShapeVertex& v : mesh.vertices) {
                ++vertices;
                ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
                ASSERT_GE(v.x, x - r.left * tile);
                ASSERT_LE(v.x, x + (static_cast<float>(f.w) + r.right) * tile);
                ASSERT_GE(v.y, y - r.top * tile);
                ASSERT_LE(v.y, y + (static_cast<float>(f.h) + r.bottom) * tile);
              }
            }
            if (draws_nothing(*def, c, rotation)) {
              ASSERT_EQ(vertices, 0u);
            } else {
              ASSERT_GT(vertices, 0u);
            }
          }
        }
      }
    }
  }
  EXPECT_TRUE(list().vertices.empty()) << "a recorded piece reached the list";
}

TEST_F(DecorSweep, ForceCrystalGroundIsTheSameAtEveryRotation) {
  const auto at = [](std::uint8_t rotation) {
    return record([&] { draw_decor({&game::decor::force_crystal, {4, 9}, rotation}, 10, 20, 48, 1.5f); });
  };
  const auto upright = at(0);
  ASSERT_FALSE(upright.empty());
  for (std::uint8_t rotation = 1; rotation < 4; ++rotation) EXPECT_TRUE(shapes::meshes_equal(upright, at(rotation)));
}

TEST_F(DecorSweep, ForceCrystalGroundOutlineHasAOnePixelFloor) {
  struct Case {
    float tile, outline;
  };
  for (const Case c : {Case{20, 1}, Case{48, 1.44f}}) {
    const auto meshes = record([&] { draw_decor({&game::decor::force_crystal, {0, 0}, 0}, 0, 0, c.tile, 0); });
    ASSERT_GE(meshes.size(), 2u);
    // Two ellipses about (0.5 tile, 0.72 tile): the ink one reaches `outline` further right.
    float ink_right = -INFINITY, stone_right = -INFINITY;
    for (const auto& v : meshes[0].vertices) ink_right = std::max(ink_right, v.x);
    for (const auto& v : meshes[1].vertices) stone_right = std::max(stone_right, v.x);
    EXPECT_NEAR(stone_right, 0.84f * c.tile, 1e-3f);
    EXPECT_NEAR(ink_right - stone_right, c.outline, 1e-3f) << c.tile;
  }
}

}  // namespace
}  // namespace dm::client::sweep_test
