// What the hands hold: the pose chooser, the frames that place a held
// picture, the fishing line, the drawn bow, casting, and the resting weapon
// and off-hand thing on the figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/angles.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/monsters/creature_fixture.hpp"
#include "client/art/pawns/held.hpp"
#include "client/art/pawns/held_poses.hpp"
#include "client/art/pawns/pawn.hpp"
#include "client/art/pawns/work_poses.hpp"
#include "game/content/catalog.hpp"
#include "pawn_fixture.hpp"

namespace dm::client {
namespace {

using base::PI;
using game::EquipPart;
using shapes::Point;
namespace items = game::items;
namespace recipes = game::recipes;

// Figure size for this file. Expected scales below are fractions of it, such as 0.0122 x 48 =
// 0.5856 pixels for each design unit.
constexpr float HELD_SIZE = 48;

// Runs the two steps that lead from a figure to its held pose: the frame first, then the pose
// chooser that takes values from that frame. Anchor, size and clock must be the same in both
// calls, or the hands would be placed for a different body.
HeldPose pose_of(const game::Roamer& r) {
  const FigureFrame f = pawn_frame(r, 100, 100, HELD_SIZE, 0);
  return pawn_held_pose(r, 100, 100, HELD_SIZE, f.c, f.s, f.body);
}

// Looks at the first vertex of each mesh and at no other, which is enough for a mesh of one
// colour. Empty meshes are skipped because they have no first vertex.
bool has_colour(const std::vector<shapes::ShapeMesh>& meshes, const shapes::Colour& c) {
  for (const shapes::ShapeMesh& m : meshes) {
    if (!m.vertices.empty() && testing_creatures::same_rgba(m.vertices[0], c)) return true;
  }
  return false;
}

// The middle of the mesh's bounding box: a disc's centre.
Point centroid(const shapes::ShapeMesh& m) {
  // The limits start inside out so that the first vertex sets all four. A mesh without vertices
  // leaves them untouched, and the result is then 0, 0. Using the box makes the answer independent
  // of how vertices are spread round the rim.
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const shapes::ShapeVertex& v : m.vertices) {
    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
  }
  return {(x0 + x1) / 2, (y0 + y1) / 2};
}

// Compares places and not colours. The meshes must have the same number of vertices in the same
// order, and a tolerance of 0 asks for exact equality.
bool same_positions(const shapes::ShapeMesh& a, const shapes::ShapeMesh& b, float tolerance) {
  if (a.vertices.size() != b.vertices.size()) return false;
  for (std::size_t i = 0; i < a.vertices.size(); ++i) {
    if (std::fabs(a.vertices[i].x - b.vertices[i].x) > tolerance) return false;
    if (std::fabs(a.vertices[i].y - b.vertices[i].y) > tolerance) return false;
  }
  return true;
}

// One row of the pose chooser's table. The weapon goes into the figure's weapon slot and the tool
// into held_tool, so a row can set both and show which one wins.
struct Choice {
  const char* name;
  std::uint8_t fight;
  const game::ItemDef* weapon;
  game::FigureActivity activity;
  game::ActivityDef def;
  std::uint8_t mode;
  const game::ItemDef* tool;
  HeldVariant expected;
};

TEST(PawnHeldPose, EveryActivityFightPoseAndWeaponKindPicksItsVariant) {
  using A = game::FigureActivity;
  using V = HeldVariant;
  // A default-built target stands for an activity whose place is not known. The axe row with this
  // target expects Nothing, although a tool is held.
  const game::ActivityDef none;
  // Fight poses 0 to 2 are settled first, by the kind of weapon, and Wielded takes what is neither
  // bow, wand nor staff, including fists and a tome. With pose 3 the work mode decides: 0 goes by
  // the tool, 1 is hand work, and 2 and 5 show nothing. So the sword row with an axe at an oak is
  // Wielded, not ToolWork.
  const Choice cases[] = {
      {"no activity and no fight", 3, nullptr, A::None, none, 0, nullptr, V::Nothing},
      {"a sword worn but no fight", 3, &items::steel_sword, A::None, none, 0, nullptr, V::Nothing},
      {"a shortbow in a fight", 0, &items::shortbow, A::None, none, 0, nullptr, V::BowDraw},
      {"an arrow on the string", 1, &items::oak_shortbow, A::None, none, 0, nullptr, V::BowDraw},
      {"a wand in a fight", 1, &items::apprentice_wand, A::None, none, 0, nullptr, V::Cast},
      {"a staff in a fight", 0, &items::scholar_staff, A::None, none, 0, nullptr, V::Cast},
      {"a sword in a fight", 0, &items::steel_sword, A::None, none, 0, nullptr, V::Wielded},
      {"a mace in a fight", 2, &items::iron_mace, A::None, none, 0, nullptr, V::Wielded},
      {"a two-handed sword", 0, &items::iron_2h_sword, A::None, none, 0, nullptr, V::Wielded},
      {"a tome in the weapon slot", 0, &items::scholar_tome, A::None, none, 0, nullptr, V::Wielded},
      {"bare fists", 0, nullptr, A::None, none, 0, nullptr, V::Wielded},
      {"a fight over work", 0, &items::steel_sword, A::Node, &game::nodes::oak, 0, &items::bronze_axe, V::Wielded},
      {"an axe at a tree", 3, nullptr, A::Node, &game::nodes::oak, 0, &items::bronze_axe, V::ToolWork},
      {"a rod at a shoal", 3, nullptr, A::Node, &game::nodes::salmon_shoal, 0, &items::fishing_rod, V::ToolWork},
      {"a hammer at the anvil", 3, nullptr, A::Station, &game::stations::anvil, 0, &items::hammer, V::ToolWork},
      {"an axe with no known target", 3, nullptr, A::Node, none, 0, &items::bronze_axe, V::Nothing},
      {"a knife at the bench", 3, nullptr, A::Station, &game::stations::archery_bench, 0, &items::knife,
       V::KnifeWork},
      {"no tool at the furnace", 3, nullptr, A::Station, &game::stations::furnace, 0, nullptr, V::ItemInHands},
      {"a sword as the work tool", 3, nullptr, A::Station, &game::stations::lectern, 0, &items::steel_sword,
       V::ItemInHands},
      {"hand work at the anvil", 3, nullptr, A::Station, &game::stations::anvil, 1, &items::hammer, V::ItemInHands},
      {"hand work at the campfire", 3, nullptr, A::Station, &game::stations::campfire, 1, nullptr, V::Spit},
      {"hand work at the hearth", 3, nullptr, A::Station, &game::stations::hearth, 1, nullptr, V::Spit},
      {"no work pose shown", 3, nullptr, A::Station, &game::stations::anvil, 2, &items::hammer, V::Nothing},
      {"a mode the target decides", 3, nullptr, A::Station, &game::stations::anvil, 5, &items::hammer, V::Nothing},
  };
  for (const Choice& c : cases) {
    SCOPED_TRACE(c.name);
    // A new figure for each row keeps a weapon or tool from an earlier row out of the choice.
    game::Roamer r = testing_pawns::dressed(game::outfits::wine_tunic);
    r.fight_pose = c.fight;
    if (c.weapon != nullptr) testing_pawns::wear(r, EquipPart::Weapon, *c.weapon);
    r.activity = c.activity, r.activity_def = c.def, r.work_mode = c.mode, r.held_tool = c.tool;
    r.target = {1, 0};
    const HeldPose held = pose_of(r);
    EXPECT_EQ(held.variant, c.expected);
  }
}

TEST(PawnHeldPose, FieldsOfTheFightAndWorkVariants) {
  // This figure is kept and changed step by step, so each block depends on what the blocks before
  // it have set.
  game::Roamer r = testing_pawns::dressed(game::outfits::wine_tunic);
  r.fight_pose = 0;
  HeldPose held = pose_of(r);
  // Fists use a larger scale than the sword, 0.0155 x 48 = 0.744 against 0.5856, and a different
  // grip. The null item shows that Wielded is a valid pose with nothing in the hand.
  EXPECT_FLOAT_EQ(held.wielded.frame.scale, 0.0155f * HELD_SIZE);
  EXPECT_EQ(held.wielded.frame.grip, 18);
  EXPECT_EQ(held.wielded.item, nullptr);
  testing_pawns::wear(r, EquipPart::Weapon, items::steel_sword);
  held = pose_of(r);
  EXPECT_FLOAT_EQ(held.wielded.frame.scale, 0.0122f * HELD_SIZE);
  EXPECT_FLOAT_EQ(held.wielded.frame.grip, 9.6f);
  EXPECT_EQ(held.wielded.item, &items::steel_sword);

  // Pose 2 is pose 1 with the ammunition and the three values cleared.
  testing_pawns::wear(r, EquipPart::Weapon, items::shortbow);
  // The figure gets real ammunition and a draw of 0.8 before the check, so the cleared fields must
  // come from pose 2 and not from defaults. The arrow stays nocked all the same.
  r.fight_pose = 2, r.fight_ammo = &items::steel_arrows, r.bow_draw = 0.8f;
  held = pose_of(r);
  EXPECT_EQ(held.bow.draw, 0);
  EXPECT_TRUE(held.bow.nocked);
  EXPECT_EQ(held.bow.ammo, nullptr);
  // Nothing but the pose number changes here, and the stored draw and ammunition come through.
  r.fight_pose = 1;
  held = pose_of(r);
  EXPECT_FLOAT_EQ(held.bow.draw, 0.8f);
  EXPECT_EQ(held.bow.ammo, &items::steel_arrows);
  r.fight_pose = 0;
  EXPECT_FALSE(pose_of(r).bow.nocked);

  // Facing away, the bow and the cast are behind the body.
  r.facing = -PI / 2;
  held = pose_of(r);
  EXPECT_TRUE(held.bow.behind);
  // The general query has to agree with the flag kept in the bow's own fields.
  EXPECT_TRUE(held_behind(held));

  // A second figure is needed because the first still carries a bow and a fight pose, and a fight
  // would win over the work set here.
  game::Roamer w = testing_pawns::dressed(game::outfits::wine_tunic);
  w.activity = game::FigureActivity::Node, w.target = {1, 0};
  w.activity_def = &game::nodes::trout_shoal, w.held_tool = &items::fishing_rod;
  w.work_lean = 0.4f, w.work_rise = 0.7f;
  held = pose_of(w);
  EXPECT_EQ(held.tool.fishing, 1);
  // The pose reuses the work values for the line: lean becomes the sag and rise becomes the pull.
  EXPECT_EQ(held.tool.sag, 0.4f);
  EXPECT_EQ(held.tool.pull, 0.7f);
  EXPECT_EQ(held.tool.item, &items::fishing_rod);
  // A net at a shoal is still tool work but has no line, so fishing depends on more than the
  // target being a shoal.
  w.activity_def = &game::nodes::shrimp_shoal, w.held_tool = &items::fishing_net;
  EXPECT_EQ(pose_of(w).tool.fishing, 0);

  w.activity = game::FigureActivity::Station, w.activity_def = &game::stations::archery_bench;
  w.held_tool = &items::knife, w.recipe = &recipes::cut_shafts_logs;
  held = pose_of(w);
  EXPECT_EQ(held.knife.knife, &items::knife);
  // The knife's product is the recipe's first output and appears without shows_product being set.
  // The same holds for the food on the spit below.
  EXPECT_EQ(held.knife.product, recipes::cut_shafts_logs.action.outputs[0].item);
  EXPECT_FLOAT_EQ(held.knife.frame.scale, 0.012f * HELD_SIZE);

  // The knife is still in held_tool, yet mode 1 at the campfire gives the spit. That mode also
  // stays on for the anvil lines that follow.
  w.activity_def = &game::stations::campfire, w.work_mode = 1, w.recipe = &recipes::cook_trout;
  EXPECT_EQ(pose_of(w).spit.food, recipes::cook_trout.action.outputs[0].item);
  w.activity_def = &game::stations::anvil, w.recipe = &recipes::smith_iron_sword;
  // Unlike the knife and the spit, carried work stays empty until shows_product is set, even
  // though the recipe is already known.
  EXPECT_EQ(pose_of(w).hands.item, nullptr);
  w.shows_product = 1;
  EXPECT_EQ(pose_of(w).hands.item, recipes::smith_iron_sword.action.outputs[0].item);
}

TEST(HeldFrames, TheRestFrameIsTheHeldFrameTurnedAboutTheHand) {
  for (const float theta : {0.0f, 0.4f, -1.2f, PI / 2, 3.0f}) {
    SCOPED_TRACE(theta);
    const RestFrame rest{{40, 30}, std::cos(theta), std::sin(theta), 0.6f, 12};
    HeldFrame held;
    // The axis is the picture's up direction: at angle 0 it is 0, -1, straight up the screen. With
    // grip 12 and scale 0.6, design point 0, 18 then lies 6 units below the hand, at 40, 33.6, and
    // both frames must put it there.
    held.origin = {40, 30}, held.axis = {std::sin(theta), -std::cos(theta)}, held.scale = 0.6f, held.grip = 12;
    // The points lie on the axis and to both sides of it, so a frame that turned or flipped
    // sideways would not match.
    for (const Point p : {Point{0, 0}, Point{-13, -20}, Point{4.8f, 3}, Point{0, 18}}) {
      const Point a = rest_point(rest, p.x, p.y), b = frame_point(held, p.x, p.y);
      EXPECT_NEAR(a.x, b.x, 1e-4f);
      EXPECT_NEAR(a.y, b.y, 1e-4f);
    }
  }
}

TEST(HeldFrames, AnUprightAxeAtRestHangsItsHandleBelowTheHandAndItsHeadAbove) {
  const RestGrip grip{{50, 60}, &items::bronze_axe, 0};
  const RestFrame f = rest_frame_of(grip, HELD_SIZE);
  // The expected handle end below is built on this value: design y 18 less grip 12 leaves 6 units
  // under the hand.
  ASSERT_EQ(f.grip, 12);
  const Point end = rest_point(f, 0, 18);
  EXPECT_NEAR(end.x, 50, 1e-5f);
  EXPECT_NEAR(end.y, 60 + 6 * f.scale, 1e-4f);
  const auto meshes = testing_creatures::record([&] { draw_weapon_at_rest(grip, HELD_SIZE); });
  ASSERT_FALSE(meshes.empty());
  const ColourRamp ramp = std::get<ColourRamp>(item_art_of(items::bronze_axe)->payload);
  // y grows downwards, so the lowest place on the screen is the greatest y. That is why the search
  // starts from a huge negative number and takes the maximum.
  float lowest = -1e9f;
  bool head_seen = false;
  for (const shapes::ShapeMesh& m : meshes) {
    if (m.vertices.empty()) continue;
    // The recording does not name its parts, so they are told apart by colour: this brown for the
    // handle, and slot 1 of the axe's own ramp for the head.
    if (testing_creatures::same_rgba(m.vertices[0], rgb(138, 90, 48))) {
      for (const auto& v : m.vertices) lowest = std::max(lowest, v.y);
    }
    if (testing_creatures::same_rgba(m.vertices[0], ramp[1])) {
      head_seen = true;
      for (const auto& v : m.vertices) EXPECT_LT(v.y, 60);
    }
  }
  // Without this flag the test could pass with no head drawn at all, since the height check runs
  // only on meshes that match.
  EXPECT_TRUE(head_seen);
  // The drawn handle has to stop where rest_point says it does, which ties the picture to the
  // frame's arithmetic.
  EXPECT_NEAR(lowest, end.y, 1e-3f);
}

TEST(HeldFrames, AGripOffsetMovesEveryPictureAlongItsAxisTowardsItsHead) {
  HeldFrame f;
  // No value here is neutral, so a factor that was left out would show. The axis has length 1,
  // since 0.36 + 0.64 = 1.
  f.origin = {120, 90}, f.axis = {0.6f, -0.8f}, f.stretch_u = 0.9f, f.stretch_v = 0.7f, f.mirror = -1;
  f.scale = 0.75f;
  // Moving the grip by 12 units shifts a picture by 12 x 0.75 x 0.9 = 8.1 pixels, which is 4.86
  // right and 6.48 up along the axis. The sideways stretch and the mirror must not enter into it.
  const float along = 12 * f.scale * f.stretch_u;
  for (const game::ItemDef* item :
       {&items::bronze_axe, &items::iron_pickaxe, &items::hammer, &items::fishing_net, &items::fishing_rod,
        &items::knife, &items::steel_sword, &items::iron_mace, &items::oak_shortbow, &items::student_wand,
        &items::scholar_staff}) {
    SCOPED_TRACE(item->key);
    f.grip = 0;
    const auto at_zero = testing_creatures::draw_into_list([&] { draw_held_picture(f, item, 0); });
    f.grip = 12;
    const auto at_twelve = testing_creatures::draw_into_list([&] { draw_held_picture(f, item, 0); });
    ASSERT_FALSE(at_zero.vertices.empty());
    // The loop reads both lists by one index, so their lengths must match before it starts.
    ASSERT_EQ(at_zero.vertices.size(), at_twelve.vertices.size());
    for (std::size_t i = 0; i < at_zero.vertices.size(); ++i) {
      EXPECT_NEAR(at_twelve.vertices[i].x, at_zero.vertices[i].x + along * f.axis.x, 2e-3f);
      EXPECT_NEAR(at_twelve.vertices[i].y, at_zero.vertices[i].y + along * f.axis.y, 2e-3f);
    }
  }
  // The hand, at the origin, then holds design y 12: the handle.
  const Point hand = frame_point(f, 0, 12);
  EXPECT_NEAR(hand.x, f.origin.x, 1e-4f);
  EXPECT_NEAR(hand.y, f.origin.y, 1e-4f);
}

TEST(HeldPictures, AMirroredFrameSwapsTheAxeHeadAndTheBladesLitHalf) {
  HeldFrame f;
  f.origin = {100, 100}, f.scale = 1;
  // Finds the part by its ramp slot and gives the x of its box middle. With no match it gives 0,
  // which fails the two checks after mirroring, where the part must lie right of 100.
  const auto head_x = [&](const game::ItemDef& item, std::size_t slot) {
    const ColourRamp ramp = std::get<ColourRamp>(item_art_of(item)->payload);
    for (const shapes::ShapeMesh& m : testing_creatures::record([&] { draw_held_picture(f, &item, 0); })) {
      if (!m.vertices.empty() && testing_creatures::same_rgba(m.vertices[0], ramp[slot])) return centroid(m).x;
    }
    return 0.0f;
  };
  EXPECT_LT(head_x(items::bronze_axe, 1), 100);
  EXPECT_LT(head_x(items::steel_sword, 2), 100);
  // The lambda holds the frame by reference, so the next calls draw it mirrored about the same
  // origin.
  f.mirror = -1;
  EXPECT_GT(head_x(items::bronze_axe, 1), 100);
  EXPECT_GT(head_x(items::steel_sword, 2), 100);
}

TEST(FishingLine, SagStraightensItAndPullDrawsTheFloatTowardsTheTip) {
  const Point tip{10, 10}, water{90, 70};
  // Sag works opposite to its name: a larger value tightens the line. At 1 / 1.1, about 0.909, it
  // is expected to be straight.
  const auto straight = fishing_line(tip, water, 1 / 1.1f, 0, HELD_SIZE, 0);
  for (const Point& p : straight) {
    // Distance from the line through the tip and the water point.
    const float d = ((water.x - tip.x) * (p.y - tip.y) - (water.y - tip.y) * (p.x - tip.x)) / 100.0f;
    EXPECT_NEAR(d, 0, 1e-3f);
  }
  const auto slack = fishing_line(tip, water, 0.2f, 0, HELD_SIZE, 0);
  // An inner point is compared, because the slack hangs between the ends. It must be more than a
  // pixel lower, as y grows downwards.
  EXPECT_GT(slack[5].y, straight[5].y + 1);
  const auto pulled = fishing_line(tip, water, 1, 1, HELD_SIZE, 0);
  // A full pull brings the float 7 per cent of the way to the tip: from 90, 70 to 84.4, 65.8. The
  // tip end does not move.
  EXPECT_NEAR(pulled.back().x, water.x + 0.07f * (tip.x - water.x), 1e-4f);
  EXPECT_NEAR(pulled.back().y, water.y + 0.07f * (tip.y - water.y), 1e-4f);
  EXPECT_EQ(pulled.front().x, tip.x);
}

// Builds a cast pose with the pointing hand at 130, 110 and the focus at 160, 100. The distances
// checked below are measured from that hand.
HeldPose cast_with(const game::ItemDef* item, float glow) {
  HeldPose held;
  held.variant = HeldVariant::Cast;
  held.cast = {{100, 100}, {130, 110}, {160, 100}, 0, item, glow};
  return held;
}

TEST(CastPose, GlowZeroDrawsNoGlowAndGlowOneACoreInTheGemsLightest) {
  const HandLook bare{rgb(90, 60, 40)};
  const RampPair gems = std::get<RampPair>(item_art_of(items::student_wand)->payload);
  const auto dark =
      testing_creatures::record([&] { draw_held_item(cast_with(&items::student_wand, 0), bare, HELD_SIZE, 0); });
  const auto lit =
      testing_creatures::record([&] { draw_held_item(cast_with(&items::student_wand, 1), bare, HELD_SIZE, 0); });
  // The glow adds two meshes, a halo and then the core. One more mesh is drawn after them, so
  // counted from the end the halo is third and the core second.
  ASSERT_EQ(lit.size(), dark.size() + 2);
  const shapes::Colour halo = gems.second[2];
  EXPECT_TRUE(testing_creatures::same_rgba(lit[lit.size() - 3].vertices[0], {halo.r, halo.g, halo.b, 0.3f}));
  EXPECT_TRUE(testing_creatures::same_rgba(lit[lit.size() - 2].vertices[0], gems.second[3]));
  // The wand's gem is 13 + 15 units from the hand along the pointing line.
  const Point core = centroid(lit[lit.size() - 2]);
  // 28 units at 0.5856 pixels each put the core about 16.4 pixels from the hand.
  EXPECT_NEAR(std::hypot(core.x - 130, core.y - 110), 28 * 0.0122f * HELD_SIZE, 1e-2f);

  // A sword draws no weapon: the arm, its shoulder, the glow at the focus and the hand.
  const auto sword =
      testing_creatures::record([&] { draw_held_item(cast_with(&items::steel_sword, 1), bare, HELD_SIZE, 0); });
  ASSERT_EQ(sword.size(), 5u);
  // With the glow made of two meshes the order is arm, shoulder, halo, core, hand, so index 3 is
  // the core.
  const Point focus = centroid(sword[3]);
  EXPECT_NEAR(focus.x, 160, 1e-2f);
  EXPECT_NEAR(focus.y, 100, 1e-2f);
  // A sword has no gem ramp to take a colour from, and the core is then white.
  EXPECT_TRUE(testing_creatures::same_rgba(sword[3].vertices[0], rgb(255, 255, 255)));
  // The staff's glow is 10 + 21 units out.
  const auto staff =
      testing_creatures::record([&] { draw_held_item(cast_with(&items::scholar_staff, 1), bare, HELD_SIZE, 0); });
  const Point glow = centroid(staff[staff.size() - 2]);
  EXPECT_NEAR(std::hypot(glow.x - 130, glow.y - 110), 31 * 0.0122f * HELD_SIZE, 1e-2f);
}

TEST(BowPose, TheStringBendsPastTwoHundredthsAndABareNockTakesTheBronzeHead) {
  HeldPose held;
  held.variant = HeldVariant::BowDraw;
  held.bow.aim = {1, 0};
  held.bow.shoulder_a = {110, 100}, held.bow.shoulder_b = {90, 100};
  held.bow.bow_hand = {125, 100}, held.bow.string_hand = {112, 100};
  held.bow.bow = &items::shortbow;
  const shapes::Colour string = rgb(239, 230, 207);
  // Sets the draw on the shared pose, records it and counts the vertices of the first mesh in the
  // string's colour, or 0 if there is none. The pose keeps the last draw after the call.
  const auto string_vertices = [&](float draw) {
    held.bow.draw = draw;
    for (const shapes::ShapeMesh& m : testing_creatures::record([&] { draw_held_item(held, {}, HELD_SIZE, 0); })) {
      if (!m.vertices.empty() && testing_creatures::same_rgba(m.vertices[0], string)) return m.vertices.size();
    }
    return std::size_t{0};
  };
  // The limit itself still counts as undrawn: at 0.02 the string is straight, and just above it a
  // bent string needs more vertices.
  EXPECT_LT(string_vertices(0.02f), string_vertices(0.021f));
  const shapes::Colour bronze = rgb(176, 118, 52);
  EXPECT_FALSE(has_colour(testing_creatures::record([&] { draw_held_item(held, {}, HELD_SIZE, 0); }), bronze));
  // No ammunition is set, so the bronze head is the fallback for a nocked arrow of unknown kind.
  // Fight pose 2 gives this state, as it clears the ammunition but leaves the arrow on the string.
  held.bow.nocked = true;
  EXPECT_TRUE(has_colour(testing_creatures::record([&] { draw_held_item(held, {}, HELD_SIZE, 0); }), bronze));
}

TEST(KnifeWork, WithNoProductAShaftLiesFromTheHandTowardsTheAim) {
  HeldPose held;
  held.variant = HeldVariant::KnifeWork;
  held.knife.knife = &items::knife;
  held.knife.frame.hand_b = {80, 90};
  held.knife.frame.aim = {80, 90};  // no direction: the shaft lies along x
  const shapes::Colour wood = rgb(212, 160, 102);
  // Returns the first mesh in the wood colour, or an empty mesh when no shaft was drawn. The last
  // check relies on that empty result.
  const auto shaft = [&] {
    for (const shapes::ShapeMesh& m : testing_creatures::record([&] { draw_held_item(held, {}, HELD_SIZE, 0); })) {
      if (!m.vertices.empty() && testing_creatures::same_rgba(m.vertices[0], wood)) return m;
    }
    return shapes::ShapeMesh{};
  };
  const shapes::ShapeMesh along_x = shaft();
  ASSERT_FALSE(along_x.vertices.empty());
  // Each vertex lies on one of two edges, at y 89.1 or 90.9, so the shaft is 1.8 pixels thick and
  // level.
  for (const auto& v : along_x.vertices) EXPECT_NEAR(std::fabs(v.y - 90), 0.9f, 1e-3f);
  // A product without a picture is the placeholder disc, and no shaft.
  const game::ItemDef unlisted = items::logs;
  held.knife.product = &unlisted;
  EXPECT_TRUE(shaft().vertices.empty());
}

TEST(RestOnTheFigure, SwordAndShieldFacingTheViewerAreDrawnAfterTheHead) {
  game::Roamer bare = testing_pawns::dressed(game::outfits::wine_tunic);
  // Copying the bare figure keeps clothes and facing alike, so the gear is the one difference
  // between the two recordings.
  game::Roamer armed = bare;
  testing_pawns::wear(armed, EquipPart::Weapon, items::steel_sword);
  testing_pawns::wear(armed, EquipPart::Shield, items::steel_kiteshield);
  const auto plain = testing_creatures::record([&] { draw_pawn_figure(bare, 100, 100, HELD_SIZE, 0); });
  const auto gear = testing_creatures::record([&] { draw_pawn_figure(armed, 100, 100, HELD_SIZE, 0); });
  ASSERT_GT(gear.size(), plain.size());
  // Everything up to the head and the clasps is the unarmed figure's.
  for (std::size_t i = 0; i < plain.size(); ++i) ASSERT_TRUE(same_positions(plain[i], gear[i], 0));

  const FigureFrame f = pawn_frame(armed, 100, 100, HELD_SIZE, 0);
  const float u = f.u;
  // The hand is worked out by hand here, apart from the drawing code. The offsets add up to -8.64
  // and 11.52 times the frame's u from the body.
  const Point left_hand{f.body.x - 10.56f * u + 1.92f * u, f.body.y + 1.44f * u + 10.08f * u};
  const auto sword = testing_creatures::record([&] {
    draw_weapon_at_rest({left_hand, &items::steel_sword, -0.38f}, HELD_SIZE);
  });
  OffHand off;
  off.ramp = *worn_ramp_of(items::steel_kiteshield);
  // At size 48 the shield sits 7.44 pixels right of the body point and 8.16 below it.
  off.place = {f.body.x + 0.155f * HELD_SIZE, f.body.y + 0.17f * HELD_SIZE};
  off.tilt = -0.06f;
  const auto shield = testing_creatures::record([&] { draw_off_hand(off, HELD_SIZE); });
  // An exact sum shows that sword and shield are the only additions, and it lets the two loops
  // below index straight past the plain figure.
  ASSERT_EQ(gear.size(), plain.size() + sword.size() + shield.size());
  // With the turn not above 0 the weapon comes first.
  for (std::size_t i = 0; i < sword.size(); ++i) EXPECT_TRUE(same_positions(gear[plain.size() + i], sword[i], 1e-3f));
  for (std::size_t i = 0; i < shield.size(); ++i) {
    EXPECT_TRUE(same_positions(gear[plain.size() + sword.size() + i], shield[i], 1e-3f));
  }

  // Facing right the shield goes behind the body and the sword stays last.
  armed.facing = 0;
  const auto right = testing_creatures::record([&] { draw_pawn_figure(armed, 100, 100, HELD_SIZE, 0); });
  const FigureFrame fr = pawn_frame(armed, 100, 100, HELD_SIZE, 0);
  // The offset is now 6.72 + 1.92 = 8.64, the mirror image of the -8.64 used before. The sword has
  // changed sides, and its tilt has changed sign with it.
  const Point right_hand{fr.body.x + 6.72f * fr.u + 1.92f * fr.u, fr.body.y + 1.44f * fr.u + 10.08f * fr.u};
  const auto hanging = testing_creatures::record([&] {
    draw_weapon_at_rest({right_hand, &items::steel_sword, 0.38f}, HELD_SIZE);
  });
  // The start index below is an unsigned difference, so it would wrap round if the figure had
  // fewer meshes than the sword.
  ASSERT_GT(right.size(), hanging.size());
  for (std::size_t i = 0; i < hanging.size(); ++i) {
    EXPECT_TRUE(same_positions(right[right.size() - hanging.size() + i], hanging[i], 1e-3f));
  }
}

TEST(RestOnTheFigure, OnlyTheSixPictureKindsHangFromTheHandAndAShieldShowsItsBackFromBehind) {
  for (const game::ItemDef* item : {&items::scholar_tome, &items::scholar_hat, &items::logs}) {
    EXPECT_TRUE(testing_creatures::record([&] { draw_weapon_at_rest({{50, 50}, item, 0.3f}, HELD_SIZE); }).empty());
  }
  // A copy again has no picture. The original sword does hang from the hand, so an empty result
  // here comes from the failed lookup.
  const game::ItemDef unlisted = items::steel_sword;
  EXPECT_TRUE(testing_creatures::record([&] { draw_weapon_at_rest({{50, 50}, &unlisted, 0.3f}, HELD_SIZE); }).empty());
  OffHand off;
  off.ramp = *worn_ramp_of(items::iron_kiteshield);
  off.place = {50, 50};
  // The first recording uses the default side, the front, and the same shield is then drawn with
  // the flag turned off.
  const auto face = testing_creatures::record([&] { draw_off_hand(off, HELD_SIZE); });
  off.face = false;
  const auto back = testing_creatures::record([&] { draw_off_hand(off, HELD_SIZE); });
  // The brown has to appear on the back and be absent from the front. Either check alone would
  // also pass if both sides were drawn alike.
  EXPECT_TRUE(has_colour(back, rgb(107, 69, 39)));
  EXPECT_FALSE(has_colour(face, rgb(107, 69, 39)));
}

}  // namespace
}  // namespace dm::client
