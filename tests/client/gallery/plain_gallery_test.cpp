/*
 * Checks the plain gallery in two halves: the world it shows, and the layout that fits world
 * views, item cells and skill boxes on a screen. The world starts as a sketch map; its nodes
 * become marks with a state, the marks give the targets, and the people give the work records.
 * Most checks use fixed indices into these lists, so a change of order or group size moves several
 * expectations together. The layout is computed from width, height and cell count alone, so it is
 * tested without a renderer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/angles.hpp"
#include "client/gallery/pawns.hpp"
#include "client/gallery/screen.hpp"
#include "client/gallery/world.hpp"
#include "client/session/station_recipes.hpp"
#include "game/content/catalog.hpp"
#include "game/content/tables.hpp"

namespace dm::client {
namespace {

using game::Tile;
namespace it = game::items;

// The members are initialised in the order they are declared, and marks reads map.nodes, so map
// has to stay above marks.
struct PlainWorld {
  game::Sketch map = plain_gallery_map();
  std::vector<GalleryNodeMark> marks = world_gallery_marks(map.nodes);
  std::vector<game::Roamer> people = plain_gallery_people(0.5f);
};

TEST(PlainGallery, TheWorldsListsHoldEveryThingOnce) {
  const PlainWorld w;
  const game::Area* area = w.map.map.area(0);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->level.width, 20);
  EXPECT_EQ(area->level.height, 56);
  EXPECT_EQ(w.map.spawns, (std::vector<Tile>{{1, 54, 0}}));
  // The node list is longer than the 56 marks it is built from, so its entries must not be paired
  // with marks by index.
  EXPECT_EQ(plain_gallery_nodes(w.marks).size(), 88u);
  EXPECT_EQ(plain_gallery_stations(w.map.stations).size(), 36u);
  EXPECT_EQ(plain_gallery_ground_items().size(), 6u);
  EXPECT_EQ(w.people.size(), 98u);
  EXPECT_EQ(gallery_work_records(w.people, 0).size(), 60u);
  // 14 targeted nodes, one bare tile and four benches make 19.
  EXPECT_EQ(plain_gallery_targets(w.marks).size(), 19u);

  // The sketch's fourteen node kinds, four columns each, in skill order.
  ASSERT_EQ(w.marks.size(), 56u);
  EXPECT_EQ(w.marks[0].node, &game::nodes::tree);
  EXPECT_EQ(w.marks[55].node, &game::nodes::salmon_shoal);
  ASSERT_EQ(w.map.stations.size(), 8u);
  EXPECT_EQ(w.map.stations[0].station, &game::stations::furnace);
  EXPECT_EQ(w.map.stations[7].station, &game::stations::drafting_table);
}

TEST(PlainGallery, NodeStatesFollowTheColumn) {
  struct Case {
    std::uint16_t x;
    GalleryNodeState state;
    bool depleted, locked;
  };
  using S = GalleryNodeState;
  // The state depends on the tile's x: 10 and 11 are full, 12 depleted, 14 locked, 16 and 17
  // targeted. The two flags are set just for their own state, so a targeted node is neither
  // depleted nor locked.
  for (const Case c : {Case{10, S::Full, false, false}, Case{11, S::Full, false, false},
                       Case{12, S::Depleted, true, false}, Case{14, S::Locked, false, true},
                       Case{16, S::Targeted, false, false}, Case{17, S::Targeted, false, false}}) {
    const game::PlacedNode node{Tile{c.x, 3, 0}, &game::nodes::oak};
    const auto marks = world_gallery_marks(std::span(&node, 1));
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].state, c.state) << c.x;
    EXPECT_EQ(marks[0].depleted, c.depleted) << c.x;
    EXPECT_EQ(marks[0].locked, c.locked) << c.x;
  }
}

TEST(PlainGalleryDeathTest, ANodeOutsideTheStateColumnsStops) {
  // The nearest columns on either side of the accepted range 10 to 17. EXPECT_EXIT runs the call
  // in a child process, so the exit does not end the test program; it expects code 1 and "error: "
  // on stderr.
  for (std::uint16_t x : {std::uint16_t{9}, std::uint16_t{18}}) {
    const game::PlacedNode node{Tile{x, 3, 0}, &game::nodes::oak};
    EXPECT_EXIT(world_gallery_marks(std::span(&node, 1)), ::testing::ExitedWithCode(1), "error: ") << x;
  }
}

TEST(PlainGallery, TargetsRingTheTargetedNodesATileAndTheBenches) {
  const PlainWorld w;
  const std::vector<SceneTarget> targets = plain_gallery_targets(w.marks);
  ASSERT_EQ(targets.size(), 19u);
  for (std::size_t i = 0; i < 14; ++i) {
    EXPECT_EQ(targets[i].body.kind, 0);
    EXPECT_EQ(targets[i].x, 16.0f);
    // One targeted node per kind, two rows apart: y runs from 1 to 27 for i = 13.
    EXPECT_EQ(targets[i].y, static_cast<float>(1 + 2 * i));
  }
  EXPECT_EQ(targets[14].body.kind, TargetBody::NO_BODY);
  EXPECT_EQ(targets[14].x, 3.0f);
  EXPECT_EQ(targets[14].y, 6.0f);
  // Each entry is x, width and height. The footprints alternate between 2 by 1 and 1 by 2, so
  // swapped width and height would show at once.
  const std::array<std::array<std::uint16_t, 3>, 4> benches = {{{2, 2, 1}, {6, 1, 2}, {10, 2, 1}, {14, 1, 2}}};
  for (std::size_t b = 0; b < 4; ++b) {
    const SceneTarget& t = targets[15 + b];
    EXPECT_EQ(t.body.kind, TargetBody::FOOTPRINT);
    EXPECT_EQ(t.x, benches[b][0]);
    EXPECT_EQ(t.body.width, benches[b][1]) << b;
    EXPECT_EQ(t.body.height, benches[b][2]) << b;
  }
}

TEST(PlainGallery, PeopleInTheirGroups) {
  const PlainWorld w;
  const auto& p = w.people;
  EXPECT_EQ(p[0].name, "N");
  EXPECT_EQ(p[7].name, "NW");
  // The eight compass people stand 1.5 tiles apart from x 3, which puts the last at 13.5.
  EXPECT_FLOAT_EQ(p[7].x, 3 + 1.5f * 7);
  EXPECT_EQ(p[8].name, "Walking");
  EXPECT_EQ(p[8].walking, 1u);
  EXPECT_FLOAT_EQ(p[8].walk_phase, 1.0f);
  EXPECT_FLOAT_EQ(p[9].walk_phase, 2.0f);
  EXPECT_EQ(p[10].chat, std::optional<std::string>("gl with the copper!"));

  // The 27 one-tile outfits, named round the NPC table: the 27th is the first NPC again.
  for (std::size_t i = 11; i <= 37; ++i) {
    EXPECT_EQ(p[i].kind, game::PersonKind::Dressed) << i;
    // An assertion, not an expectation, because the next line dereferences the outfit.
    ASSERT_NE(p[i].outfit, nullptr);
    EXPECT_EQ(p[i].outfit->body.width() * p[i].outfit->body.height(), 1u) << p[i].outfit->key;
  }
  EXPECT_EQ(p[11].outfit, game::outfit_defs()[0]);
  EXPECT_EQ(p[37].name, game::npc_defs()[0]->name);
  // Index 38 is where the workers begin; the tests below count from it.
  EXPECT_EQ(p[38].kind, game::PersonKind::OwnPlayer);
}

TEST(PlainGallery, WorkersFaceTheirWorkFromAllSides) {
  const PlainWorld w;
  const auto& p = w.people;
  // Node workers: the tree row's worker from side E stands east of its node at (6, 32).
  const game::Roamer& east = p[38 + 2];
  EXPECT_EQ(east.name, "E");
  EXPECT_FLOAT_EQ(east.x, 7);
  EXPECT_FLOAT_EQ(east.y, 32);
  EXPECT_NEAR(east.facing, base::PI, 1e-6);
  EXPECT_EQ(east.held_tool, &it::bronze_axe);
  EXPECT_EQ(p[38 + 3].held_tool, &it::iron_axe);
  // Offset 8 is the first worker of the next group, where the tool changes from axe to pickaxe.
  EXPECT_EQ(p[38 + 8].held_tool, &it::bronze_pickaxe);
  // std::get throws if the variant holds something else, so a worker wrongly tied to a station
  // fails the test here.
  EXPECT_EQ(std::get<const game::NodeDef*>(east.activity_def), &game::nodes::tree);

  // The anvil's workers hold its hammer; the furnace's and campfire's work by hand, the
  // second flag alternating by pairs of sides.
  for (std::size_t k = 0; k < 8; ++k) {
    const game::Roamer& anvil = p[70 + k];
    EXPECT_EQ(anvil.held_tool, &it::hammer) << k;
    EXPECT_EQ(anvil.work_mode, 0) << k;
    const game::Roamer& furnace = p[78 + k];
    EXPECT_EQ(furnace.held_tool, nullptr) << k;
    EXPECT_EQ(furnace.work_mode, 1) << k;
    // k / 2 groups the sides in twos: k = 0 and 1 give 0, 2 and 3 give 1, 4 and 5 give 0 again.
    EXPECT_EQ(furnace.shows_product, (k / 2) % 2) << k;
    // The workers cycle through the first three furnace recipes, so k = 7 takes entry 1. The
    // station needs at least three entries for this.
    EXPECT_EQ(furnace.recipe, collect_skill_entries(game::stations::furnace)[k % 3]) << k;
  }
  EXPECT_EQ(p[86 + 7].recipe, &game::recipes::cook_beef);

  // Work records: one per worker, seeded by the person's index, on the worked tile.
  const std::vector<WorkStrike> records = gallery_work_records(p, 0);
  ASSERT_EQ(records.size(), 60u);
  // Seeds are indices into the list of people: 38 to 97 is 60 workers, which matches the number of
  // records. Target kind 0 goes with a node, 1 with a station.
  EXPECT_EQ(records.front().seed, 38u);
  EXPECT_EQ(records.front().tile, (Tile{2, 32, 0}));
  EXPECT_EQ(records.front().target_kind, 0u);
  EXPECT_EQ(records.back().seed, 97u);
  EXPECT_EQ(records.back().target_kind, 1u);
  EXPECT_EQ(records.back().station, &game::stations::archery_bench);
  EXPECT_EQ(records.back().tile, (Tile{14, 53, 0}));
  EXPECT_FLOAT_EQ(records.back().age, 0.1f);
}

TEST(PlainGallery, TheGridHoldsEveryItemOnceAndCoinsInSevenAmounts) {
  const std::vector<ItemCell> cells = plain_gallery_item_cells();
  ASSERT_EQ(cells.size(), 167u);
  std::vector<const game::ItemDef*> single;
  // The first 160 cells are the single items, without coins; the seven coin amounts follow and
  // bring the total to 167.
  for (std::size_t i = 0; i < 160; ++i) {
    EXPECT_NE(cells[i].item, &it::coins) << i;
    EXPECT_EQ(cells[i].count, 1u);
    single.push_back(cells[i].item);
  }
  // Sorting by address puts equal pointers side by side, so adjacent_find reports an item that
  // appears twice.
  std::sort(single.begin(), single.end());
  EXPECT_EQ(std::adjacent_find(single.begin(), single.end()), single.end());
  std::vector<std::uint64_t> coins;
  for (std::size_t i = 160; i < 167; ++i) {
    EXPECT_EQ(cells[i].item, &it::coins);
    coins.push_back(cells[i].count);
  }
  EXPECT_EQ(coins, (std::vector<std::uint64_t>{1, 5, 42, 252, 140'000, 1'500'000, 1'500'000'000}));
  EXPECT_EQ(cells.back().item, &it::coins);
  EXPECT_EQ(cells[159].item, &it::gallery_key);
}

struct LayoutCase {
  const char* name;
  float w, h;
  float items_x, cell;
  std::size_t columns, shown;
  float skills_top, skill_row, tile;
  bool view2;
  shapes::Rect view2_rect;
  float label_x0, label_unit;
};

TEST(PlainGalleryLayout, FitsTheScreen) {
  // In these cases the items area starts 728 left of the screen's right edge: 1280 - 728 = 552.
  // Its 712 hold exactly 17 cells of 40 with gaps of 2: 680 + 32. At width 1000 it starts at 272,
  // which leaves the second view a width of -12, so has_view2 is false although the rectangle is
  // still filled in.
  const LayoutCase cases[] = {
      {"1280 x 720", 1280, 720, 552, 40, 17, 167, 500, 64, 11, true, {260, 40, 268, 664}, 344, 21},
      {"1366 x 768", 1366, 768, 638, 40, 17, 167, 500, 72, 12, true, {280, 40, 334, 712}, 364, 21},
      // Too narrow for the second view: the labels stand over view 1's node columns.
      {"1000 x 720", 1000, 720, 272, 40, 17, 167, 500, 64, 11, false, {260, 40, -12, 664}, 126, 11},
  };
  for (const LayoutCase& c : cases) {
    const PlainGalleryLayout l = plain_gallery_layout(c.w, c.h, 167);
    EXPECT_EQ(l.items_x, c.items_x) << c.name;
    EXPECT_EQ(l.items_w, 712) << c.name;
    EXPECT_EQ(l.cell, c.cell) << c.name;
    EXPECT_EQ(l.columns, c.columns) << c.name;
    EXPECT_EQ(l.shown, c.shown) << c.name;
    EXPECT_EQ(l.skills_top, c.skills_top) << c.name;
    EXPECT_EQ(l.skill_row, c.skill_row) << c.name;
    EXPECT_EQ(l.tile, c.tile) << c.name;
    // The view shows the whole world of 20 by 56 tiles, so a tile of 11 makes it 220 by 616.
    EXPECT_EQ(l.view1.w, 20 * c.tile) << c.name;
    EXPECT_EQ(l.view1.h, 56 * c.tile) << c.name;
    EXPECT_EQ(l.has_view2, c.view2) << c.name;
    EXPECT_EQ(l.view2.x, c.view2_rect.x) << c.name;
    EXPECT_EQ(l.view2.w, c.view2_rect.w) << c.name;
    EXPECT_EQ(l.view2.h, c.view2_rect.h) << c.name;
    EXPECT_EQ(l.label_x0, c.label_x0) << c.name;
    EXPECT_EQ(l.label_unit, c.label_unit) << c.name;
  }
  const PlainGalleryLayout l = plain_gallery_layout(1280, 720, 167);
  const shapes::Rect last = plain_gallery_skill_box(l, 13);
  // Five boxes make a row, so box 13 is in row 2, column 3. Its x is 3 * 142.4 + 552 = 979.2,
  // floored to 979, and its y is 632, since rows are 66 apart for a height of 64.
  EXPECT_EQ(last.x, std::floor(3 * 712.0f / 5 + 552));
  EXPECT_EQ(last.y, 500 + 2 * 66);
  EXPECT_EQ(last.h, 64);
}

TEST(PlainGalleryLayout, ALowScreenShowsTheFirstCellsOrNone) {
  // Room for some rows only: the first cells of the list.
  const PlainGalleryLayout some = plain_gallery_layout(1280, 150, 167);
  EXPECT_GT(some.shown, 0u);
  EXPECT_LT(some.shown, 167u);
  // When the list is cut off, it ends with a full row.
  EXPECT_EQ(some.shown, some.columns * some.rows);
  // No room for a row, down to an items area of negative height: no cell, no view.
  for (const float h : {100.0f, 60.0f, 10.0f}) {
    const PlainGalleryLayout none = plain_gallery_layout(320, h, 167);
    // The row count is compared as unsigned, so a negative height has to end at 0 and not wrap
    // round to a huge number.
    EXPECT_EQ(none.rows, 0u) << h;
    EXPECT_EQ(none.shown, 0u) << h;
    EXPECT_LT(none.tile, 1.0f) << h;
  }
}

}  // namespace
}  // namespace dm::client
