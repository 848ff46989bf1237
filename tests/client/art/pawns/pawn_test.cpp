// The pawn: its look, views, motion, work poses and worn pieces.
#include <gtest/gtest.h>

#include <cmath>

#include "base/angles.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/monsters/creature_fixture.hpp"
#include "client/art/pawns/cape/cape.hpp"
#include "client/art/pawns/pawn.hpp"
#include "client/art/pawns/work_poses.hpp"
#include "pawn_fixture.hpp"

namespace dm::client {
namespace {

using base::PI;
using testing_creatures::record;
using testing_pawns::dressed;
using testing_pawns::wear;

// Compares the colours as bytes, so float channels that differ by less than a byte step can still
// count as equal.
bool same_colour(const shapes::Colour& a, const shapes::Colour& b) { return shapes::to_rgba8(a) == shapes::to_rgba8(b); }

// How many recorded meshes start in the colour.
std::size_t meshes_in(const std::vector<shapes::ShapeMesh>& meshes, const shapes::Colour& c) {
  std::size_t n = 0;
  // The bool adds 0 or 1. The emptiness check must come first because vertices[0] is read next,
  // and only that vertex decides, so a mesh that blends into a second colour counts under its
  // first one.
  for (const shapes::ShapeMesh& m : meshes) n += !m.vertices.empty() && testing_creatures::same_rgba(m.vertices[0], c);
  return n;
}

// Where the first mesh of the colour sits in the recording, or npos.
std::size_t first_in(const std::vector<shapes::ShapeMesh>& meshes, const shapes::Colour& c) {
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    if (!meshes[i].vertices.empty() && testing_creatures::same_rgba(meshes[i].vertices[0], c)) return i;
  }
  // npos is the largest size_t: a missing colour on the left of EXPECT_LT fails the order check,
  // and meshes.at() throws on it.
  return std::string::npos;
}

// Looks come from the person's kind first; the outfit row matters for the dressed kind only. The
// checks go from a player to a listed outfit to an outfit that has no row.
TEST(PawnLook, KindsAndOutfitRowsPickTheColours) {
  const PawnLook own = pawn_look_of(game::PersonKind::OwnPlayer, nullptr);
  EXPECT_TRUE(same_colour(own.coat, rgb(61, 121, 217)));
  // The shade is the coat at three quarters with full alpha, so green is 121 × 0.75 = 90.75 of
  // 255. Writing it as floats sends both sides through the same byte conversion.
  EXPECT_TRUE(same_colour(own.shade, {61 * 0.75f / 255, 121 * 0.75f / 255, 217 * 0.75f / 255, 1}));
  const PawnLook smock = pawn_look_of(game::PersonKind::Dressed, &game::outfits::miner_smock);
  EXPECT_FALSE(smock.beard);
  // The apron is optional, and the next check dereferences it, so the test has to stop here when
  // it is absent.
  ASSERT_TRUE(smock.apron);
  EXPECT_TRUE(same_colour(*smock.apron, rgb(78, 59, 42)));
  // An outfit without a row looks like another player with the gold trim.
  const PawnLook other = pawn_look_of(game::PersonKind::OtherPlayer, nullptr);
  const PawnLook unlisted = pawn_look_of(game::PersonKind::Dressed, &game::outfits::gardien);
  EXPECT_TRUE(same_colour(unlisted.coat, other.coat));
  EXPECT_TRUE(same_colour(unlisted.hair, other.hair));
  EXPECT_TRUE(same_colour(unlisted.trim, rgb(246, 214, 107)));
  EXPECT_FALSE(same_colour(other.trim, unlisted.trim));
  // Both figures carry the same outfit pointer and facing and differ only in kind. The trims of
  // the two looks differ, yet the drawn vertices must be equal in this pose.
  game::Roamer player = dressed(game::outfits::gardien);
  player.kind = game::PersonKind::OtherPlayer;
  EXPECT_TRUE(testing_creatures::same_vertices(
      testing_creatures::draw_into_list([&] {
        draw_pawn_figure(dressed(game::outfits::gardien), 0, 0, 48, 1);
      }).vertices,
      testing_creatures::draw_into_list([&] { draw_pawn_figure(player, 0, 0, 48, 1); }).vertices));
}

TEST(PawnFrame, ViewsTurnWalkAndBreath) {
  // Everything but the facing is held still: origin, size 48 and a last argument of 0. With y
  // growing downwards, PI / 2 faces the viewer and -PI / 2 faces away.
  const auto frame_at = [](float facing) { return pawn_frame(dressed(game::outfits::wine_tunic, facing), 0, 0, 48, 0); };
  // Exactly 22.5 degrees off horizontal is still the side view.
  const float edge = std::asin(0.38268343f);
  // The sine of 22.5 degrees is 0.38268343, so this facing lies right on the border and pins which
  // side of the comparison owns it.
  EXPECT_EQ(frame_at(edge).view, PawnView::Side);
  EXPECT_EQ(frame_at(PI / 4).view, PawnView::Front);
  // The turn carries the left or right sign: 1 at PI / 4, where the figure looks down and to the
  // right, and -1 at PI, where it looks left.
  EXPECT_FLOAT_EQ(frame_at(PI / 4).turn, 1);
  EXPECT_EQ(frame_at(-PI / 2).view, PawnView::Back);
  EXPECT_EQ(frame_at(PI).view, PawnView::Side);
  EXPECT_FLOAT_EQ(frame_at(PI).turn, -1);

  game::Roamer walker = dressed(game::outfits::wine_tunic);
  walker.walking = 1;
  // Changes the shared walker before each frame, so the calls differ in phase and in nothing else.
  const auto walk = [&](float phase) {
    walker.walk_phase = phase;
    return pawn_frame(walker, 0, 0, 48, 0);
  };
  // 0.25 and 0.75 lie equally far from mid-stride at 0.5, so swing and body height must agree
  // there. 1.5 is the middle of the next step, when the other leg leads and the sign flips.
  EXPECT_FLOAT_EQ(walk(0.25f).walk, walk(0.75f).walk);
  EXPECT_FLOAT_EQ(walk(0.25f).body.y, walk(0.75f).body.y);
  EXPECT_NEAR(walk(1.5f).walk, -walk(0.5f).walk, 1e-6f);
  // Standing at rest the body anchor is 4.8 units up; an empty name breathes with phase 0.
  EXPECT_FLOAT_EQ(name_phase(""), 0);
  // 3105 less 4 × 628 leaves 593, read as hundredths. 628 hundredths is about one full turn, so
  // the phase stays below 2π.
  EXPECT_FLOAT_EQ(name_phase("ab"), 5.93f);  // (97 × 31 + 98) mod 628
  EXPECT_FLOAT_EQ(frame_at(PI / 2).body.y, -4.8f);
  // Twice the size gives twice the lift, 0.1 × 96 = 9.6, so the anchor scales with the figure
  // instead of being a fixed number of pixels.
  EXPECT_FLOAT_EQ(pawn_frame(dressed(game::outfits::wine_tunic), 0, 0, 96, 0).body.y, -9.6f);
}

TEST(PawnFrame, CampfireHandWorkCrouchesAndAWorkLeanMovesTheBody) {
  game::Roamer cook = dressed(game::outfits::wine_tunic, 0);
  cook.activity = game::FigureActivity::Station;
  // The activity holds the address of the station's own record, which is how the figure code tells
  // a campfire from an anvil.
  cook.activity_def = &game::stations::campfire;
  cook.work_mode = 1;
  cook.work_lean = 0.5f;
  // The crouch lowers the body by 0.07 × 48 = 3.36, and the half lean set above must add nothing
  // to the height.
  EXPECT_FLOAT_EQ(pawn_frame(cook, 0, 0, 48, 0).body.y, -4.8f + 3.36f);
  cook.activity_def = &game::stations::anvil;
  cook.work_lean = 1;
  cook.work_rise = 1;
  const FigureFrame leaning = pawn_frame(cook, 0, 0, 48, 0);
  // At size 48 the lean moves the body 1.44 to the right, the way the worker faces. The next check
  // has it 1.2 lower than at rest, which is 0.025 × 48.
  EXPECT_FLOAT_EQ(leaning.body.x, 0.5f * 0.06f * 48);
  EXPECT_NEAR(leaning.body.y, -4.8f + 1.2f, 1e-5f);
  cook.work_mode = 2;  // no work shown: no lean
  EXPECT_FLOAT_EQ(pawn_frame(cook, 0, 0, 48, 0).body.x, 0);
}

// The mode says who chooses the pose. Mode 1 is hand work, crouched at a hearth. Mode 0 asks the
// tool, and falls back on the target when there is no tool or the tool has no picture of its own.
// With 3 and 7 the target decides and a tool in hand is ignored.
TEST(WorkPoses, ModeToolAndTargetChooseThePose) {
  // Dereferences the lookup and returns the art by value, so each node passed here must have a row
  // in the art table.
  const auto node = [](const game::NodeDef& def) { return *node_art_of(&def); };
  const NodeArt rock = node(game::nodes::tin_rock), tree = node(game::nodes::oak), conifer = node(game::nodes::larch),
                shrimp = node(game::nodes::shrimp_shoal), trout = node(game::nodes::trout_shoal);
  struct Case {
    const char* name;
    std::uint8_t mode;
    const game::ItemDef* tool;
    WorkTarget target;
    WorkPose pose;
  };
  // Stations are given by number so that a value beyond the table, 200, can be tried as well. The
  // names only label the trace of a failing row.
  const Case cases[] = {
      {"hand work at the anvil", 1, nullptr, StationArtKind{1}, WorkPose::HandWork},
      {"hand work at the hearth", 1, nullptr, StationArtKind{3}, WorkPose::CrouchedHandWork},
      {"hand work at a node", 1, nullptr, rock, WorkPose::HandWork},
      {"the axe wins at a rock", 0, &game::items::bronze_axe, rock, WorkPose::AxeChop},
      {"a rod", 0, &game::items::fishing_rod, trout, WorkPose::Rod},
      {"a tool without a tool picture", 0, &game::items::knife, StationArtKind{1}, WorkPose::HammerStrike},
      {"no tool at the archery bench", 0, nullptr, StationArtKind{4}, WorkPose::BenchWork},
      // Past the eight kinds there is no default byte to read: hand work.
      {"a station kind past the table", 3, nullptr, StationArtKind{200}, WorkPose::HandWork},
      {"the target decides", 7, &game::items::bronze_axe, StationArtKind{0}, WorkPose::HandWork},
      {"a tree", 3, nullptr, tree, WorkPose::AxeChop},
      {"a conifer", 3, nullptr, conifer, WorkPose::AxeChop},
      {"a rock", 3, nullptr, rock, WorkPose::PickaxeSwing},
      {"a shrimp shoal", 3, nullptr, shrimp, WorkPose::NetCast},
      {"a trout shoal", 3, nullptr, trout, WorkPose::Rod},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(work_pose_of(c.mode, c.tool, c.target), c.pose);
  }
  // The tables know every station and node by its record.
  EXPECT_EQ(std::get<StationArtKind>(*work_target_of(&game::stations::drafting_table)), StationArtKind::DraftingTable);
  // A station or node pointer goes through work_target_of first, and its result feeds
  // work_pose_of; this row checks the two steps together.
  EXPECT_EQ(work_pose_of(3, nullptr, *work_target_of(&game::nodes::salmon_shoal)), WorkPose::Rod);
  // The copy equals the anvil in content but has another address, and the lookup goes by address,
  // so it must find nothing.
  const game::StationDef stray = game::stations::anvil;
  EXPECT_FALSE(work_target_of(&stray));
  // monostate stands for a person with no activity, which has no target either.
  EXPECT_FALSE(work_target_of(std::monostate{}));
}

// The landing point is the target's position plus an offset towards the worker, scaled by the tile
// size of 48. Only the worker's direction counts: the rock is worked from 200 units away, yet the
// stroke lands just 0.2 × 48 = 9.6 from its middle.
TEST(WorkPoses, TheStrokeLandsOnTheWorkersSideOfTheTarget) {
  const NodeArt rock = *node_art_of(&game::nodes::tin_rock), oak = *node_art_of(&game::nodes::oak);
  // Read from the art table rather than written as a number, so the expected x follows the oak
  // when its crown is resized.
  const float oak_scale = std::get<TreeArt>(oak.payload).crown_scale;
  struct Case {
    const char* name;
    WorkTarget target;
    float worker_x, worker_y;  // the target stands at (100, 200), tile 48
    float x, y;
  };
  // Worked through for the furnace: from the right the point is (116.32, 202.88), from below (100,
  // 209.6). The anvil from the left gives (95.2, 196.52), since 9.12 down and 12.6 up are added to
  // 200, and the lectern from above gives (100, 186.56).
  const Case cases[] = {
      {"a furnace worked from the right", StationArtKind::Furnace, 148, 200, 100 + 48 * 0.34f, 200 + 48 * 0.06f},
      {"a furnace worked from below", StationArtKind::Furnace, 100, 260, 100, 200 + 48 * (0.14f + 0.06f)},
      {"an anvil from the left", StationArtKind::Anvil, 52, 200, 100 - 4.8f, 200 + 48 * 0.19f - 12.6f},
      {"a lectern from above", StationArtKind::Lectern, 100, 100, 100, 200 + 48 * (-0.2f - 0.08f)},
      {"a rock from the right", rock, 300, 200, 100 + 48 * 0.2f, 200 + 48 * 0.25f},
      {"a tree from the right", oak, 300, 200, 100 + 48 * 0.065f * oak_scale, 200 + 0.17f * 48},
      // Standing on the target gives no direction, never NaN.
      {"a worker on the rock itself", rock, 100, 200, 100, 200 + 48 * 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The target's position comes before the worker's; swapping the pairs would turn the direction
    // round.
    const shapes::Point p = work_hand_offset(c.target, 100, 200, c.worker_x, c.worker_y, 48);
    EXPECT_NEAR(p.x, c.x, 1e-3f);
    EXPECT_NEAR(p.y, c.y, 1e-3f);
  }
}

TEST(WorkPoses, MotionOfTheNetAndTheHammer) {
  ToolWork out;
  // The net reaches the water as its arm passes 0.25 below horizontal.
  work_pose_motion(out, WorkPose::NetCast, 1, 0, {0, 0}, {30, 0}, (1.05f + 0.25f) / 1.33f, 48);
  // The arm starts 1.05 radians above horizontal and swings through 1.33, so 1.30 / 1.33, about
  // 0.977 of the stroke, brings it to 0.25 below.
  EXPECT_NEAR(out.wet, 1, 1e-5f);
  work_pose_motion(out, WorkPose::NetCast, 1, 0, {0, 0}, {30, 0}, 0, 48);
  // The same ToolWork is used for every call, so this also shows that wet is written back to 0 and
  // not left at 1 from the call before.
  EXPECT_EQ(out.wet, 0);
  EXPECT_EQ(out.frame.grip, 18);
  EXPECT_FLOAT_EQ(out.frame.scale, 0.0155f * 48);
  // The hammer's other hand holds the work low in front of the body.
  work_pose_motion(out, WorkPose::HammerStrike, 0, 1, {10, 20}, {0, 0}, 0.5f, 100);
  // The offset is taken from the body at (10, 20) with size 100, which puts the other hand at (16,
  // 45).
  EXPECT_FLOAT_EQ(out.frame.hand_b.x, 10 + 100 * 0.06f);
  EXPECT_FLOAT_EQ(out.frame.hand_b.y, 20 + 100 * 0.25f);
  // Facing nowhere with the arm level it has no length; the axis falls back to up.
  work_pose_motion(out, WorkPose::PickaxeSwing, 0, 0, {0, 0}, {0, 0}, 1.95f / 2.55f, 48);
  // The swing covers 2.55 radians from 1.95 above horizontal, so 1.95 / 2.55 ≈ 0.765 is where the
  // arm is level. With a zero direction as well, there is nothing to normalise.
  EXPECT_NEAR(out.frame.stretch_u, 0, 1e-3f);
  EXPECT_EQ(out.frame.axis.x, 0);
  EXPECT_EQ(out.frame.axis.y, -1);
  // Start, middle and end of each stroke that swings a tool. The direction (0.6, 0.8) already has
  // length 1, and the axis must keep length 1 too, since a tool drawn along it would otherwise
  // change size.
  for (const WorkPose pose : {WorkPose::AxeChop, WorkPose::PickaxeSwing, WorkPose::HammerStrike, WorkPose::NetCast,
                              WorkPose::Rod, WorkPose::Roasting}) {
    for (const float e : {0.0f, 0.5f, 1.0f}) {
      work_pose_motion(out, pose, 0.6f, 0.8f, {0, 0}, {40, -10}, e, 48);
      EXPECT_NEAR(std::hypot(out.frame.axis.x, out.frame.axis.y), 1, 1e-4f);
    }
  }
}

// Gear goes in by slot, and worn_item_looks turns each slot into a colour ramp and a kind. The
// second half fills the same WornLooks again to show that old values are replaced.
TEST(WornLooks, SlotsGiveRampsKindsAndTheTome) {
  game::Equipment worn;
  const auto put = [&](game::EquipPart part, const game::ItemDef* item) {
    worn.worn[static_cast<std::size_t>(part)] = item;
  };
  put(game::EquipPart::Shield, &game::items::student_tome);
  put(game::EquipPart::Head, &game::items::leather_cowl);
  put(game::EquipPart::Body, &game::items::studded_body);
  put(game::EquipPart::Legs, &game::items::scholar_skirt);
  // Items are known by address, so this copy of a real sword has no art and the weapon must come
  // out null.
  const game::ItemDef unlisted = game::items::bronze_sword;  // a copy is no registered item
  put(game::EquipPart::Weapon, &unlisted);
  WornLooks looks;
  worn_item_looks(looks, worn);
  const ItemArt* tome = item_art_of(game::items::student_tome);
  ASSERT_NE(tome, nullptr);
  // A tome carries two ramps: the first becomes the ramp of the off hand, the second the tome's
  // own. Index 1 of each is compared to show that they are not swapped.
  const auto& pair = std::get<RampPair>(tome->payload);
  ASSERT_TRUE(looks.off_hand);
  EXPECT_EQ(shapes::to_rgba8((*looks.off_hand)[1]), shapes::to_rgba8(pair.first[1]));
  EXPECT_EQ(shapes::to_rgba8(looks.tome[1]), shapes::to_rgba8(pair.second[1]));
  EXPECT_EQ(looks.tome_kind, static_cast<TomeKind>(tome->sub_kind));
  EXPECT_EQ(looks.weapon, nullptr);
  EXPECT_EQ(looks.head_kind, ClothKind::Leather);
  EXPECT_EQ(looks.body_kind, ClothKind::Leather);
  // The studded body shares the leather kind with the cowl, so the variant is what tells it from
  // plain leather.
  EXPECT_EQ(looks.body_variant, 1);
  EXPECT_EQ(looks.legs_kind, ClothKind::Garment);
  // Nothing was put in the hands slot, and an empty slot must leave its ramp unset.
  EXPECT_FALSE(looks.hands);
  put(game::EquipPart::Shield, &game::items::bronze_kiteshield);
  put(game::EquipPart::Head, &game::items::bronze_full_helm);
  put(game::EquipPart::Weapon, &game::items::bronze_sword);
  worn_item_looks(looks, worn);
  // The kiteshield took the tome's slot, so the tome kind from the first call has to be cleared.
  EXPECT_EQ(looks.tome_kind, TomeKind::None);
  EXPECT_EQ(looks.head_kind, ClothKind::Other);
  EXPECT_EQ(looks.weapon, &game::items::bronze_sword);
  // Logs have art but are nothing to wear, so there is no ramp to return.
  EXPECT_FALSE(worn_ramp_of(game::items::logs));
}

// 12 is the answer both for a piece that is not held, such as the platebody, and for a copy the
// tables do not know. Held weapons have their own values, from 0 for a bow to 13 for a wand.
TEST(WornLooks, GripOffsets) {
  EXPECT_EQ(grip_offset_of(game::items::bronze_platebody), 12);
  EXPECT_EQ(grip_offset_of(game::items::shortbow), 0);
  EXPECT_EQ(grip_offset_of(game::items::apprentice_wand), 13);
  EXPECT_EQ(grip_offset_of(game::items::apprentice_staff), 10);
  EXPECT_FLOAT_EQ(grip_offset_of(game::items::bronze_dagger), 8.4f);
  EXPECT_FLOAT_EQ(grip_offset_of(game::items::bronze_sword), 9.6f);
  EXPECT_FLOAT_EQ(grip_offset_of(game::items::bronze_mace), 12.8f);
  const game::ItemDef unlisted = game::items::bronze_sword;
  EXPECT_EQ(grip_offset_of(unlisted), 12);
}

TEST(RestArms, SwordAndShieldFacingTheViewerAndFacingRight) {
  game::Roamer r = dressed(game::outfits::wine_tunic);
  wear(r, game::EquipPart::Weapon, game::items::bronze_sword);
  wear(r, game::EquipPart::Shield, game::items::bronze_kiteshield);
  WornLooks looks;
  worn_item_looks(looks, r.worn);
  RestArms rest;
  // The first hand is on screen left and the second on screen right, 10 units either side of the
  // body.
  const RestHands hands{{-10, 0}, {10, 0}};
  rest_arms_layout(rest, looks, pawn_frame(r, 0, 0, 48, 0), hands, 48);
  // Facing the viewer, the weapon goes to the first hand and the shield to the other side, where x
  // is positive.
  EXPECT_EQ(rest.weapon.hand.x, -10);
  EXPECT_FLOAT_EQ(rest.weapon.angle, -0.38f);
  EXPECT_TRUE(rest.weapon_in_front);
  EXPECT_GT(rest.off_hand.place.x, 0);
  EXPECT_FLOAT_EQ(rest.off_hand.tilt, -0.06f);
  EXPECT_TRUE(rest.off_hand_in_front);
  // Turned to the right, the shield arm is on the far side of the body, so the shield must be
  // drawn behind it while the sword stays in front.
  r.facing = 0;
  rest_arms_layout(rest, looks, pawn_frame(r, 0, 0, 48, 0), hands, 48);
  EXPECT_FALSE(rest.off_hand_in_front);
  EXPECT_TRUE(rest.weapon_in_front);
}

TEST(Cape, HangsStraightAtRestAndKeepsItsHemWhileWalking) {
  game::Roamer r = dressed(game::outfits::wine_tunic);
  r.cape = true;
  const CapeShape still = cape_shape(pawn_frame(r, 0, 0, 48, 0), name_phase(r.name), 0);
  // The loops below index up to 8, so the point count must be settled before they run.
  ASSERT_EQ(still.count, 9);
  // Points 2 to 5 mirror points 8 to 5. The last round pairs point 5 with itself, which holds only
  // when x is 0, so the middle of the hem hangs exactly on the centre line.
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(still.outline[2 + i].x, -still.outline[8 - i].x);
  r.walking = 1;
  r.walk_phase = 0.5f;
  const CapeShape stride = cape_shape(pawn_frame(r, 0, 0, 48, 0), 0, 0);
  // Smaller y is higher: the stride lifts the body, and the cape's first point goes up with it.
  EXPECT_LT(stride.outline[0].y, still.outline[0].y);
  // Exact equality is meant here. Points 2 to 8 may not move vertically at all, or the hem would
  // bob with each step.
  for (int i = 2; i < 9; ++i) EXPECT_EQ(stride.outline[i].y, still.outline[i].y);
}

TEST(Cape, BackViewDrawsItOverTheTorsoBeforeTheHeadWithoutClasps) {
  // Each part is found by a colour of its own in the recording, so the colours picked here must
  // not be shared by two of the parts compared.
  const shapes::Colour cape_mid = rgb(158, 31, 40), coat = rgb(138, 51, 68), hair = rgb(224, 196, 138);
  const shapes::Colour shine = rgb(255, 243, 192);
  game::Roamer r = dressed(game::outfits::wine_tunic, -PI / 2);
  r.cape = true;
  const auto back = record([&] { draw_pawn_figure(r, 0, 0, 48, 0); });
  // Meshes are painted in recorded order, so a lower index lies underneath: coat, then cape, then
  // hair.
  EXPECT_LT(first_in(back, coat), first_in(back, cape_mid));
  EXPECT_LT(first_in(back, cape_mid), first_in(back, hair));
  EXPECT_EQ(meshes_in(back, shine), 0u);
  r.facing = PI / 2;
  const auto front = record([&] { draw_pawn_figure(r, 0, 0, 48, 0); });
  // From the front the cape's dark inside comes before the coat and is covered by it, and the two
  // clasps appear.
  EXPECT_LT(first_in(front, rgb(74, 13, 18)), first_in(front, coat));
  EXPECT_EQ(meshes_in(front, shine), 2u);
}

TEST(Cape, ShowsHandsButNoArmRectangles) {
  game::Roamer r = dressed(game::outfits::wine_tunic);
  const PawnLook look = pawn_look_of(r.kind, r.outfit);
  // Without a cape, the two meshes in the shade colour are the arms; the cape has to replace both.
  EXPECT_EQ(meshes_in(record([&] { draw_pawn_figure(r, 0, 0, 48, 0); }), look.shade), 2u);
  r.cape = true;
  const auto caped = record([&] { draw_pawn_figure(r, 0, 0, 48, 0); });
  EXPECT_EQ(meshes_in(caped, look.shade), 0u);
  // Two hands and the face.
  EXPECT_EQ(meshes_in(caped, rgb(234, 185, 142)), 3u);
}

TEST(Garments, ATrimmedRobeFromBehindShowsSashAndRunesButNoCollarOrTie) {
  const ItemArt* robe = item_art_of(game::items::scholar_robe);
  ASSERT_NE(robe, nullptr);
  // The counts below belong to variant 1, so a change of the robe's art stops the test here
  // instead of giving puzzling numbers later.
  ASSERT_EQ(robe->variant, 1);
  const ColourRamp& ramp = std::get<ColourRamp>(robe->payload);
  const shapes::Colour cream = rgb(239, 230, 207), rune = rgb(220, 212, 255);
  game::Roamer r = dressed(game::outfits::wine_tunic, -PI / 2);
  wear(r, game::EquipPart::Body, game::items::scholar_robe);
  const auto back = record([&] { draw_pawn_figure(r, 0, 0, 48, 0); });
  EXPECT_EQ(meshes_in(back, cream), 1u);  // the sash
  EXPECT_EQ(meshes_in(back, rune), 6u);
  // The collar is the one piece in the ramp's first colour, and it must be missing from behind.
  EXPECT_EQ(meshes_in(back, ramp[0]), 0u);
  r.facing = PI / 2;
  const auto front = record([&] { draw_pawn_figure(r, 0, 0, 48, 0); });
  EXPECT_EQ(meshes_in(front, cream), 2u);  // sash and tie
  EXPECT_EQ(meshes_in(front, ramp[0]), 1u);  // the collar
}

TEST(Garments, ASkirtStretchesToTheLowerLegAndBootsFollowTheirLegs) {
  // Both ramps are references into the art table, found without a null check, so the two items
  // must have rows of the ColourRamp kind.
  const ColourRamp& skirt = std::get<ColourRamp>(item_art_of(game::items::student_skirt)->payload);
  const ColourRamp& boots = std::get<ColourRamp>(item_art_of(game::items::iron_boots)->payload);
  game::Roamer r = dressed(game::outfits::wine_tunic);
  wear(r, game::EquipPart::Legs, game::items::student_skirt);
  wear(r, game::EquipPart::Feet, game::items::iron_boots);
  r.walking = 1;
  // The lowest point of the first mesh in the colour.
  const auto lowest = [&](float phase, const shapes::Colour& c) {
    r.walk_phase = phase;
    const auto meshes = record([&] { draw_pawn_figure(r, 0, 0, 48, 0); });
    // at() throws when first_in returns npos, so a colour that is not drawn ends the test instead
    // of reading past the end.
    const shapes::ShapeMesh& m = meshes.at(first_in(meshes, c));
    float y = -1e9f;
    // y grows downwards, so the lowest point is the largest y; the start value is far above
    // anything drawn.
    for (const shapes::ShapeVertex& v : m.vertices) y = std::max(y, v.y);
    return y;
  };
  // Facing the viewer mid-stride the screen-left leg steps 0.06 × 48 lower.
  const float stride = 0.06f * 48;
  // Walking stays on in both calls and only the phase changes, so the piece's own height cancels
  // out and the leg's step of 2.88 is left.
  EXPECT_NEAR(lowest(0.5f, skirt[1]) - lowest(0, skirt[1]), stride, 1e-4f);
  EXPECT_NEAR(lowest(0.5f, boots[1]) - lowest(0, boots[1]), stride, 1e-4f);
}

TEST(Garments, OnlyGarmentAndArmourPiecesChangeTheFigure) {
  const game::Roamer bare = dressed(game::outfits::wine_tunic);
  const auto plain = testing_creatures::draw_into_list([&] { draw_pawn_figure(bare, 0, 0, 48, 0); });
  // Each slot gets an item that does not belong on it. All are real items with art, so they must
  // be turned down by kind, not because the lookup failed.
  game::Roamer odd = bare;
  wear(odd, game::EquipPart::Head, game::items::logs);
  wear(odd, game::EquipPart::Body, game::items::bronze_sword);
  wear(odd, game::EquipPart::Legs, game::items::bronze_kiteshield);
  wear(odd, game::EquipPart::Hands, game::items::student_tome);
  const auto drawn = testing_creatures::draw_into_list([&] { draw_pawn_figure(odd, 0, 0, 48, 0); });
  EXPECT_TRUE(testing_creatures::same_vertices(drawn.vertices, plain.vertices));
  game::Roamer booted = bare;
  wear(booted, game::EquipPart::Feet, game::items::bronze_boots);
  // The counter-check: real boots do change the vertices, so the equality above is not true of
  // just any gear.
  EXPECT_FALSE(testing_creatures::same_vertices(
      testing_creatures::draw_into_list([&] { draw_pawn_figure(booted, 0, 0, 48, 0); }).vertices, plain.vertices));
}

}  // namespace
}  // namespace dm::client
