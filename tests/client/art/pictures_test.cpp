/*
 * Checks the geometry of the weapon, tool and skill icon pictures against worked-out coordinates.
 * Each test records a drawing call as a list of meshes, then picks meshes by their place in that
 * list and reads points, radii and widths back from their vertices through the small helpers at
 * the top. The tests therefore depend on the order in which a picture draws its pieces, and on how
 * the fill and stroke primitives lay out vertices. Other tests compare whole recordings, at
 * different sizes, positions or seeds, and the death test checks that a short palette ends the
 * program.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "client/art/pictures.hpp"
#include "client/art/skills/skill_icons.hpp"
#include "client/art/weapons.hpp"
#include "shapes/recorded.hpp"
#include "shapes/recording.hpp"

namespace dm::client {
namespace {

using shapes::Point;
using shapes::ShapeMesh;

using shapes::testing::record;

// Uses the checked at(), so a mesh with fewer vertices than expected throws and fails the test
// instead of reading past its end.
Point at(const ShapeMesh& m, std::size_t v) { return {m.vertices.at(v).x, m.vertices.at(v).y}; }
// A stroke puts two vertices at each point of its path, one on either side, so their midpoint
// gives back the path point whatever the width.
Point mid(const ShapeMesh& m, std::size_t a, std::size_t b) {
  return {(m.vertices.at(a).x + m.vertices.at(b).x) / 2, (m.vertices.at(a).y + m.vertices.at(b).y) / 2};
}
float dist(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
// A disc pushed by fill_circle: its centre first, its rim from angle 0.
Point disc_centre(const ShapeMesh& m) { return at(m, 0); }
// Vertex 1 is the first point on the rim, so its distance from the centre is the radius.
float disc_radius(const ShapeMesh& m) { return dist(at(m, 0), at(m, 1)); }
// Corner j of the polygon a fan was drawn over (each triangle has its own three vertices).
Point fan_corner(const ShapeMesh& m, std::size_t j) { return at(m, 3 * j + 1); }

// A macro rather than a function, so a failure reports the line of the test that used it. The
// point is stored first, so its expression runs once, and the do-while makes the whole a single
// statement after an if or for.
#define EXPECT_POINT(p, ex, ey, tol)     \
  do {                                   \
    const Point p_ = (p);                \
    EXPECT_NEAR(p_.x, (ex), (tol));      \
    EXPECT_NEAR(p_.y, (ey), (tol));      \
  } while (0)

constexpr float TOL = 1e-4f;

// Slots 4, 5 and 6 are pure red, green and blue, so a single colour channel is enough to tell
// which of them a picture used.
const std::array<shapes::Colour, 8> PALETTE{rgb(1, 2, 3),    rgb(10, 20, 30), rgb(40, 50, 60),  rgb(70, 80, 90),
                                            rgb(100, 0, 0),  rgb(0, 100, 0),  rgb(0, 0, 100),   rgb(9, 9, 9)};

// One slot short of what the wand reads, for the death test.
std::span<const shapes::Colour> first_seven_slots() { return std::span(PALETTE).first(7); }

TEST(WeaponPictures, ShieldOutlineIsTheTwentyEightTabledPoints) {
  // The points run along the bowed top edge from left to right (0 to 8), down the right side to
  // the tip at 18, and back up the left. The top follows -14 - 3.25 × (1 - (x / 14)²): at x = 7
  // that is -14 - 2.4375 = -16.4375.
  const float table[28][2] = {
      {-14, -14},      {-10.5f, -15.421875f}, {-7, -16.4375f}, {-3.5f, -17.046875f}, {0, -17.25f},
      {3.5f, -17.046875f}, {7, -16.4375f},   {10.5f, -15.421875f}, {14, -14},      {14.13f, -10.41f},
      {13.92f, -6.84f}, {13.37f, -3.29f},     {12.48f, 0.24f},  {11.25f, 3.75f},      {9.68f, 7.24f},
      {7.77f, 10.71f},  {5.52f, 14.16f},      {2.93f, 17.59f},  {0, 21},              {-2.93f, 17.59f},
      {-5.52f, 14.16f}, {-7.77f, 10.71f},     {-9.68f, 7.24f},  {-11.25f, 3.75f},     {-12.48f, 0.24f},
      {-13.37f, -3.29f}, {-13.92f, -6.84f},   {-14.13f, -10.41f}};
  const std::vector<Point> outline = shield_outline();
  ASSERT_EQ(outline.size(), 28u);
  // The side points are tabled to two decimals, hence the wide tolerance here. The first and last
  // points are then held more tightly.
  for (std::size_t i = 0; i < 28; ++i) EXPECT_POINT(outline[i], table[i][0], table[i][1], 0.005f);
  EXPECT_POINT(outline.front(), -14, -14, 1e-6f);
  EXPECT_POINT(outline.back(), -14.13f, -10.41f, 1e-5f);
}

TEST(WeaponPictures, ShieldFollowsItsPlacement) {
  const ArtPlacement turned = ArtPlacement::at(10, 20, std::numbers::pi_v<float> / 2, 1);
  const auto meshes = record([&] { draw_shield(turned, 1, PALETTE); });
  // Rim, face, lit half, two grooves, three rivets, outline.
  ASSERT_EQ(meshes.size(), 9u);
  // A quarter turn takes (x, y) to (10 - y, 20 + x), so the rim's first corner (-14, -14) lands on
  // (24, 6). In the same way the last rivet, at (0, 17.4) upright, lands on (-7.4, 20).
  EXPECT_POINT(fan_corner(meshes[0], 0), 24, 6, TOL);
  EXPECT_POINT(disc_centre(meshes[7]), -7.4f, 20, TOL);
  EXPECT_NEAR(disc_radius(meshes[7]), 1.15f, TOL);
  // The lit half is the face with its right side folded onto the centre line.
  const auto upright = record([] { draw_shield({}, 1, PALETTE); });
  for (std::size_t j = 0; j < 28; ++j) {
    EXPECT_LE(fan_corner(upright[2], j).x, 0.0f);
    // Compared exactly, because folding a corner onto the centre line changes its x alone.
    EXPECT_EQ(fan_corner(upright[2], j).y, fan_corner(upright[1], j).y);
  }
}

TEST(WeaponPictures, BowStringFollowsTheDraw) {
  struct Case {
    float d, tip_x, middle_x;
  };
  // Both columns are linear in the draw d: the tips are at -4 - 5d and the middle at -4 - 12d. At
  // rest all three points share x = -4 and the string is straight; at 0.5 they are at -6.5 and
  // -10.
  for (const Case& c : {Case{0, -4, -4}, Case{1, -9, -16}, Case{0.5f, -6.5f, -10}}) {
    const auto meshes = record([&] { draw_bow({}, 1, PALETTE, c.d); });
    // Keeps meshes.size() - 2 below from wrapping round when too little was drawn.
    ASSERT_GE(meshes.size(), 2u);
    // The string: three points, each between its two stroke vertices.
    EXPECT_POINT(mid(meshes[0], 0, 1), c.tip_x, -19, TOL);
    EXPECT_POINT(mid(meshes[0], 2, 3), c.middle_x, 0, TOL);
    EXPECT_POINT(mid(meshes[0], 4, 5), c.tip_x, 19, TOL);
    // The last two meshes are the discs on the bow's tips, top first, and must stay on the ends of
    // the string as it is drawn.
    EXPECT_POINT(disc_centre(meshes[meshes.size() - 2]), c.tip_x, -19, TOL);
    EXPECT_POINT(disc_centre(meshes.back()), c.tip_x, 19, TOL);
  }
}

TEST(WeaponPictures, GemAndWandKeepTheirWidthsWhenThePlacementGrows) {
  const auto gem = record([] { draw_glowing_gem(0, 0, 4, 1, std::span(PALETTE).subspan(4)); });
  ASSERT_EQ(gem.size(), 4u);
  EXPECT_NEAR(disc_radius(gem[0]), 6, TOL);
  // The glow is slot 2 of the gem's palette (slot 6 of the whole one) at 0.35.
  EXPECT_EQ(gem[0].vertices[0].b, 100);
  // 0.35 × 255 = 89.25, stored as 89.
  EXPECT_EQ(gem[0].vertices[0].a, 89);
  EXPECT_POINT(fan_corner(gem[1], 0), 3.92f, 0.914f, 1e-3f);
  EXPECT_POINT(disc_centre(gem[3]), -1.2f, -1.4f, TOL);
  EXPECT_NEAR(disc_radius(gem[3]), 1.2f, TOL);

  // The placement scales by 2. The first line's ends, -18 and 12 in the wand's own units, move to
  // -36 and 24, while the widths checked below stay as they are at scale 1.
  const auto wand = record([] { draw_wand({0, 0, 1, 0, 2}, 1, PALETTE); });
  // Each capped line is a quad and two caps.
  ASSERT_GE(wand.size(), 9u);
  EXPECT_POINT(mid(wand[0], 0, 1), -36, 0, TOL);
  EXPECT_POINT(mid(wand[0], 2, 3), 24, 0, TOL);
  // Meshes 0, 3 and 6 are the quads of three capped lines, as each line takes up three meshes. The
  // first two vertices of a quad lie one width apart.
  EXPECT_NEAR(dist(at(wand[0], 0), at(wand[0], 1)), 5.2f, TOL);
  EXPECT_NEAR(dist(at(wand[3], 0), at(wand[3], 1)), 3.0f, TOL);
  EXPECT_NEAR(dist(at(wand[6], 0), at(wand[6], 1)), 1.2f, TOL);
  // The gem's glow is the fourth mesh from the end: at the tip, radius 6.
  const ShapeMesh& glow = wand[wand.size() - 4];
  EXPECT_POINT(disc_centre(glow), 30, 0, TOL);
  // The glow keeps the radius 6 it has when drawn alone at scale 1, though its centre has moved
  // out with the doubled tip.
  EXPECT_NEAR(disc_radius(glow), 6, TOL);
}

TEST(ToolPictures, CoinRadiiAndFixedEdge) {
  // Vertex 1 lies at angle 0 and gives the half-width. The rim steps by 18 degrees, so vertex 6 is
  // five steps on, at 90 degrees, and gives the half-height.
  const auto ellipse_radii = [](const ShapeMesh& m) {
    // fill_ellipse: centre, then 21 rim points from angle 0; point 6 is a quarter turn.
    return Point{at(m, 1).x - at(m, 0).x, at(m, 6).y - at(m, 0).y};
  };
  const auto coin = record([] { draw_coin(0, 0, 1, 10); });
  ASSERT_EQ(coin.size(), 9u);
  EXPECT_POINT(at(coin[0], 0), 0, 2.8f, TOL);
  // The edge adds a fixed 1.2 to both radii: the face checked below is 10 by 6.2, and the edge
  // around it 11.2 by 7.4.
  EXPECT_POINT(ellipse_radii(coin[0]), 11.2f, 7.4f, TOL);
  EXPECT_POINT(ellipse_radii(coin[2]), 11.2f, 7.4f, TOL);
  EXPECT_POINT(ellipse_radii(coin[5]), 10, 6.2f, TOL);
  EXPECT_POINT(at(coin[6], 0), -1.4f, -0.992f, TOL);
  EXPECT_POINT(ellipse_radii(coin[6]), 7.4f, 4.34f, TOL);
  const auto small = record([] { draw_coin(0, 0, 1, 5); });
  // The radius is halved here, yet the piece still sits 2.8 below the centre: that drop does not
  // follow the radius.
  EXPECT_POINT(at(small[3], 0), 0, 2.8f, TOL);
  EXPECT_NEAR(disc_radius(small.back()), 1.3f, TOL);
}

TEST(ToolPictures, CrystalOutlineAndFacetLine) {
  const auto meshes = record([] { draw_crystal({}, {10, 2, 1}, PALETTE); });
  ASSERT_EQ(meshes.size(), 4u);
  // The two ends differ: the left one narrows over 1.4 (from -8.6 to -10) and the right one over 2
  // (from 8 to 10), so swapping them would fail.
  const float outline[6][2] = {{-10, 0}, {-8.6f, -2}, {8, -2}, {10, 0}, {8, 2}, {-8.6f, 2}};
  for (std::size_t j = 0; j < 6; ++j) EXPECT_POINT(fan_corner(meshes[0], j), outline[j][0], outline[j][1], TOL);
  EXPECT_POINT(mid(meshes[3], 0, 1), -8.2f, -0.7f, TOL);
  EXPECT_POINT(mid(meshes[3], 2, 3), 7.4f, -0.7f, TOL);
  EXPECT_NEAR(dist(at(meshes[3], 0), at(meshes[3], 1)), 0.8f, TOL);
}

TEST(ToolPictures, ScaleMovesPositionsButNotWidths) {
  // At scale 2 the last disc moves from (-6, -14.6) to (-12, -29.2), but its radius stays 1.2.
  const auto hammer = record([] { draw_hammer({0, 0, 1, 0, 2}, 1, PALETTE); });
  EXPECT_POINT(disc_centre(hammer.back()), -12, -29.2f, TOL);
  EXPECT_NEAR(disc_radius(hammer.back()), 1.2f, TOL);
  // The axe and pickaxe pass s as the handle's unit: its outline doubles at s = 2.
  for (auto draw : {&draw_axe, &draw_pickaxe}) {
    const auto one = record([&] { draw(0, 0, 1, PALETTE); });
    const auto two = record([&] { draw(0, 0, 2, PALETTE); });
    ASSERT_EQ(one.size(), two.size());
    // Unlike the hammer's, these widths grow with s: the stroke of mesh 1 is 1.4 wide at 1 and 2.8
    // at 2.
    EXPECT_NEAR(dist(at(two[1], 0), at(two[1], 1)), 2.8f, TOL);
    EXPECT_NEAR(dist(at(one[1], 0), at(one[1], 1)), 1.4f, TOL);
    EXPECT_POINT(fan_corner(two[0], 5), 2 * fan_corner(one[0], 5).x, 2 * fan_corner(one[0], 5).y, TOL);
  }
}

TEST(ToolPictures, OreOutlineVariesBySeedAndItsSpotsDoNot) {
  const auto three = record([] { draw_ore(0, 0, 1, PALETTE, 3); });
  const auto four = record([] { draw_ore(0, 0, 1, PALETTE, 4); });
  ASSERT_EQ(three.size(), 7u);
  ASSERT_EQ(four.size(), 7u);
  EXPECT_POINT(at(three[0], 0), 0, 1, TOL);
  const float spots[3][2] = {{1.6f, 4.4f}, {-4, 6.8f}, {7.2f, 2.4f}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_POINT(disc_centre(three[3 + i]), spots[i][0], spots[i][1], TOL);
    // Compared exactly between the two seeds, so the seed must not enter the spots' positions at
    // all.
    EXPECT_EQ(disc_centre(four[3 + i]), disc_centre(three[3 + i]));
    EXPECT_NEAR(three[3 + i].vertices[0].a, 178, 0);  // slot 0 at 0.7
  }
  // The seed does shape the outline, so its first corner has to differ between 3 and 4.
  EXPECT_NE(fan_corner(three[0], 0), fan_corner(four[0], 0));
  EXPECT_POINT(disc_centre(three[6]), -6, -4, TOL);
}

TEST(ToolPictures, ZeroScaleCollapsesPositionsWithoutFailing) {
  const auto meshes = record([] {
    draw_axe(5, 5, 0, PALETTE);
    draw_pickaxe(5, 5, 0, PALETTE);
    draw_hammer({5, 5, 1, 0, 0}, 0, PALETTE);
    draw_coin(5, 5, 0, 10);
    draw_ore(5, 5, 0, PALETTE, 1);
  });
  // Zero-width strokes of zero length may come out undefined (NaN) from the
  // primitives; every defined vertex sits on the origin.
  std::size_t defined = 0;
  for (const ShapeMesh& m : meshes) {
    for (const auto& v : m.vertices) {
      // A NaN compares unequal to everything, so it has to be skipped before the exact comparison
      // with 5.
      if (std::isnan(v.x) || std::isnan(v.y)) continue;
      ++defined;
      EXPECT_EQ(v.x, 5);
      EXPECT_EQ(v.y, 5);
    }
  }
  // Guards the skip above: if nearly all vertices were undefined, the loop would have had almost
  // nothing to test.
  EXPECT_GT(defined, 100u);
}

TEST(PicturesDeath, APaletteWithoutTheSlotsAPictureReadsStops) {
  const std::array<shapes::Colour, 2> two{INK, INK};
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program. The
  // child must end with code 1 and write a matching message to its error output.
  EXPECT_EXIT(draw_axe(0, 0, 1, two), testing::ExitedWithCode(1), "error: a picture's palette holds every slot it reads");
  // Seven slots are one too few for the wand, which pins the limit itself and not just a palette
  // that is far too short.
  EXPECT_EXIT(draw_wand({}, 1, first_seven_slots()), testing::ExitedWithCode(1), "palette holds every slot");
}

// The colours that icons 7 and 8 must use for the axe and pickaxe to come out identical.
const std::array<shapes::Colour, 6> WOOD{rgb(110, 68, 25), rgb(176, 118, 52), rgb(226, 174, 104),
                                         rgb(242, 205, 138), rgb(46, 26, 14),   rgb(85, 51, 29)};

TEST(SkillIcons, WoodcuttingAndMiningAreTheToolPictures) {
  // Icons are laid out for size 56, so size 70 means a tool scale of 70 / 56 = 1.25.
  EXPECT_TRUE(shapes::meshes_equal(record([] { draw_skill_icon(7, 30, 40, 70); }),
                                   record([] { draw_axe(30, 40, 70.0f / 56.0f, WOOD); })));
  EXPECT_TRUE(shapes::meshes_equal(record([] { draw_skill_icon(8, 30, 40, 70); }),
                                   record([] { draw_pickaxe(30, 40, 70.0f / 56.0f, WOOD); })));
  // Kinds run from 0 to 13; the first number past them draws nothing and must not fail.
  EXPECT_TRUE(record([] { draw_skill_icon(14, 0, 0, 56); }).empty());
}

TEST(SkillIcons, SizeScalesAndPositionMovesEveryPiece) {
  for (std::uint8_t kind = 0; kind < 14; ++kind) {
    SCOPED_TRACE(testing::Message() << "kind " << int(kind));
    const auto base = record([&] { draw_skill_icon(kind, 0, 0, 56); });
    const auto twice = record([&] { draw_skill_icon(kind, 0, 0, 112); });
    const auto moved = record([&] { draw_skill_icon(kind, 100, -50, 56); });
    ASSERT_FALSE(base.empty());
    // Equal mesh counts are required before the loop, which indexes all three recordings by the
    // count of the first.
    ASSERT_EQ(twice.size(), base.size());
    ASSERT_EQ(moved.size(), base.size());
    for (std::size_t m = 0; m < base.size(); ++m) {
      ASSERT_FALSE(base[m].vertices.empty());
      // One vertex stands for each mesh. Doubling the size must double its offset from the origin,
      // and moving the icon must add (100, -50) to it.
      const Point p = at(base[m], 0);
      EXPECT_POINT(at(twice[m], 0), 2 * p.x, 2 * p.y, 2e-4f);
      EXPECT_POINT(at(moved[m], 0), p.x + 100, p.y - 50, 2e-4f);
      // Widths double too: the first two vertices of a stroke or line lie a width apart.
      EXPECT_NEAR(dist(at(twice[m], 0), at(twice[m], 1)), 2 * dist(p, at(base[m], 1)), 5e-4f);
    }
  }
}

TEST(SkillIcons, HeartRunsFromItsNotchToItsTip) {
  const auto meshes = record([] { draw_skill_icon(0, 0, 0, 56); });
  ASSERT_EQ(meshes.size(), 4u);
  // The outline is a base heart scaled by 1.2 and moved down by 1: the notch is at 1 + 1.2 × -5 =
  // -5, the tip at 1 + 1.2 × 17 = 21.4 and the sides at 1.2 × 16 = 19.2 either way. Corners 0, 8,
  // 16 and 24 are the notch, right side, tip and left side.
  EXPECT_POINT(fan_corner(meshes[0], 0), 0, -5, TOL);
  EXPECT_POINT(fan_corner(meshes[0], 16), 0, 21.4f, TOL);
  EXPECT_POINT(fan_corner(meshes[0], 8), 19.2f, 1 + 1.2f * -4, TOL);
  EXPECT_NEAR(fan_corner(meshes[0], 24).x, -19.2f, TOL);
}

TEST(SkillIcons, SecondSwordIsTheFirstTurnedNotMirrored) {
  const auto meshes = record([] { draw_skill_icon(1, 0, 0, 56); });
  // The two swords must have the same number of meshes, so that mesh m of the first pairs with
  // mesh half + m of the second.
  ASSERT_EQ(meshes.size() % 2, 0u);
  const std::size_t half = meshes.size() / 2;
  // The sign of the turn matters: a mirrored sword could show a similar outline, but its vertices
  // would not match this rotation.
  const float turn = 1.24f, c = std::cos(turn), s = std::sin(turn);
  for (std::size_t m = 0; m < half; ++m) {
    const Point p = at(meshes[m], 0);
    const Point q = at(meshes[half + m], 0);
    // Both swords hang from (0, 1); the second is the first turned by 2 × 0.62.
    EXPECT_POINT(q, c * p.x - s * (p.y - 1), s * p.x + c * (p.y - 1) + 1, 2e-3f);
  }
  // The first sword's tip points up and to the left.
  const Point tip = fan_corner(meshes[0], 2);
  EXPECT_LT(tip.x, 0);
  // y grows downwards, so a tip that points up has a negative y.
  EXPECT_LT(tip.y, -15);
}

}  // namespace
}  // namespace dm::client
