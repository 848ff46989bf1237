// The ironshell tortoise and the barmling: how they turn, walk, strike and
// die.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/angles.hpp"
#include "client/art/monsters/bodies.hpp"
#include "client/art/monsters/kit.hpp"
#include "creature_fixture.hpp"

namespace dm::client {
namespace {

using base::PI;
using shapes::Colour;
using shapes::Point;
using shapes::ShapeMesh;
using testing_creatures::record;

// Draws one creature body at a fixed spot and size, 48 pixels, and hands back the recorded meshes,
// so each test varies only the kind, the facing and the motion. Kind 4 is the tortoise and kind 3
// the barmling, and an omitted motion means standing still. The tests then recognise parts by
// their colour, their vertex count or their place in the drawing order. That ties them to the
// drawing code: a new mesh ahead of the legs or a changed colour there needs the matching change
// here.
std::vector<ShapeMesh> shell_body_meshes(CreatureKind kind, float facing, CreatureMotion motion = {}) {
  return record([&] { draw_creature_body({kind, 240, 160, facing, 48, motion}); });
}

constexpr Colour PLATE_LINE{0.16862746f, 0.1882353f, 0.17254902f, 1};
constexpr Colour WHITE{1, 1, 1, 1};

// A leg is a limb stroke: three capped lines of three meshes each; the
// outline line's far end disc is the foot.
float foot_x(const std::vector<ShapeMesh>& meshes, std::size_t drawn) {
  // One mesh precedes the legs, each leg takes nine, and the far disc is the third mesh of a leg's
  // first line. The second leg drawn is therefore read from mesh 1 + 9 + 2 = 12.
  return meshes[1 + 9 * drawn + 2].vertices[0].x;
}

TEST(IronshellTortoise, DiagonalFeetSwingTogetherOverTwoTiles) {
  // Looking right the legs are drawn (0.12, −0.14), (−0.12, −0.14), (0.12, 0.14),
  // (−0.12, 0.14): the second, fourth, first and third table entries.
  const auto still = shell_body_meshes(4, 0);
  // 0.035 of the body size, 1.68 pixels at size 48.
  const float swing = 0.035f * 48;
  struct Case {
    float phase;
    std::array<float, 4> moved;
  };
  // Legs 0 and 3 in drawing order are diagonal to each other and move back while 1 and 2 move
  // forward. The swing peaks half way through a tile and is zero again at phase 1, so a single
  // tile is only half the cycle.
  const Case cases[] = {{0.5f, {-swing, swing, swing, -swing}}, {0, {0, 0, 0, 0}}, {1, {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    CreatureMotion walk;
    walk.moving = 1;
    walk.walk_phase = c.phase;
    const auto walking = shell_body_meshes(4, 0, walk);
    for (std::size_t leg = 0; leg < 4; ++leg) {
      // Subtracting the standing foot removes each leg's own rest position and leaves just the
      // swing.
      EXPECT_NEAR(foot_x(walking, leg) - foot_x(still, leg), c.moved[leg], 1e-3f) << leg;
    }
  }
}

TEST(IronshellTortoise, TheShellsVisiblePlatesAndTheEyesThatFaceUs) {
  // Plate lines are capped lines: a line quad of four vertices, two discs.
  const auto meshes = shell_body_meshes(4, 0);
  std::vector<std::pair<Point, Point>> hexagon, thin;
  for (const ShapeMesh& m : meshes) {
    // Four vertices pick out the line quads and leave out the discs that cap them.
    if (m.vertices.size() != 4 || !testing_creatures::same_rgba(m.vertices[0], PLATE_LINE)) continue;
    const auto& v = m.vertices;
    // The first two vertices lie across the start of the line and the last two across its end, so
    // the midpoints give back the line's two end points.
    const std::pair<Point, Point> ends{{(v[0].x + v[1].x) / 2, (v[0].y + v[1].y) / 2},
                                       {(v[2].x + v[3].x) / 2, (v[2].y + v[3].y) / 2}};
    // The quad's breadth is the stroke width, and 1.4 marks the hexagon's edges among lines of the
    // same colour.
    const float width = std::hypot(v[0].x - v[1].x, v[0].y - v[1].y);
    (std::fabs(width - 1.4f) < 1e-3f ? hexagon : thin).push_back(ends);
  }
  EXPECT_EQ(hexagon.size(), 6u);
  // A spoke starts on a corner of the hexagon; the rim's edges do not.
  const auto on_hexagon = [&](Point p) {
    // Testing edge starts alone is enough: round a closed hexagon each corner is the start of one
    // edge.
    return std::any_of(hexagon.begin(), hexagon.end(),
                       [&](const auto& e) { return std::hypot(e.first.x - p.x, e.first.y - p.y) < 1e-3f; });
  };
  const auto spokes = std::count_if(thin.begin(), thin.end(), [&](const auto& e) { return on_hexagon(e.first); });
  EXPECT_EQ(spokes, 5);
  EXPECT_EQ(static_cast<std::ptrdiff_t>(thin.size()) - spokes, 9);

  struct Case {
    const char* name;
    float facing;
    std::size_t eyes;
  };
  const Case cases[] = {{"right", 0, 1}, {"left", PI, 1}, {"towards us", PI / 2, 2}, {"away", -PI / 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This counts meshes drawn, not what can be seen. Looking away, both eyes are still drawn,
    // although the shell is painted over the head afterwards.
    EXPECT_EQ(testing_creatures::count_colour(shell_body_meshes(4, c.facing), WHITE), c.eyes);
  }
}

TEST(IronshellTortoise, ASwingThatIsNotANumberCountsAsNone) {
  CreatureMotion broken;
  broken.attack_swing = NAN;
  const auto meshes = shell_body_meshes(4, 0.6f, broken);
  // A NaN that reached even one vertex would make this differ from the standing body.
  EXPECT_TRUE(shapes::meshes_equal(meshes, shell_body_meshes(4, 0.6f)));
}

TEST(IronshellTortoise, LookingAwayTheHeadGoesUnderTheShell) {
  constexpr Colour SHELL_BASE{0.36078432f, 0.4f, 0.36862746f, 1};
  constexpr Colour HEAD_SHINE{0.8156863f, 0.8156863f, 0.6431373f, 1};
  // The two side views are not alike: facing right the head is drawn over the shell, facing left
  // under it.
  for (const auto& [facing, head_first] :
       {std::pair{0.0f, false}, std::pair{PI, true}, std::pair{-PI / 2, true}, std::pair{PI / 2, false}}) {
    SCOPED_TRACE(facing);
    const std::string letters =
        testing_creatures::colour_letters(shell_body_meshes(4, facing), {{SHELL_BASE, 's'}, {HEAD_SHINE, 'h'}});
    EXPECT_EQ(letters.find('h') < letters.find('s'), head_first);
  }
}

constexpr Colour BUBBLE_GLINT{1, 0.9647059f, 0.8627451f, 1};
constexpr Colour FOAM{0.9372549f, 0.90588236f, 0.83137256f, 1};
constexpr Colour MOUTH{0.22745098f, 0.101960786f, 0.023529412f, 1};

TEST(Barmling, OnlyTheBubblesOnTheViewersHalfRise) {
  for (const auto& [facing, bubbles] : {std::pair{0.0f, 3u}, std::pair{PI / 2, 4u}, std::pair{PI, 3u}}) {
    SCOPED_TRACE(facing);
    EXPECT_EQ(testing_creatures::count_colour(shell_body_meshes(3, facing), BUBBLE_GLINT), bubbles);
  }
}

TEST(Barmling, TheFaceAndTheFoamComeAndGoWithTheBlowAndTheFall) {
  struct Case {
    const char* name;
    float swing, fall;
    std::size_t whites;  // the open eyes' glints and the foam's shine
    std::size_t mouths;  // an open mouth
    bool foam;
  };
  // At rest the three whites are two eye glints and the foam's shine. A full strike or a fall
  // loses the glints and leaves 1, and at a fall of 0.9 the foam goes too, leaving 0. The mouth
  // already opens in the wind-up, while the glints are still there.
  const Case cases[] = {
      {"still", 0, 0, 3, 0, true},
      {"winding back", 0.3f, 0, 3, 1, true},
      {"striking", 1, 0, 1, 1, true},
      {"falling: eyes shut", 0, 0.3f, 1, 0, true},
      {"fallen further: no face", 0, 0.7f, 1, 0, true},
      {"nearly flat: no foam", 0, 0.9f, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreatureMotion m;
    m.attack_swing = c.swing;
    m.fall = c.fall;
    // Facing the viewer, so that both eyes and the mouth are on the visible side.
    const auto meshes = shell_body_meshes(3, PI / 2, m);
    EXPECT_EQ(testing_creatures::count_colour(meshes, WHITE), c.whites);
    EXPECT_EQ(testing_creatures::count_colour(meshes, MOUTH), c.mouths);
    EXPECT_EQ(testing_creatures::count_colour(meshes, FOAM) > 0, c.foam);
  }
}

}  // namespace
}  // namespace dm::client
