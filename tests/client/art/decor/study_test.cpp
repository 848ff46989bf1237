// The study: the robe pegs hang from their height, the specimen case's
// crystals run through the four sets row by row, and the crow turns about
// its perch with the time.
#include <gtest/gtest.h>

#include "client/art/decor/draw_decor.hpp"
#include "client/art/decor/study/study_parts.hpp"
#include "game/content/catalog.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"

namespace dm::client::study_test {
namespace {

namespace d = game::decor;
namespace s = study_art;
using testing::bounds;
using testing::record;

class StudyDecor : public shapes::testing::DrawingTest {};

TEST_F(StudyDecor, RobePegsRailHangsFromThePiecesHeight) {
  ASSERT_EQ(d::robe_pegs.hang, 6);
  const float t = 48, x = 30, y = 200;
  const auto meshes = record([&] { draw_decor({&d::robe_pegs, {2, 2}, 0}, x, y, t, 0); });
  ASSERT_FALSE(meshes.empty());
  // The rail's ink line comes first: 0.8 tiles above the tile's top edge.
  EXPECT_NEAR((bounds(meshes[0]).centre_y() - y) / t, -0.8f, 1e-4f);
}

TEST_F(StudyDecor, SpecimenCaseShiftsItsCrystalSetsOneAlongEachRow) {
  const std::array<shapes::Colour, 4> shard{s::CRYSTAL_BLUE[1], s::CRYSTAL_VIOLET[1], s::CRYSTAL_TEAL[1],
                                            s::CRYSTAL_AMBER[1]};
  const auto meshes = record([&] { draw_decor({&d::specimen_case, {9, 9}, 0}, 0, 0, 48, 0.7f); });
  std::vector<std::size_t> sets;
  for (const shapes::ShapeMesh& m : meshes)
    for (std::size_t i = 0; i < shard.size(); ++i)
      if (testing::in_colour(m, shard[i])) sets.push_back(i);
  // Bottom row blue, violet, teal; middle violet, teal, amber; top teal, amber, blue.
  EXPECT_EQ(sets, (std::vector<std::size_t>{0, 1, 2, 1, 2, 3, 2, 3, 0}));
}

TEST_F(StudyDecor, CrowFacesRightUntilItsTurnComes) {
  struct Case {
    game::Tile tile;
    float time;
    bool right;
  };
  const float t = 48, x = 100;
  for (const Case c : {Case{{0, 0}, 0, true}, Case{{0, 0}, 1, false}, Case{{0, 0}, 7.85f, true}}) {
    const auto meshes = record([&] { draw_decor({&d::crow_perch, c.tile, 0}, x, 100, t, c.time); });
    const auto beak = testing::meshes_in(meshes, s::GUNMETAL_DARK);
    ASSERT_FALSE(beak.empty()) << c.time;
    EXPECT_EQ(bounds(*beak[0]).centre_x() > x + 0.5f * t, c.right) << c.time;
  }
}

}  // namespace
}  // namespace dm::client::study_test
