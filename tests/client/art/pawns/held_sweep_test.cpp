// Every held item of the content in every pose, facing, draw, reach, glow,
// swing and mirror: the same finite shapes twice, inside the figure's
// square, and nothing drawn only where a picture has no held form; and a
// sheet of held poses rendered for a person to see.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/angles.hpp"
#include "client/art/art_pictures.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/monsters/creature_fixture.hpp"
#include "client/art/pawns/held.hpp"
#include "client/art/pawns/persons.hpp"
#include "game/content/catalog.hpp"
#include "game/content/registry.hpp"
#include "gpu/png.hpp"
#include "pawn_fixture.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"
#include "shapes/textures.hpp"

namespace dm::client {
namespace {

using base::PI;
using game::EquipPart;
namespace items = game::items;
namespace recipes = game::recipes;

// Anchor and size given to draw_pawn in both sweeps. With the default reach the sideways bound of
// 1.6 sizes is x 223.2 to 376.8, and the vertical one runs from y 197.6 down to y 351.2, since y
// grows downwards.
constexpr float X = 300, Y = 260, SIZE = 48;
// Both ends and the middle of the range that the pose values are swept over.
constexpr float LEVELS[] = {0, 0.5f, 1};

// Gathers the registered items that have a picture. The registry list may hold null entries, so
// the null test must come before the art lookup. Callers rely on this filter when they dereference
// item_art_of without a check of their own.
std::vector<const game::ItemDef*> pictured_items() {
  std::vector<const game::ItemDef*> out;
  for (const game::ItemDef* item : game::item_registry().defs) {
    if (item != nullptr && item_art_of(*item) != nullptr) out.push_back(item);
  }
  return out;
}

// The only pictures without a held form: a Tool of sub-kind 5 and the
// kinds outside the held table.
bool held_form(const ItemArt& art) {
  // This is the expectation that the mirror test holds both the wielded and the resting drawing
  // to. A new tag falls into the default, so that test will demand that it draws nothing until the
  // tag is listed here.
  switch (art.tag) {
    case ItemArtTag::Tool: return art.sub_kind != 5;
    case ItemArtTag::Knife:
    case ItemArtTag::Shortbow:
    case ItemArtTag::Wand:
    case ItemArtTag::Staff:
    case ItemArtTag::MeleeWeapon: return true;
    default: return false;
  }
}

// `reach` is how far above the anchor, in sizes, the figure may reach.
void expect_steady_and_inside(const game::Roamer& r, float reach = 1.3f) {
  // The two draws get identical input, including the clock of 1.7, so a difference between them
  // means that drawing depends on something left over from an earlier call.
  const auto once = testing_creatures::draw_into_list([&] { draw_pawn(r, X, Y, SIZE, 1.7f); });
  const auto twice = testing_creatures::draw_into_list([&] { draw_pawn(r, X, Y, SIZE, 1.7f); });
  // An empty list would pass the loop below without checking anything. The assertion returns from
  // this helper alone, so the calling sweep goes on to its next combination.
  ASSERT_FALSE(once.vertices.empty());
  EXPECT_TRUE(testing_creatures::same_vertices(once.vertices, twice.vertices));
  EXPECT_EQ(once.indices, twice.indices);
  EXPECT_TRUE(testing_creatures::all_finite(once.vertices));
  for (const shapes::ShapeVertex& v : once.vertices) {
    EXPECT_LE(std::fabs(v.x - X), 1.6f * SIZE);
    EXPECT_GE(v.y, Y - reach * SIZE);
    EXPECT_LE(v.y, Y + 1.9f * SIZE);
  }
}

// Items that cannot be worn have a null equip, which must be tested before the part is read.
bool worn_in(const game::ItemDef& item, EquipPart part) { return item.equip != nullptr && item.equip->part == part; }

TEST(HeldSweep, EveryWeaponShieldAndTomeInEveryFightPoseFacingAndLevel) {
  for (const game::ItemDef* item : pictured_items()) {
    const bool weapon = worn_in(*item, EquipPart::Weapon), shield = worn_in(*item, EquipPart::Shield);
    if (!weapon && !shield) continue;
    // Values 0 to 2 are fight poses and the constant means no fight, where the same gear is drawn
    // at rest. The explicit types give the braced list a single element type, which the range loop
    // needs.
    for (const std::uint8_t fight : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}, game::FIGHT_POSE_NONE}) {
      for (int k = 0; k < 8; ++k) {
        for (const float level : LEVELS) {
          SCOPED_TRACE(fmt::format("{} fight {} facing {} level {}", item->key, fight, k, level));
          // The figure is built afresh for each combination, so no pose value leaks into the next.
          // Facings are an eighth of a turn apart: k 2 gives PI / 2, towards the viewer, and k 6
          // points away.
          game::Roamer r = testing_pawns::dressed(game::outfits::wine_tunic, static_cast<float>(k) * PI / 4);
          r.name = "Wren";
          r.fight_pose = fight;
          r.fight_ammo = &items::iron_arrows;
          // The five values move together, so mixed settings such as a full draw with no glow are
          // not part of this sweep. Each item gets 4 x 8 x 3 = 96 checked figures.
          r.bow_draw = r.cast_reach = r.cast_glow = r.swing = r.lunge = level;
          // The swept item takes its own slot while a fixed partner fills the other, so both hands
          // are occupied in each drawing.
          if (weapon) {
            testing_pawns::wear(r, EquipPart::Weapon, *item);
            testing_pawns::wear(r, EquipPart::Shield, items::student_tome);
          } else {
            testing_pawns::wear(r, EquipPart::Weapon, items::iron_sword);
            testing_pawns::wear(r, EquipPart::Shield, *item);
          }
          expect_steady_and_inside(r);
        }
      }
    }
  }
}

// One work situation to put on a figure. A null tool means nothing is held, and a null recipe
// means there is no product to show. The sheet test further down uses the same rows.
struct Work {
  game::FigureActivity activity;
  game::ActivityDef def;
  std::uint8_t mode;
  const game::ItemDef* tool;
  const game::RecipeDef* recipe;
};

TEST(HeldSweep, EveryToolKnifeSpitAndProductAtWorkInEveryFacingAndStroke) {
  using A = game::FigureActivity;
  // Rows that the tool loop below cannot produce, because they need a knife, a recipe or work done
  // without a tool. The knife and the hearth also appear without a recipe, to cover drawing with
  // no product known.
  std::vector<Work> work{
      {A::Station, &game::stations::archery_bench, 0, &items::knife, &recipes::cut_shafts_oak},
      {A::Station, &game::stations::archery_bench, 0, &items::knife, &recipes::carve_student_wand},
      {A::Station, &game::stations::archery_bench, 0, &items::knife, nullptr},
      {A::Station, &game::stations::campfire, 1, nullptr, &recipes::cook_salmon},
      {A::Station, &game::stations::hearth, 1, nullptr, nullptr},
      {A::Station, &game::stations::anvil, 1, nullptr, &recipes::smith_steel_2h_sword},
      {A::Station, &game::stations::lectern, 0, nullptr, &recipes::bind_scholar_tome},
  };
  // Each tool picture meets each of these targets, even pairs that make no sense in play such as
  // an axe at a shoal, so a tool adds six rows.
  const game::ActivityDef targets[] = {&game::nodes::oak, &game::nodes::larch, &game::nodes::iron_rock,
                                       &game::nodes::shrimp_shoal, &game::nodes::salmon_shoal,
                                       &game::stations::anvil};
  for (const game::ItemDef* item : pictured_items()) {
    if (item_art_of(*item)->tag != ItemArtTag::Tool) continue;
    for (const game::ActivityDef& def : targets) {
      // The activity has to agree with the kind of pointer that the target holds: the anvil
      // becomes Station and the other five become Node.
      const A activity = std::holds_alternative<const game::StationDef*>(def) ? A::Station : A::Node;
      work.push_back({activity, def, 0, item, nullptr});
    }
  }
  std::size_t n = 0;
  for (const Work& w : work) {
    for (int k = 0; k < 8; ++k) {
      for (const float level : LEVELS) {
        // The number counts drawings, not rows, and each row makes 8 x 3 = 24 of them. A failure
        // at work 50 is therefore row 2, counted from 0, at facing 0 and level 1.
        SCOPED_TRACE(fmt::format("work {} {} facing {} level {}", n++, w.tool ? w.tool->key : "-", k, level));
        game::Roamer r = testing_pawns::dressed(game::outfits::forge_apron, static_cast<float>(k) * PI / 4);
        r.activity = w.activity, r.activity_def = w.def, r.work_mode = w.mode, r.held_tool = w.tool;
        r.recipe = w.recipe, r.shows_product = 1;
        // Lean and rise run against each other: level 0 gives lean 0 with rise 1, and level 0.5
        // gives 0.5 for both.
        r.work_lean = level, r.work_rise = 1 - level;
        r.x = 10, r.y = 10;
        // The target lies one unit away at an angle of k radians, while the facing is k eighths of
        // a turn. At k 3 that is about 172 degrees against 135, so the work is also drawn with the
        // target off the line of the facing.
        r.target = {10 + std::cos(static_cast<float>(k)), 10 + std::sin(static_cast<float>(k))};
        // Seen from behind, an arm raised through the facing is foreshortened
        // by up to the square root of two, so the rod, the net and the spit
        // reach up to 1.95 sizes above the anchor: above the fading square.
        expect_steady_and_inside(r, 1.95f);
      }
    }
  }
}

TEST(HeldSweep, MirroredFramesDrawEveryPictureTheSameTwiceAndOnlyTheNamedCasesDrawNothing) {
  const HandLook look{rgb(120, 80, 60), 1, {rgb(40, 30, 20), rgb(90, 70, 50), rgb(140, 110, 80), rgb(200, 170, 130)}};
  for (const game::ItemDef* item : pictured_items()) {
    const ItemArt& art = *item_art_of(*item);
    for (const float mirror : {1.0f, -1.0f}) {
      for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(fmt::format("{} mirror {} facing {}", item->key, mirror, k));
        const float c = std::cos(static_cast<float>(k) * PI / 4), s = std::sin(static_cast<float>(k) * PI / 4);
        HeldPose held;
        held.variant = HeldVariant::Wielded;
        // arm_frame fills the whole frame, so the mirror, scale and grip must be set after it or
        // they would be overwritten. The scale comes to 0.0122 x 48 = 0.5856 pixels for each
        // design unit.
        held.wielded.frame = arm_frame(1.2f, c, s, {X, Y - 0.05f * SIZE}, SIZE, 20);
        held.wielded.frame.mirror = mirror;
        held.wielded.frame.scale = 0.0122f * SIZE;
        held.wielded.frame.grip = 12;
        held.wielded.item = item;
        const auto once = testing_creatures::draw_into_list([&] { draw_held_item(held, look, SIZE, 0); });
        const auto twice = testing_creatures::draw_into_list([&] { draw_held_item(held, look, SIZE, 0); });
        EXPECT_TRUE(testing_creatures::same_vertices(once.vertices, twice.vertices));
        EXPECT_TRUE(testing_creatures::all_finite(once.vertices));
        // The item is cleared after both recordings, giving a baseline with the same frame and
        // look but nothing held. A picture without a held form must match that baseline vertex for
        // vertex.
        held.wielded.item = nullptr;
        const auto empty_handed = testing_creatures::draw_into_list([&] { draw_held_item(held, look, SIZE, 0); });
        EXPECT_EQ(testing_creatures::same_vertices(once.vertices, empty_handed.vertices), !held_form(art));
        const auto resting = testing_creatures::draw_into_list([&] {
          // The resting drawing takes no facing, so it changes with the item and the sign of the
          // tilt alone. It has no hand to compare against, which is why emptiness is the test
          // here.
          draw_weapon_at_rest({{X, Y}, item, 0.4f * mirror}, SIZE);
        });
        EXPECT_EQ(resting.vertices.empty(), !held_form(art));
        EXPECT_TRUE(testing_creatures::all_finite(resting.vertices));
      }
    }
  }
}

// Rows: each fight weapon at four facings with its pose at full stretch;
// the tools at work; the knife, spit and carried product; weapons at rest
// with shields and tomes, front and back.
TEST(HeldSweep, ASheetOfHeldPosesRendersThroughTheRealRenderer) {
  constexpr std::uint32_t W = 800, H = 520;
  const float size = 40, step = 50;
  auto frame = testing_art::render_sheet(W, H, testing_art::SHEET_GRASS, [&] {
    const game::ItemDef* fighters[] = {&items::oak_shortbow, &items::student_wand, &items::scholar_staff,
                                       &items::steel_sword, nullptr, &items::iron_mace, &items::iron_2h_sword,
                                       &items::bronze_dagger};
    for (std::size_t i = 0; i < std::size(fighters); ++i) {
      for (int k = 0; k < 4; ++k) {
        game::Roamer r = testing_pawns::dressed(game::outfits::navy_beard, static_cast<float>(k) * PI / 2);
        if (fighters[i] != nullptr) testing_pawns::wear(r, EquipPart::Weapon, *fighters[i]);
        r.fight_pose = 1, r.fight_ammo = &items::steel_arrows;
        r.bow_draw = 0.8f, r.cast_reach = 0.7f, r.cast_glow = 1, r.swing = 0.3f;
        // Four weapons share a row, with four facings each. The iron mace, i 5, at k 2 lands in
        // column 6 of row 1, so at x 325 and y 150.
        const float col = static_cast<float>(k + 4 * (i % 4)), row = static_cast<float>(i / 4);
        draw_pawn(r, 25 + step * col, 60 + 90 * row, size, 0);
      }
    }
    const std::pair<const game::ItemDef*, game::ActivityDef> tools[] = {
        {&items::steel_axe, &game::nodes::oak},       {&items::iron_pickaxe, &game::nodes::iron_rock},
        {&items::hammer, &game::stations::anvil},     {&items::fishing_net, &game::nodes::shrimp_shoal},
        {&items::fishing_rod, &game::nodes::trout_shoal}};
    for (std::size_t i = 0; i < std::size(tools); ++i) {
      for (int k = 0; k < 2; ++k) {
        // The facing and the sign of the target's x change together, so the figure is turned
        // towards its work on either side.
        game::Roamer r = testing_pawns::dressed(game::outfits::miner_smock, k == 0 ? 0.2f : PI - 0.2f);
        r.activity = std::holds_alternative<const game::StationDef*>(tools[i].second) ? game::FigureActivity::Station
                                                                                       : game::FigureActivity::Node;
        r.activity_def = tools[i].second, r.held_tool = tools[i].first, r.work_lean = 0.8f, r.work_rise = 0.3f;
        r.target = {k == 0 ? 1.0f : -1.0f, 0};
        // Five tools in two facings fill x 25 to 475. The hand work starts at 575 in the same row,
        // which leaves one column empty.
        draw_pawn(r, 25 + step * static_cast<float>(2 * i + k), 260, size, 0.4f);
      }
    }
    const Work hands[] = {
        {game::FigureActivity::Station, &game::stations::archery_bench, 0, &items::knife, &recipes::cut_shafts_oak},
        {game::FigureActivity::Station, &game::stations::archery_bench, 0, &items::knife, &recipes::carve_student_wand},
        {game::FigureActivity::Station, &game::stations::campfire, 1, nullptr, &recipes::cook_salmon},
        {game::FigureActivity::Station, &game::stations::anvil, 1, nullptr, &recipes::smith_steel_sword},
    };
    for (std::size_t i = 0; i < std::size(hands); ++i) {
      game::Roamer r = testing_pawns::dressed(game::outfits::leaf_apron, 0.4f);
      r.activity = hands[i].activity, r.activity_def = hands[i].def, r.work_mode = hands[i].mode;
      r.held_tool = hands[i].tool, r.recipe = hands[i].recipe, r.shows_product = 1, r.work_lean = 0.6f;
      draw_pawn(r, 575 + step * static_cast<float>(i % 4), 260, size, 0);
    }
    const std::pair<const game::ItemDef*, const game::ItemDef*> resting[] = {
        {&items::steel_sword, &items::steel_kiteshield}, {&items::oak_shortbow, nullptr},
        {&items::scholar_staff, &items::scholar_tome},   {&items::iron_axe, &items::bronze_kiteshield},
        {&items::iron_2h_sword, nullptr},                {&items::student_wand, &items::apprentice_tome},
        {&items::fishing_rod, nullptr},                  {&items::knife, &items::iron_kiteshield}};
    for (std::size_t i = 0; i < std::size(resting); ++i) {
      for (int k = 0; k < 2; ++k) {
        game::Roamer r = testing_pawns::dressed(game::outfits::white_beard, k == 0 ? PI / 2 : -PI / 2);
        testing_pawns::wear(r, EquipPart::Weapon, *resting[i].first);
        if (resting[i].second != nullptr) testing_pawns::wear(r, EquipPart::Shield, *resting[i].second);
        // k moves the figure one column right and one row down, so front and back views are
        // staggered. The iron axe, i 3, is at 325, 380 from the front and at 375, 460 from behind.
        draw_pawn(r, 25 + step * static_cast<float>(2 * i + k), 380 + 80 * static_cast<float>(k), size, 0);
      }
    }
  });
  ASSERT_TRUE(frame);
  gpu::CapturedFrame& captured = *frame;
  // The grass between the rows stays grass.
  const std::size_t at = (std::size_t{320} * captured.width + 790) * 4;
  // The sampled pixel is x 790, y 320. The nearest figures above and below it stand at x 725, and
  // the sideways bound of 1.6 sizes ends at 725 + 64 = 789, so the pixel is just clear of them.
  const auto grass = shapes::to_rgba8({0.47f, 0.56f, 0.33f, 1});
  EXPECT_EQ((std::array{captured.pixels[at], captured.pixels[at + 1], captured.pixels[at + 2]}),
            (std::array{grass[0], grass[1], grass[2]}));
  gpu::testing::save_if_asked(captured, "held.png");
}

}  // namespace
}  // namespace dm::client
