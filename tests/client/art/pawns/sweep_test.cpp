// Every dressed outfit and player through the entry in many outfits, gear,
// facings, strides, work poses and fades: deterministic, finite and inside
// the offscreen square; and a wardrobe sheet rendered for a person to see.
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
#include "client/art/pawns/persons.hpp"
#include "client/art/pawns/work_poses.hpp"
#include "game/content/registry.hpp"
#include "game/content/tables.hpp"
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

// The outfit is null for the two players, so it must be checked before its key is read.
struct Person {
  game::PersonKind kind;
  const game::OutfitDef* outfit;
};

// The order matters to the wardrobe sheet: own player at 0, other player at 1, dressed outfits
// from 2 on.
std::vector<Person> people() {
  std::vector<Person> out{{game::PersonKind::OwnPlayer, nullptr}, {game::PersonKind::OtherPlayer, nullptr}};
  for (const game::OutfitDef* def : game::outfit_defs()) {
    // Outfits with a special figure have drawers of their own and would not test the pawn.
    if (!special_figure_of(*def)) out.push_back({game::PersonKind::Dressed, def});
  }
  return out;
}

using WornSet = std::vector<std::pair<EquipPart, const game::ItemDef*>>;

// The first set is bare, and the sheet relies on that by starting at index 1. The last set has a
// two-handed sword and so leaves the shield slot empty.
std::vector<WornSet> worn_sets() {
  return {
      {},
      {{EquipPart::Head, &items::scholar_hat},
       {EquipPart::Body, &items::scholar_robe},
       {EquipPart::Legs, &items::scholar_skirt},
       {EquipPart::Hands, &items::scholar_gloves},
       {EquipPart::Feet, &items::scholar_shoes},
       {EquipPart::Weapon, &items::scholar_staff},
       {EquipPart::Shield, &items::scholar_tome}},
      {{EquipPart::Head, &items::steel_full_helm},
       {EquipPart::Body, &items::steel_platebody},
       {EquipPart::Legs, &items::steel_platelegs},
       {EquipPart::Hands, &items::steel_gauntlets},
       {EquipPart::Feet, &items::steel_boots},
       {EquipPart::Weapon, &items::steel_sword},
       {EquipPart::Shield, &items::steel_kiteshield}},
      {{EquipPart::Head, &items::studded_cowl},
       {EquipPart::Body, &items::studded_body},
       {EquipPart::Legs, &items::studded_chaps},
       {EquipPart::Hands, &items::studded_vambraces},
       {EquipPart::Feet, &items::studded_boots},
       {EquipPart::Weapon, &items::iron_2h_sword}},
  };
}

// A person at work in each of the poses the tables give.
struct SweepWork {
  // The pose expected from the fields below; the sweep compares it with what figure_work_pose
  // finds.
  WorkPose pose;
  game::FigureActivity activity;
  game::ActivityDef def;
  std::uint8_t mode;
  const game::ItemDef* tool;
};

// Modes 0 and 1 are paired with a tool and a target so that each row leads to the pose it names.
// The first eight rows are fixed; a ninth is added only when the registry holds a fitting tool.
std::vector<SweepWork> works() {
  using A = game::FigureActivity;
  std::vector<SweepWork> out{
      {WorkPose::AxeChop, A::Node, &game::nodes::oak, 0, &items::bronze_axe},
      {WorkPose::PickaxeSwing, A::Node, &game::nodes::tin_rock, 0, &items::iron_pickaxe},
      {WorkPose::HammerStrike, A::Station, &game::stations::anvil, 0, &items::hammer},
      {WorkPose::NetCast, A::Node, &game::nodes::shrimp_shoal, 0, &items::fishing_net},
      {WorkPose::Rod, A::Node, &game::nodes::salmon_shoal, 0, &items::fishing_rod},
      {WorkPose::HandWork, A::Station, &game::stations::lectern, 1, nullptr},
      {WorkPose::CrouchedHandWork, A::Station, &game::stations::hearth, 1, nullptr},
      {WorkPose::BenchWork, A::Station, &game::stations::archery_bench, 0, nullptr},
  };
  // The roasting pose has a tool of its own only if some item's picture is one.
  for (const game::ItemDef* item : game::item_registry().defs) {
    // The registry may hold null entries, and an item may have no art, so both pointers are
    // checked before use.
    const ItemArt* art = item != nullptr ? item_art_of(*item) : nullptr;
    // The tag comes before the sub kind because a sub kind number has a meaning only within its
    // tag. One match is enough.
    if (art != nullptr && art->tag == ItemArtTag::Tool && art->sub_kind == 5) {
      out.push_back({WorkPose::Roasting, A::Station, &game::stations::campfire, 0, item});
      break;
    }
  }
  return out;
}

struct Fade {
  std::uint32_t fading;
  float alpha, tip;
};
// Covers not fading, gone, half faded and solid, each fading case both upright and toppled. Only
// fading cases with alpha above 0 that are not both solid and upright go through the texture.
constexpr Fade FADES[] = {{0, 1, 0}, {1, 0, 0}, {1, 0.5f, 0}, {1, 1, 0}, {1, 0, 1}, {1, 0.5f, 1}, {1, 1, 1}};
// Rest and mid-stride for each of the two legs, as the phase runs over two steps.
constexpr float PHASES[] = {0, 0.5f, 1, 1.5f};

game::Roamer build(const Person& p, const WornSet& set, bool cape, float facing) {
  game::Roamer r;
  r.kind = p.kind;
  r.outfit = p.outfit;
  // One name for all gives one breathing phase, so figures differ only in what the sweep varies.
  r.name = "Wren";
  r.facing = facing;
  r.cape = cape;
  for (const auto& [part, item] : set) testing_pawns::wear(r, part, *item);
  return r;
}

TEST(PawnSweep, EveryPersonOutfitFacingStridePoseAndFadeDrawsTheSameFiniteShapesTwice) {
  const float x = 300, y = 260, size = 48;
  const std::vector<SweepWork> work = works();
  // The case number drives the other choices by remainder, so the sweep needs no random numbers
  // and a failing case can be built again.
  std::size_t n = 0;
  for (const Person& p : people()) {
    for (const WornSet& set : worn_sets()) {
      for (const bool cape : {false, true}) {
        for (int k = 0; k < 8; ++k) {
          game::Roamer r = build(p, set, cape, static_cast<float>(k) * PI / 4);
          // Vary the rest by the case number so every stride, pose and fade meets many outfits.
          ++n;
          // Case 6, for example, walks with PHASES[2] = 1 and also works, since it divides by both
          // 3 and 2.
          if (n % 3 == 0) {
            r.walking = 1;
            r.walk_phase = PHASES[n % 4];
          }
          if (n % 2 == 0) {
            const SweepWork& w = work[n % work.size()];
            r.activity = w.activity, r.activity_def = w.def, r.work_mode = w.mode, r.held_tool = w.tool;
            r.work_lean = 0.3f, r.work_rise = 0.6f;
            // Makes sure the person really takes the intended pose; otherwise the drawing checks
            // would pass on the wrong figure.
            ASSERT_EQ(figure_work_pose(r), w.pose);
          }
          // There are seven fades and eight facings, so a facing meets the next fade in each
          // following round of eight.
          const Fade& fade = FADES[n % std::size(FADES)];
          r.fading = fade.fading, r.alpha = fade.alpha, r.tip = fade.tip;
          SCOPED_TRACE(fmt::format("case {} outfit {} facing {}", n, p.outfit ? p.outfit->key : "player", k));
          const auto once = testing_creatures::draw_into_list([&] { draw_pawn(r, x, y, size, 1.7f); });
          // The same person and time again: a difference would mean that drawing depends on
          // something left over from the first call.
          const auto twice = testing_creatures::draw_into_list([&] { draw_pawn(r, x, y, size, 1.7f); });
          EXPECT_TRUE(testing_creatures::same_vertices(once.vertices, twice.vertices));
          EXPECT_EQ(once.indices, twice.indices);
          EXPECT_TRUE(testing_creatures::all_finite(once.vertices));
          // The one case where nothing may be drawn; for all others an empty list is an error.
          const bool gone = fade.fading == 1 && fade.alpha <= 0;
          EXPECT_EQ(once.vertices.empty(), gone);
          // The figure drawn (into the screen or the texture) stays inside the square.
          const std::size_t figure_vertices = once.vertices.size() - (fade.fading == 1 && !gone &&
                                                                              !(fade.alpha >= 1 && fade.tip == 0)
                                                                          ? 4
                                                                          : 0);
          for (std::size_t i = 0; i < figure_vertices; ++i) {
            const shapes::ShapeVertex& v = once.vertices[i];
            // The square has side 3.2 × size and its centre 0.3 × size below y, hence 0.3 - 1.6 =
            // -1.3 above and 0.3 + 1.6 = 1.9 below. Here x must lie in 223.2 to 376.8 and y in
            // 197.6 to 351.2, or the texture would cut the figure off.
            EXPECT_LE(std::fabs(v.x - x), 1.6f * size);
            EXPECT_GE(v.y, y - 1.3f * size);
            EXPECT_LE(v.y, y + 1.9f * size);
          }
        }
      }
    }
  }
}

// Rows: every dressed outfit and the two players facing the viewer; each
// worn set at eight facings, the first two with the cape; then work poses,
// strides and a fading and a toppled figure.
TEST(PawnSweep, AWardrobeSheetRendersThroughTheRealRenderer) {
  constexpr std::uint32_t W = 800, H = 520;
  // Sixteen columns of 50 fill the width of 800 exactly, which is why rows wrap at 16.
  const float size = 40, step = 50;
  auto frame = testing_art::render_sheet(W, H, testing_art::SHEET_GRASS, [&] {
    const std::vector<Person> all = people();
    for (std::size_t i = 0; i < all.size(); ++i) {
      game::Roamer r = build(all[i], {}, 0, PI / 2);
      // An empty name breathes with phase 0, so at time 0 the body sits at its plain rest height,
      // which the pixel check at the end relies on.
      r.name = {};
      draw_pawn(r, 25 + step * static_cast<float>(i % 16), 50 + 80.0f * static_cast<float>(i / 16), size, 0);
    }
    const std::vector<WornSet> sets = worn_sets();
    for (std::size_t s = 1; s < sets.size(); ++s) {
      for (int k = 0; k < 8; ++k) {
        // Skips the two players and gives each set a different dressed person.
        const Person who = all[2 + s];
        const game::Roamer r = build(who, sets[s], s < 3 ? 1 : 0, static_cast<float>(k) * PI / 4);
        const float row = static_cast<float>(s - 1) / 2;
        // Sets 1 and 2 share a row, in columns 0 to 7 and 8 to 15, and set 3 starts the next. The
        // row above comes out as 0, 0.5 and 1, so it needs the floor when it is used.
        const float col = static_cast<float>(k + 8 * ((s - 1) % 2));
        draw_pawn(r, 25 + step * col, 210 + 80.0f * std::floor(row), size, 0.3f);
      }
    }
    const std::vector<SweepWork> work = works();
    for (std::size_t i = 0; i < work.size(); ++i) {
      // Workers face right and left in turn, 0.3 radians towards the viewer.
      game::Roamer r = build(all[4 + i], {}, 0, i % 2 == 0 ? 0.3f : PI - 0.3f);
      r.activity = work[i].activity, r.activity_def = work[i].def, r.work_mode = work[i].mode;
      r.held_tool = work[i].tool, r.work_lean = 0.8f, r.work_rise = 0.5f;
      // Up to nine poses fit before the strides: the ninth stands at x = 425, and the strides
      // begin at 475.
      draw_pawn(r, 25 + step * static_cast<float>(i), 370, size, 0);
    }
    for (int i = 0; i < 4; ++i) {
      game::Roamer r = build(all[1], sets[2], 0, 0);
      r.walking = 1;
      r.walk_phase = 0.25f * static_cast<float>(i);
      draw_pawn(r, 475 + step * static_cast<float>(i), 370, size, 0);
    }
    game::Roamer fading = build(all[0], sets[1], 1, PI / 2);
    fading.fading = 1, fading.alpha = 0.5f;
    draw_pawn(fading, 25, 460, size, 0);
    // The same person is used again, now opaque but toppled; facing right makes it fall to the
    // left.
    fading.alpha = 1, fading.tip = 1, fading.facing = 0;
    draw_pawn(fading, 100, 460, size, 0);
  });
  // Stops here when no frame came back, since the next line dereferences it.
  ASSERT_TRUE(frame);
  gpu::CapturedFrame& captured = *frame;
  const auto pixel = [&](std::uint32_t px, std::uint32_t py) { return testing_art::rgb_at(captured, px, py); };
  // The own player's coat, left of its middle between the shoulders and the belt.
  const float u = size / 48;
  // At size 40 a unit is 0.833, so the sample is x = 21 and y = 50 after cutting. y starts from
  // the rest anchor, 4.8 units up, and goes 5 units down the coat.
  EXPECT_EQ(pixel(static_cast<std::uint32_t>(25 - 4 * u), static_cast<std::uint32_t>(50 - 4.8f * u + 5 * u)),
            (std::array<std::uint8_t, 3>{61, 121, 217}));
  gpu::testing::save_if_asked(captured, "wardrobe.png");
}

}  // namespace
}  // namespace dm::client
