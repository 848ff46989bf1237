/*
 * Exercises the wardrobe screen: the tile sizes chosen for a window, a yard of 14 by 9 tiles,
 * outfits built from item lists, and the centring of a map in its panel. In the yard, data runs
 * from wardrobe_sketch to wardrobe_people, which places workers beside the sketch's nodes and
 * station, and on to wardrobe_work, which derives strike records from the busy people. The order
 * of the people is fixed and several tests index by it: 0 to 15 stand, 16 to 20 walk and 21 to 25
 * work.
 */
#include "client/gallery/wardrobe.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "client/gallery/screen.hpp"
#include "client/gallery/sheet_frame.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

using game::EquipPart;

const game::ItemDef* item(std::string_view key) { return game::item_by_key(key); }
// The enum's value is the index into the worn array, and an empty slot reads as nullptr.
const game::ItemDef* slot(const game::Equipment& worn, EquipPart part) {
  return worn.worn[static_cast<std::size_t>(part)];
}

TEST(WardrobeSizes, TilesFollowTheScreenAndStopAt48) {
  struct Case {
    float w, h;
    float tile, close_up;
  };
  // Sizes do not simply grow with the window: 1600 by 900 gets larger tiles than 1920 by 1080 but
  // no room for a close-up. A close-up of 0 or below is still a valid result. From 2560 by 1440 to
  // 7680 by 4320 nothing changes, as the tile has reached 48.
  for (const Case& c : {Case{1280, 720, 33, 0}, Case{1920, 1080, 41, 69}, Case{1600, 900, 43, -3},
                        Case{2560, 1440, 48, 96}, Case{7680, 4320, 48, 96}, Case{330, 500, 21, 3}}) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    const std::optional<WardrobeSizes> sizes = wardrobe_sizes(c.w, c.h);
    // Must stop the test, since reading an empty optional below would be undefined.
    ASSERT_TRUE(sizes);
    EXPECT_EQ(sizes->tile, c.tile);
    EXPECT_EQ(sizes->close_up, c.close_up);
  }
}

TEST(WardrobeSizes, AScreenWithoutRoomFor21PixelTilesDrawsNothing) {
  // Either side alone can be too small: 320 is too narrow despite the height of 720, and 470 is
  // too low despite the width of 1280. The 330 by 500 case above still fits.
  for (const auto& [w, h] : {std::pair{320.0f, 720.0f}, std::pair{1280.0f, 470.0f}, std::pair{0.0f, 0.0f}}) {
    EXPECT_FALSE(wardrobe_sizes(w, h)) << w << " x " << h;
  }
}

TEST(WardrobeYard, TheSketchHoldsTwoTreesAndAnAnvil) {
  const game::Sketch yard = wardrobe_sketch();
  const game::MapLevel level = gallery_level(yard);
  EXPECT_EQ(level.width, 14);
  EXPECT_EQ(level.height, 9);
  ASSERT_EQ(yard.nodes.size(), 2u);
  EXPECT_EQ(yard.nodes[0].tile, (game::Tile{2, 7, 0}));
  EXPECT_EQ(yard.nodes[1].tile, (game::Tile{11, 7, 0}));
  ASSERT_EQ(yard.stations.size(), 1u);
  EXPECT_EQ(yard.stations[0].tile, (game::Tile{7, 7, 0}));
  EXPECT_EQ(yard.spawns, (std::vector<game::Tile>{{0, 0, 0}}));
}

TEST(WardrobeYard, WorkersStandOneStepOffTheirTargetAndFaceIt) {
  const game::Sketch yard = wardrobe_sketch();
  const std::vector<game::Roamer> people = wardrobe_people(yard, 0.0f);
  ASSERT_EQ(people.size(), 26u);
  // name is the side of the target on which the worker stands: NE at (8, 6) is one step right of
  // and one above the anvil at (7, 7). sway is the value expected in the figure's cape field.
  struct Worker {
    std::string_view name;
    float x, y;
    float target_x, target_y;
    game::FigureActivity activity;
    std::string_view tool;
    bool sway;
  };
  const Worker workers[] = {
      {"W", 1, 7, 2, 7, game::FigureActivity::Node, "bronze_axe", 0},
      {"S", 2, 8, 2, 7, game::FigureActivity::Node, "bronze_axe", 0},
      {"W", 6, 7, 7, 7, game::FigureActivity::Station, "hammer", 0},
      {"NE", 8, 6, 7, 7, game::FigureActivity::Station, "hammer", 1},
      {"W", 10, 7, 11, 7, game::FigureActivity::Node, "bronze_axe", 0},
  };
  for (std::size_t k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const game::Roamer& p = people[21 + k];
    const Worker& w = workers[k];
    EXPECT_EQ(p.name, w.name);
    EXPECT_EQ(p.x, w.x);
    EXPECT_EQ(p.y, w.y);
    EXPECT_EQ(p.target, (game::FigurePoint{w.target_x, w.target_y}));
    EXPECT_EQ(p.activity, w.activity);
    EXPECT_EQ(p.held_tool, item(w.tool));
    EXPECT_EQ(p.cape, w.sway);
    // The NE worker's offset to the anvil is (-1, 1), which gives 3 * PI / 4. Angles are compared
    // as atan2 returns them, so the S worker must hold -PI / 2 and not the equivalent 3 * PI / 2.
    EXPECT_FLOAT_EQ(p.facing, std::atan2(w.target_y - w.y, w.target_x - w.x));
    if (w.activity == game::FigureActivity::Station) {
      // std::get throws if the variant holds a node instead, which also fails the test.
      EXPECT_EQ(std::get<const game::StationDef*>(p.activity_def), yard.stations[0].station);
      EXPECT_EQ(p.recipe, game::recipe_by_key("smith_bronze_sword"));
    } else {
      EXPECT_TRUE(std::holds_alternative<const game::NodeDef*>(p.activity_def));
      // Only the anvil workers carry a recipe; for those at the trees it stays null.
      EXPECT_EQ(p.recipe, nullptr);
    }
  }
}

TEST(WardrobeYard, OnlyTheMaceWalkerAndTheIronRowSwayAmongTheOthers) {
  const std::vector<game::Roamer> people = wardrobe_people(wardrobe_sketch(), 1.5f);
  for (std::size_t i = 0; i < 21; ++i) {
    SCOPED_TRACE(i);
    const game::Roamer& p = people[i];
    // The standing figures form two rows of eight, one figure per compass direction, and the
    // second row wears iron.
    const bool iron_row = i >= 8 && i < 16;
    EXPECT_EQ(p.cape, iron_row || p.name == "Mace" ? true : false);
    EXPECT_EQ(p.activity, game::FigureActivity::None);
    EXPECT_EQ(p.walking, i >= 16 ? 1u : 0u);
    if (i < 16) {
      EXPECT_EQ(p.name, COMPASS[i % 8].text);
    }
  }
  // The axe walker strides twice as fast as the others.
  EXPECT_EQ(people[16].walk_phase, 3.0f);
  EXPECT_EQ(people[19].walk_phase, 6.0f);
}

TEST(WardrobeYard, WorkRecordsNumberTheWorkersByListPlace) {
  const std::vector<game::Roamer> people = wardrobe_people(wardrobe_sketch(), 0.0f);
  const std::vector<WorkStrike> work = wardrobe_work(people);
  ASSERT_EQ(work.size(), 5u);
  for (std::size_t k = 0; k < work.size(); ++k) {
    SCOPED_TRACE(k);
    const game::Roamer& worker = people[21 + k];
    // The seed is 100 plus the place in the whole people list, not in the work list: the first
    // worker is person 21 and gets 121.
    EXPECT_EQ(work[k].seed, 121 + k);
    EXPECT_EQ(work[k].age, 0.1f);
    EXPECT_EQ(work[k].worker_x, worker.x);
    EXPECT_EQ(work[k].worker_y, worker.y);
    // target_kind and the two pointers must agree: 1 goes with a station and no node, 0 with a
    // node and no station.
    EXPECT_EQ(work[k].target_kind, worker.activity == game::FigureActivity::Station ? 1u : 0u);
    EXPECT_EQ(work[k].station != nullptr, worker.activity == game::FigureActivity::Station);
    EXPECT_EQ(work[k].node != nullptr, worker.activity == game::FigureActivity::Node);
  }
  EXPECT_EQ(work[2].tile, (game::Tile{7, 7, 0}));
}

TEST(WardrobeYard, AWorkTargetOffTheMapIsClampedNotWrapped) {
  // Person 0 is idle and yields no record, so work[0] belongs to person 1 and has seed 101.
  std::vector<game::Roamer> people(3);
  people[1].activity = game::FigureActivity::Node;
  // Clamping gives 0 and 65535. Cut to 16 bits instead, 70000 would become 4464, a tile that looks
  // valid.
  people[1].target = {-3.5f, 70000.0f};
  people[2].activity = game::FigureActivity::Node;
  // Converting NaN to an integer is undefined in C++, so it has to be caught before the cast; it
  // ends up as 0. The 12.9 loses its fraction and gives 12.
  people[2].target = {std::nanf(""), 12.9f};
  const std::vector<WorkStrike> work = wardrobe_work(people);
  ASSERT_EQ(work.size(), 2u);
  EXPECT_EQ(work[0].tile, (game::Tile{0, 65535, 0}));
  EXPECT_EQ(work[0].seed, 101u);
  EXPECT_EQ(work[1].tile, (game::Tile{0, 12, 0}));
}

TEST(Dressing, EachSlotTakesTheFirstItemThatFitsIt) {
  // A nullptr means that the slot has to stay empty.
  struct Case {
    std::string_view name;
    std::initializer_list<std::string_view> items;
    const char* weapon;
    const char* shield;
    const char* head;
  };
  // Items are tried in list order and nothing already worn is taken off again. That is why the
  // two-handed sword and the shield exclude each other in both directions: whichever comes first
  // stays.
  const Case cases[] = {
      {"first of a slot wins", {"bronze_sword", "iron_sword", "iron_full_helm", "bronze_full_helm"},
       "bronze_sword", nullptr, "iron_full_helm"},
      {"no shield beside a two-handed weapon", {"iron_2h_sword", "iron_kiteshield"}, "iron_2h_sword", nullptr,
       nullptr},
      {"no two-handed weapon behind a shield", {"iron_kiteshield", "iron_2h_sword"}, nullptr, "iron_kiteshield",
       nullptr},
      {"a one-handed weapon keeps its shield", {"iron_dagger", "bronze_kiteshield"}, "iron_dagger",
       "bronze_kiteshield", nullptr},
      {"what cannot be worn is skipped", {"bones", "bronze_mace"}, "bronze_mace", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const game::Equipment worn = dressed(c.items);
    // The null check comes first because building a string_view from a null pointer is undefined.
    EXPECT_EQ(slot(worn, EquipPart::Weapon), c.weapon ? item(c.weapon) : nullptr);
    EXPECT_EQ(slot(worn, EquipPart::Shield), c.shield ? item(c.shield) : nullptr);
    EXPECT_EQ(slot(worn, EquipPart::Head), c.head ? item(c.head) : nullptr);
  }
}

TEST(Dressing, AmmunitionIsWornOneAtATime) {
  const game::Equipment worn = dressed({"iron_arrows", "bone_arrows"});
  EXPECT_EQ(slot(worn, EquipPart::Ammo), item("iron_arrows"));
  // The second kind of arrow neither replaces the first nor raises the count.
  EXPECT_EQ(worn.ammo_count, 1u);
}

TEST(PanelCentring, TheMapsMiddleLandsOnTheViewportCentre) {
  struct Case {
    std::uint16_t w, h;
    std::uint16_t origin_x, origin_y;
  };
  // Each expected origin equals the map's middle, (size - 1) / 2, rounded down to a multiple of
  // 64: 63.5 gives 0, 64.5 gives 64 and 149.5 gives 128.
  for (const Case& c : {Case{14, 9, 0, 0}, Case{128, 128, 0, 0}, Case{130, 300, 64, 128}}) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    game::MapLevel level;
    level.width = c.w;
    level.height = c.h;
    const SceneView view = centred_gallery_view({16, 40, 462, 297}, 33, level);
    EXPECT_EQ(view.origin_x, c.origin_x);
    EXPECT_EQ(view.origin_y, c.origin_y);
    // The middle of the map, in tile units, is drawn at the viewport's centre.
    EXPECT_FLOAT_EQ(screen_x(view, (c.w - 1) / 2.0f), 16 + 462 / 2.0f);
    // Rows count from 0 at their centres, so 9 rows have their middle at 4, which must land at 40
    // + 148.5 = 188.5.
    EXPECT_FLOAT_EQ(screen_y(view, (c.h - 1) / 2.0f), 40 + 297 / 2.0f);
  }
}

}  // namespace
}  // namespace dm::client
