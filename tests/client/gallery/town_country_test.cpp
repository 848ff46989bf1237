/*
 * Pins down two gallery scenes, a town of 52 by 32 tiles and a country scene of 80 by 42. Each
 * scene is checked in layers: the sketch rows that give the ground, the map with the pieces placed
 * on it, and the roamers standing there. The walls are also passed through gallery_tile_set to see
 * which pieces join up. Many expectations index into lists, so the order in which a scene adds its
 * pieces matters as much as their number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/angles.hpp"
#include "client/gallery/country.hpp"
#include "client/gallery/tile_set.hpp"
#include "client/gallery/town.hpp"
#include "game/content/catalog.hpp"

namespace dm::client {
namespace {

using game::Tile;
namespace w = game::walls;

// Level 0 only, the level on which both scenes are queried.
std::uint64_t tile_at(std::uint16_t x, std::uint16_t y) { return game::pack_tile(Tile{x, y, 0}); }

TEST(TownGallery, SketchRowsByBand) {
  const std::vector<std::string> rows = town_sketch_rows();
  // One string per map row, with the index as y. The bands change at rows 18 and 24, so the rows
  // on either side of each change are compared.
  ASSERT_EQ(rows.size(), 32u);
  EXPECT_EQ(rows[0], "::::::::::::::::::::::::............................");
  EXPECT_EQ(rows[17], rows[0]);
  EXPECT_EQ(rows[18], "::::::::::::::::::::::::;;;;;;;;;;;;;;;;;___________");
  EXPECT_EQ(rows[23], rows[18]);
  EXPECT_EQ(rows[24], "::::::::::::::::::::::::;;;;;;;;;;;;;;;;;%%%%%%%%%%%");
  EXPECT_EQ(rows[31], "@:::::::::::::::::::::::;;;;;;;;;;;;;;;;;%%%%%%%%%%%");
}

TEST(TownGallery, MapHoldsTheTownsPieces) {
  const game::Sketch map = town_gallery_map();
  const game::Area* area = map.map.area(0);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->level.width, 52);
  EXPECT_EQ(area->level.height, 32);
  // The '@' in column 0 of sketch row 31 becomes this spawn.
  EXPECT_EQ(map.spawns, (std::vector<Tile>{{0, 31, 0}}));
  EXPECT_TRUE(map.nodes.empty());
  EXPECT_TRUE(map.stations.empty());
  EXPECT_EQ(map.decor.size(), 80u);
  // First and last entry together with the count catch pieces added at either end of the list.
  EXPECT_EQ(map.decor.front().decor, &game::decor::town_square);
  EXPECT_EQ(map.decor.back().decor, &game::decor::worm_hole);
  EXPECT_EQ(map.walls.size(), 54u);
  ASSERT_EQ(map.people.size(), 4u);
  EXPECT_EQ(map.people[2].npc, &game::npcs::broker);
  EXPECT_EQ(map.people[2].look, &game::outfits::gold_apron);

  // Each passage in its four looks: the first flag by row, the second by column.
  ASSERT_EQ(map.passages.size(), 16u);
  // The index is 4 * passage + 2 * flag + rotation. 8 + 3 is the third passage with flag 1 and
  // rotation 1, while index 1 further down is the first passage with flag 0 and rotation 1.
  const game::PlacedPassage& stair = map.passages[8 + 3];
  EXPECT_EQ(stair.passage, &game::passages::staircase);
  EXPECT_EQ(stair.tile, (Tile{18, 28, 0}));
  // The destination is the next tile in y, not the tile of the passage itself.
  EXPECT_EQ(stair.destination, (Tile{18, 29, 0}));
  EXPECT_EQ(stair.rotation, 1);
  EXPECT_EQ(stair.flag, 1);
  EXPECT_EQ(map.passages[1].rotation, 1);
  EXPECT_EQ(map.passages[1].flag, 0);
}

TEST(TownGallery, WallRowAndColumnMeetOnlyTheirOwnAxis) {
  const game::Sketch map = town_gallery_map();
  const GalleryTileSet set = gallery_tile_set(map.walls);
  // One counter walks both lines: the row covers x 1 to 27 at y 2 on axis 0, and the column covers
  // y 3 to 29 at x 23 on axis 1.
  for (std::uint16_t i = 1; i <= 27; ++i) {
    EXPECT_NE(set.kind_at(tile_at(i, 2), 0), game::WALL_KIND_NONE) << i;
    EXPECT_NE(set.kind_at(tile_at(23, static_cast<std::uint16_t>(i + 2)), 1), game::WALL_KIND_NONE) << i;
  }
  EXPECT_EQ(set.kind_at(tile_at(28, 2), 0), game::WALL_KIND_NONE);
  // The lines come closest here. The row's fence fills (23, 2) on axis 0, but the column starts at
  // y 3, so its first piece finds nothing above it on axis 1.
  EXPECT_EQ(set.kind_at(tile_at(23, 2), 0), static_cast<std::uint8_t>(w::fence_wall.kind));
  EXPECT_EQ(set.kind_at(tile_at(23, 2), 1), game::WALL_KIND_NONE);
  EXPECT_EQ(set.has_neighbour(tile_at(23, 3), 1, -1), 0);
  // The stone doorways at x 7, 8, 9 seen from the stone window beside them.
  EXPECT_EQ(set.run_length(tile_at(6, 2), 0, +1), 3u);
  EXPECT_EQ(set.has_neighbour(tile_at(6, 2), 0, +1), 2);
}

TEST(TownGallery, TenPeopleStandingStill) {
  const std::vector<game::Roamer> people = town_gallery_roamers();
  ASSERT_EQ(people.size(), 10u);
  EXPECT_EQ(people[0].kind, game::PersonKind::Dressed);
  EXPECT_EQ(people[0].outfit, &game::outfits::navy_beard);
  EXPECT_EQ(people[5].name, "South");
  EXPECT_EQ(people[5].kind, game::PersonKind::OwnPlayer);
  // Facing is an angle in radians from the x axis towards growing y, and y grows with the row
  // number, so 3 * PI / 2 looks towards row 0.
  EXPECT_FLOAT_EQ(people[5].facing, 3 * base::PI / 2);
  EXPECT_EQ(people[9].name, "Client");
  EXPECT_EQ(people[9].x, 43.0f);
  EXPECT_EQ(people[9].y, 26.0f);
  for (const game::Roamer& p : people) {
    EXPECT_EQ(p.walking, 0u);
    EXPECT_EQ(p.activity, game::FigureActivity::None);
    EXPECT_EQ(p.fight_pose, game::FIGHT_POSE_NONE);
  }
}

TEST(CountryGallery, SketchFollowsItsRules) {
  const std::vector<std::string> rows = country_sketch_rows();
  ASSERT_EQ(rows.size(), 42u);
  // Starts with the 41 line breaks needed to join 42 rows; adding 42 * 80 = 3360 characters gives
  // the 3401 expected below.
  std::size_t joined = rows.size() - 1;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Must stop the test on failure, since the index 34 below relies on the row's length.
    ASSERT_EQ(rows[r].size(), 80u);
    joined += rows[r].size();
    // Column 34 is the first one right of the '~' and ':' ground, and it has to stay '.' from the
    // top row to the bottom.
    EXPECT_EQ(rows[r][34], '.') << r;
    // These rows may hold other ground, such as the '_' stretches of row 16, but no '#'.
    if (r >= 15 && r <= 19) {
      EXPECT_EQ(rows[r].find('#'), std::string::npos) << r;
    }
  }
  EXPECT_EQ(joined, 3401u);
  EXPECT_EQ(rows[0], "~~~~~~~~~~~~~~~~~~~~~~::::::::::::..............................................");
  EXPECT_EQ(rows[16], "~~~~~~~~~~~~~~~~~~~~~~::::::::::::.______________.....___________._____________.");
  EXPECT_EQ(rows[22], "~~~~~~~~~~~~~~~~~~~~~~::-------:::..............................................");
  EXPECT_EQ(rows[34], "~~~~~~~~~~~~~~~~~~~~~~::::::::::::.#####........................................");
  EXPECT_EQ(rows[41], "~~~~~~~~~~~~~~~~~~~~~~::::::::::::.............................................@");
}

TEST(CountryGallery, MapHoldsTheCountrysPieces) {
  const game::Sketch map = country_gallery_map();
  const game::Area* area = map.map.area(0);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->level.width, 80);
  EXPECT_EQ(area->level.height, 42);
  // Here the '@' is the last character of the last row, hence (79, 41).
  EXPECT_EQ(map.spawns, (std::vector<Tile>{{79, 41, 0}}));
  EXPECT_TRUE(map.nodes.empty());
  EXPECT_TRUE(map.stations.empty());
  EXPECT_EQ(map.decor.size(), 104u);
  // Checks both the piece and its rotation, so reordering the decor or turning its last piece
  // shows up here.
  EXPECT_EQ(map.decor.back().decor, &game::decor::empty_log);
  EXPECT_EQ(map.decor.back().rotation, 3);
  EXPECT_EQ(map.walls.size(), 64u);
  ASSERT_EQ(map.people.size(), 7u);
  EXPECT_EQ(map.people[3].npc, &game::npcs::judge);

  // The paddock's two-piece gate in its south side.
  const GalleryTileSet set = gallery_tile_set(map.walls);
  // Doorways stand at x 55 and 56, so the run from 54 is 2. From 56 the next piece, at 57, answers
  // with code 1, a wall or window, which closes the gate's run.
  EXPECT_EQ(set.has_neighbour(tile_at(54, 37), 0, +1), 2);
  EXPECT_EQ(set.run_length(tile_at(54, 37), 0, +1), 2u);
  EXPECT_EQ(set.has_neighbour(tile_at(56, 37), 0, +1), 1);
  // No axis 1 piece stands at (50, 37). A piece of the south side on that tile would lie on axis 0
  // and not count.
  EXPECT_EQ(set.has_neighbour(tile_at(50, 36), 1, +1), 0);
}

TEST(CountryGallery, PeopleStandOnTheirLooksFootprints) {
  const std::vector<game::Roamer> people = country_gallery_roamers();
  ASSERT_EQ(people.size(), 11u);
  // i is the place in the roamer list, so inserting a person earlier shifts the cases after it.
  struct Case {
    std::size_t i;
    std::string_view name;
    float x, y, facing;
  };
  using base::PI;
  // Whole numbers are tile centres. The Judge's y of 16.5 therefore lies on the border between
  // rows 16 and 17, while the others in this table stand on a single tile's centre.
  for (const Case& c : {Case{0, "Brewer", 38, 13, PI / 2}, Case{1, "Landlord", 48, 13, PI / 4},
                        Case{3, "Judge", 49.0f, 16.5f, PI / 2}, Case{5, "Gardien", 76, 39, PI / 2},
                        Case{6, "Carved wall", 59, 40, PI / 2}, Case{9, "Gate", 55, 38, 3 * PI / 2},
                        Case{10, "Surveyor", 47, 37, 0}}) {
    EXPECT_EQ(people[c.i].name, c.name) << c.i;
    EXPECT_EQ(people[c.i].x, c.x) << c.name;
    EXPECT_EQ(people[c.i].y, c.y) << c.name;
    EXPECT_FLOAT_EQ(people[c.i].facing, c.facing) << c.name;
  }
  EXPECT_EQ(people[3].kind, game::PersonKind::Dressed);
  EXPECT_EQ(people[3].outfit, &game::outfits::dormeur_judge);
  EXPECT_EQ(people[7].kind, game::PersonKind::OtherPlayer);
}

// The Surveyor stands over his paperwork: the scene's one writing mark lies
// on his place, three fifths done, and no other effect is drawn.
TEST(CountryGallery, SceneHoldsTheSurveyorsPaperwork) {
  const SceneContents scene = country_gallery_scene(2.5f);
  // Looked up by name, so this test does not depend on the Surveyor's place in the list.
  const auto surveyor = std::find_if(scene.people.begin(), scene.people.end(),
                                     [](const game::Roamer& p) { return p.name == "Surveyor"; });
  // Has to stop the test on failure, because the iterator is dereferenced below.
  ASSERT_NE(surveyor, scene.people.end());
  ASSERT_EQ(scene.writing_marks.size(), 1u);
  // Compared exactly: the mark must take over the figure's position, not merely lie near it.
  EXPECT_EQ(scene.writing_marks[0].x, surveyor->x);
  EXPECT_EQ(scene.writing_marks[0].y, surveyor->y);
  EXPECT_FLOAT_EQ(scene.writing_marks[0].t, 0.6f);
  EXPECT_TRUE(scene.work_strikes.empty());
  EXPECT_TRUE(scene.item_flights.empty());
}

}  // namespace
}  // namespace dm::client
