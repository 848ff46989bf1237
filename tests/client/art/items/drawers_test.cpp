/*
 * Checks the item drawers by recording the meshes they push and comparing positions, sizes and
 * colours with numbers written out here. Each test passes a drawing call to record(), then picks
 * meshes by index, so the order in which a drawer pushes its parts is part of what is tested. Most
 * pictures are drawn around the origin, which lets expected points be read as offsets from the
 * centre. Arrows, logs, meat, bones and the feather have tests of their own, and one test compares
 * items that share a drawer.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "client/art/items/arrow.hpp"
#include "client/art/items/bones_feather.hpp"
#include "client/art/items/chicken_meat.hpp"
#include "client/art/items/item_art.hpp"
#include "client/art/items/logs_bar_compass.hpp"
#include "client/art/items/ramps.hpp"
#include "game/content/catalog.hpp"
#include "recorded.hpp"

namespace dm::client {
namespace {

using namespace testing_recorded;

// For points known almost exactly. Points written to two decimals need 0.006 instead, since
// rounding alone can put them off by 0.005.
constexpr float TOL = 1e-4f;

// The meshes draw_arrow pushes: three capped lines (a quad and two discs
// each), then the light vane's fan and outline, the shaded vane's, the
// head's fan, its lit half and its outline.
constexpr std::size_t SHAFT = 0, HIGHLIGHT = 6, LIGHT_VANE = 9, SHADED_VANE = 11, HEAD = 13, HEAD_LIT = 14;

TEST(ArrowPicture, SpansFromTheVaneTailsToTheHeadsTip) {
  // The direction (1, 0) lays the arrow along x, so lengths can be read straight off. With length
  // 19 the shaft starts at -19 and the vane tails lie 2 further back, at -21.
  const auto meshes = record([] { draw_arrow({0, 0, 1, 0, 1}, 1, BRONZE_RAMP, 19); });
  ASSERT_EQ(meshes.size(), 16u);
  // Vertices 0 and 1 close one end of a line's quad and 2 and 3 the other, so each midpoint is an
  // end of the line whatever its width.
  EXPECT_POINT(mid(meshes[SHAFT], 0, 1), -19, 0, TOL);
  EXPECT_POINT(mid(meshes[SHAFT], 2, 3), 15, 0, TOL);
  EXPECT_POINT(fan_corner(meshes[LIGHT_VANE], 1), -21, -3.6f, TOL);
  EXPECT_POINT(fan_corner(meshes[SHADED_VANE], 1), -21, 3.6f, TOL);
  // A head 10 long and 9 wide, its tip at 24, in ramp slots 1 and 2.
  EXPECT_POINT(fan_corner(meshes[HEAD], 0), 24, 0, TOL);
  EXPECT_POINT(fan_corner(meshes[HEAD], 1), 14, -4.5f, TOL);
  EXPECT_POINT(fan_corner(meshes[HEAD], 3), 14, 4.5f, TOL);
  EXPECT_EQ(colour_of(meshes[HEAD]), bytes_of(BRONZE_RAMP[1]));
  EXPECT_EQ(colour_of(meshes[HEAD_LIT]), bytes_of(BRONZE_RAMP[2]));
  EXPECT_EQ(meshes[HEAD_LIT].vertices.size(), 9u);  // three corners
}

TEST(ArrowPicture, HighlightKeepsItsScreenOffsetAndTheLightVaneItsSide) {
  struct Case {
    float dx, dy, w;
    Point light_tail;  // the light vane's corner (-2 - L, -3.6)
  };
  // Each tail is (-20, -3.6) turned by the direction: for (0, 1) it becomes (3.6, -20). Doubling w
  // must leave it there, as w widens strokes only.
  const Case cases[] = {{1, 0, 1, {-20, -3.6f}}, {0, 1, 1, {3.6f, -20}}, {0, 1, 2, {3.6f, -20}},
                        {-1, 0, 1.5f, {20, 3.6f}}};
  for (const Case& c : cases) {
    const auto meshes = record([&] { draw_arrow({0, 0, c.dx, c.dy, 1}, c.w, IRON_RAMP, 18); });
    ASSERT_EQ(meshes.size(), 16u);
    const Point a{-18 * c.dx, -18 * c.dy}, b{14 * c.dx, 14 * c.dy};
    // The highlight's shift is added to screen x and y after turning. For direction (0, 1) and w 1
    // its first end is (0, -14.8) moved to (-0.5, -15.3).
    const float off = -0.5f * c.w;
    EXPECT_POINT(mid(meshes[HIGHLIGHT], 0, 1), 0.9f * a.x + 0.1f * b.x + off, 0.9f * a.y + 0.1f * b.y + off, TOL);
    EXPECT_POINT(mid(meshes[HIGHLIGHT], 2, 3), 0.2f * a.x + 0.8f * b.x + off, 0.2f * a.y + 0.8f * b.y + off, TOL);
    EXPECT_NEAR(dist(at(meshes[HIGHLIGHT], 0), at(meshes[HIGHLIGHT], 1)), 0.72f * c.w, TOL);
    EXPECT_POINT(fan_corner(meshes[LIGHT_VANE], 1), c.light_tail.x, c.light_tail.y, TOL);
    EXPECT_EQ(colour_of(meshes[LIGHT_VANE]), bytes_of(rgb(247, 244, 236)));
  }
}

TEST(ArrowPicture, ItemArrowPointsUpRightAtATenthMoreThanItsScale) {
  const auto item = record([] { draw_item_art(item_art_of(game::items::steel_arrows), 0, 0, 56); });
  // The direction is the unit vector at -0.78 radians; y grows downward, so its negative y points
  // up. Scale and stroke width are both 1.12, and the meshes must match in colour as well as
  // shape.
  const auto direct = record([] { draw_arrow({0, 0, 0.710913539f, -0.703279376f, 1.12f}, 1.12f, STEEL_RAMP, 19); });
  EXPECT_TRUE(shapes::meshes_equal(item, direct));
}

// Items of one drawer differ only in their colours.
TEST(ItemPictures, KindsSharingADrawerDifferOnlyInColour) {
  namespace it = game::items;
  const std::vector<std::vector<const game::ItemDef*>> kinds = {
      {&it::logs, &it::oak_logs, &it::larch_logs},
      {&it::bronze_bar, &it::iron_bar, &it::steel_bar},
      {&it::bronze_compass, &it::iron_compass, &it::steel_compass},
      {&it::raw_chicken, &it::cooked_chicken},
      {&it::bone_arrows, &it::bronze_arrows, &it::iron_arrows, &it::steel_arrows},
  };
  for (const auto& kind : kinds) {
    const auto first = record([&] { draw_item_art(item_art_of(*kind[0]), 7, 9, 56); });
    for (std::size_t i = 1; i < kind.size(); ++i) {
      // Drawn at the same place and size as the first of its row, so a difference in geometry can
      // only come from the drawer's arguments.
      const auto other = record([&] { draw_item_art(item_art_of(*kind[i]), 7, 9, 56); });
      EXPECT_TRUE(same_geometry(first, other)) << kind[i]->key;
      EXPECT_FALSE(shapes::meshes_equal(first, other)) << kind[i]->key;
    }
  }
}

TEST(LogsPicture, FrontLogIsTheBackOneMovedDownLeftWithCutFacesUpRight) {
  const shapes::Colour bark = rgb(1, 2, 3), shadow = rgb(4, 5, 6), face = rgb(7, 8, 9);
  const auto meshes = record([&] { draw_item_logs(0, 0, 2, bark, shadow, face); });
  // Per log: body fan, outline, two grooves, cut face fan and outline, ring.
  ASSERT_EQ(meshes.size(), 14u);
  const ShapeMesh &back = meshes[0], &front = meshes[7];
  EXPECT_EQ(colour_of(back), bytes_of(bark));
  // The log centres are (4, -5) and (-4, 5), a step of (-8, 10) that scale 2 turns into (-16, 20).
  for (std::size_t j = 0; j < 20; ++j) {
    EXPECT_POINT(fan_corner(front, j), fan_corner(back, j).x - 16, fan_corner(back, j).y + 20, 1e-3f);
  }
  // Cut faces at (13, 0) of each log's frame, up and to the right of its centre.
  const ShapeMesh &back_face = meshes[4], &front_face = meshes[11];
  EXPECT_EQ(colour_of(back_face), bytes_of(face));
  // The factors are the cosine and sine of 0.6 radians, the logs' tilt. The back face lands near
  // (29.46, -24.68).
  EXPECT_POINT(at(back_face, 0), 2 * (4 + 13 * 0.825335622f), 2 * (-5 - 13 * 0.564642489f), 1e-3f);
  EXPECT_POINT(at(front_face, 0), 2 * (-4 + 13 * 0.825335622f), 2 * (5 - 13 * 0.564642489f), 1e-3f);
  EXPECT_EQ(colour_of(meshes[2]), bytes_of(shadow));
}

TEST(MeatPicture, MarksFollowTheirFlagsInOrderBeforeTheOutline) {
  // Five distinct reds, so a fill taken from the wrong slot shows up in the list of drawn colours.
  const std::array<shapes::Colour, 5> colours{rgb(10, 0, 0), rgb(20, 0, 0), rgb(30, 0, 0), rgb(40, 0, 0),
                                              rgb(50, 0, 0)};
  using Bytes = std::array<std::uint8_t, 4>;
  const Bytes body = bytes_of(colours[1]), lit = bytes_of(colours[2]), fat = bytes_of(colours[4]),
              chars = bytes_of(colours[3]), ink = bytes_of(INK);
  const Bytes grill = bytes_of({colours[0].r, colours[0].g, colours[0].b, 0.9f});
  const Bytes ember = bytes_of(rgb(255, 154, 60, 0.85f));
  struct Case {
    bool marbled, grilled, charred;
    std::vector<Bytes> after_lit;
  };
  const Case cases[] = {
      {false, false, false, {ink}},
      {true, false, false, {fat, fat, ink}},
      {false, true, false, {grill, grill, grill, ink}},
      {false, false, true, {chars, chars, chars, ember, ember, ink}},
      {true, true, true, {fat, fat, grill, grill, grill, chars, chars, chars, ember, ember, ink}},
  };
  for (const Case& c : cases) {
    const MeatArt meat{colours, c.marbled, c.grilled, c.charred};
    const auto meshes = record([&] { draw_item_meat(0, 0, 1, meat); });
    std::vector<Bytes> drawn;
    for (const ShapeMesh& m : meshes) drawn.push_back(colour_of(m));
    // Slots 1, 4 and 2 come first whatever the flags say; the marks follow, and the ink outline
    // closes the list so that it lies over them.
    std::vector<Bytes> expected{body, fat, lit};
    expected.insert(expected.end(), c.after_lit.begin(), c.after_lit.end());
    EXPECT_EQ(drawn, expected) << int(c.marbled) << int(c.grilled) << int(c.charred);
  }
  // The steak's outline points, the body's fan corners.
  const auto plain = record([&] { draw_item_meat(0, 0, 1, {colours, 0, 0, 0}); });
  const float outline[][2] = {{16.55f, -4.22f}, {15.86f, 2.29f}, {-1.3f, 12.14f}, {-13.84f, -2}, {13.79f, -6.5f}};
  const std::size_t at_index[] = {0, 2, 7, 14, 23};
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_POINT(fan_corner(plain[0], at_index[k]), outline[k][0], outline[k][1], 0.006f);
  }
}

TEST(BonesPicture, KnobsAndShaftLieAlongTheBone) {
  const auto meshes = record([] { draw_item_bones(0, 0, 1); });
  // The knobs pair up through the centre: the first is the negative of the last, the second of the
  // third.
  const float knobs[4][2] = {{-11.97f, 6.23f}, {-7.06f, 11.49f}, {7.06f, -11.49f}, {11.97f, -6.23f}};
  ASSERT_GE(meshes.size(), 14u);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_POINT(disc_centre(meshes[k]), knobs[k][0], knobs[k][1], 0.006f);
    EXPECT_NEAR(disc_radius(meshes[k]), 6.4f, TOL);
    EXPECT_EQ(colour_of(meshes[k]), bytes_of(INK));
  }
  EXPECT_POINT(mid(meshes[4], 0, 1), -8.05f, 7.5f, 0.006f);
  EXPECT_POINT(mid(meshes[4], 2, 3), 8.05f, -7.5f, 0.006f);
  EXPECT_NEAR(dist(at(meshes[4], 0), at(meshes[4], 1)), 9.3f, TOL);
  // The same bone again in bone colour, smaller.
  EXPECT_NEAR(disc_radius(meshes[7]), 5, TOL);
  // Meshes 0 to 6 are the ink bone: four knobs, then the shaft's quad and two caps. Mesh 7 is
  // therefore the first knob of the second bone, whose radius of 5 leaves 1.4 of ink showing.
  EXPECT_EQ(colour_of(meshes[7]), bytes_of(rgb(226, 216, 191)));
  EXPECT_POINT(disc_centre(meshes.back()), 5.64f, -11.54f, 0.006f);
}

TEST(FeatherPicture, QuillRunsPastTheVanesStart) {
  const auto feather = record([] { draw_item_feather(0, 0, 1); });
  // The quill has to be the last mesh and its quad has to come last in it; a cap pushed afterwards
  // would make these vertex pairs meaningless.
  EXPECT_POINT(mid(feather.back(), 0, 1), 12.36f, -11.72f, TOL);
  EXPECT_POINT(mid(feather.back(), 2, 3), -15.1f, 14.68f, TOL);
  EXPECT_EQ(colour_of(feather.front()), bytes_of(rgb(228, 222, 208)));
}

}  // namespace
}  // namespace dm::client
