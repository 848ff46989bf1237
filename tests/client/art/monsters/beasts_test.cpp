// The four beasts drawn link by link: the serpent's head and pieces, the
// tortoise's and drake's fixed roles, the gravelmaw's tube and maw.
#include <gtest/gtest.h>

#include <algorithm>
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

// Goes into every PartsMotion here, and the expected lengths are fractions of it.
constexpr float TILE = 48;

// Records a single link, but hands over the whole body, since a link's shape depends on its
// neighbours. The link may lie past the last position: the tests use that to check that nothing is
// drawn. The default motion is a body at rest.
std::vector<ShapeMesh> link_meshes(CreatureKind kind, const std::vector<Point>& positions, std::size_t link,
                                   float facing, PartsMotion motion = {TILE},
                                   const std::vector<std::uint8_t>& sizes = {}) {
  return record([&] { draw_multipart_creature(kind, {positions, sizes}, link, facing, motion); });
}

PartsMotion striking(float swing) {
  PartsMotion m{TILE};
  m.attack_swing = swing;
  return m;
}

// The n-th mesh (from 0) in the colour, or nullptr.
const ShapeMesh* nth_in(const std::vector<ShapeMesh>& meshes, const Colour& colour, std::size_t n) {
  for (const ShapeMesh& m : meshes) {
    // The countdown stands last in the condition, so only meshes of the right colour use it up: n
    // = 1 passes over the first match and returns the second. The pointer leads into the caller's
    // vector, which has to outlive it.
    if (!m.vertices.empty() && testing_creatures::same_rgba(m.vertices[0], colour) && n-- == 0) return &m;
  }
  return nullptr;
}

// Point k of a stroked polyline: the middle of its two vertices.
Point polyline_point(const ShapeMesh& mesh, std::size_t k) {
  // Point k uses vertices 2k and 2k + 1 with no bounds check, so the mesh needs at least 2k + 2 of
  // them.
  const auto& a = mesh.vertices[2 * k];
  const auto& b = mesh.vertices[2 * k + 1];
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// Gives the radius of a fan or disc when the centre is its own first vertex; a mesh without
// vertices gives 0.
float farthest_from(const ShapeMesh& mesh, Point centre) {
  float out = 0;
  for (const auto& v : mesh.vertices) out = std::max(out, std::hypot(v.x - centre.x, v.y - centre.y));
  return out;
}

// Each channel is a byte over 255, here 111, 138 and 46. Meshes are found by these colours, so
// they have to match what the drawing uses.
constexpr Colour SCALES{0.43529412f, 0.5411765f, 0.18039216f, 1};
constexpr Colour SPOT{0.3019608f, 0.39215687f, 0.1254902f, 1};

TEST(GreatSerpent, TheHeadLungesAQuarterOfItsWidthOnlyForAPositiveSwing) {
  const std::vector<Point> body{{200, 150}, {160, 150}, {120, 150}};
  const float facing = 0.7f;
  struct Case {
    float swing;
    std::uint8_t size;
    float lunge;  // in widths
  };
  // Swings of zero or below leave the head in place. At swing 1 a head of size 1 is 0.62 * 48 =
  // 29.76 wide and moves 7.44; size 2 doubles both, to 59.52 and 14.88.
  const Case cases[] = {{0, 1, 0}, {-0.4f, 1, 0}, {-1, 1, 0}, {0.5f, 1, 0.125f}, {1, 1, 0.25f}, {1, 2, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.swing) + " size " + std::to_string(c.size));
    const auto meshes = link_meshes(5, body, 0, facing, striking(c.swing), {c.size});
    // The band comes first in scale green, then the head's fan, centre first.
    const ShapeMesh* head = nth_in(meshes, SCALES, 1);
    ASSERT_NE(head, nullptr);
    const float w = 0.62f * static_cast<float>(c.size) * TILE;
    EXPECT_NEAR(head->vertices[0].x, 200 + c.lunge * w * std::cos(facing), 1e-3f);
    EXPECT_NEAR(head->vertices[0].y, 150 + c.lunge * w * std::sin(facing), 1e-3f);
    // Measured from the head's own moved centre, so the lunge cannot hide a change of radius: 0.72
    // * 29.76 is about 21.4 at size 1.
    EXPECT_NEAR(farthest_from(*head, {head->vertices[0].x, head->vertices[0].y}), 0.72f * w, 1e-2f);
  }
}

TEST(GreatSerpent, SpotsOnOddMiddleLinksTheTipOnTheLastUnlessALinkStandsOnTheOneBefore) {
  const Point a{100, 100}, b{140, 100}, c{180, 110};
  struct Case {
    const char* name;
    std::vector<Point> body;
    std::size_t link;
    std::size_t spots;
    std::size_t scale_meshes;  // the band, then the tip's fan and its disc
  };
  // Repeating point a leaves no distance to the link before, and with it go the spot or the tip;
  // only the band remains. The even case has a fourth point so that link 2 is not the last.
  const Case cases[] = {
      {"a middle odd link", {a, b, c}, 1, 1, 1},
      {"an even middle link", {a, b, c, {220, 110}}, 2, 0, 1},
      {"a middle link on the one before", {a, a, c}, 1, 0, 1},
      {"the last of two", {a, b}, 1, 0, 3},
      {"the last on the one before", {a, a}, 1, 0, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const auto meshes = link_meshes(5, k.body, k.link, 0);
    EXPECT_EQ(testing_creatures::count_colour(meshes, SPOT), k.spots);
    EXPECT_EQ(testing_creatures::count_colour(meshes, SCALES), k.scale_meshes);
  }
}

TEST(GreatSerpent, NeighbouringPiecesMeetAtTheMidpointWithTheSameWidth) {
  const std::vector<Point> body{{100, 100}, {140, 120}, {180, 100}};
  const std::vector<std::uint8_t> sizes{1, 2, 1};
  const auto first = link_meshes(5, body, 0, 0, {TILE}, sizes);
  const auto second = link_meshes(5, body, 1, 0, {TILE}, sizes);
  // Each band's vertices pair up side by side; the head's last pair and the
  // next piece's first pair lie on the same line through the midpoint.
  const auto& head_band = first[0].vertices;
  const auto& next_band = second[0].vertices;
  const auto width = [](const shapes::ShapeVertex& l, const shapes::ShapeVertex& r) {
    return std::hypot(l.x - r.x, l.y - r.y);
  };
  // Halfway between the first two links, (100, 100) and (140, 120).
  const Point mid{120, 110};
  // The band's last two vertices are the left and right edge of its far end.
  const auto& hl = head_band[head_band.size() - 2];
  const auto& hr = head_band.back();
  EXPECT_NEAR((hl.x + hr.x) / 2, mid.x, 1e-3f);
  EXPECT_NEAR((hl.y + hr.y) / 2, mid.y, 1e-3f);
  // The head keeps its own width; the piece after starts at the mean of both.
  EXPECT_NEAR(width(hl, hr), 0.62f * TILE, 1e-3f);
  // Sizes 1 and 2 average 1.5, so the second piece starts 0.62 * 48 * 1.5 = 44.64 wide, where the
  // head's band ends at 29.76.
  EXPECT_NEAR(width(next_band[0], next_band[1]), 0.62f * TILE * 1.5f, 1e-3f);
}

TEST(FixedRoleBeasts, PiecesNeedTheirPositions) {
  const std::vector<Point> six{{200, 100}, {150, 100}, {100, 100}, {60, 110}, {150, 140}, {150, 60}};
  const auto first = [&](std::size_t n) {
    return std::vector<Point>(six.begin(), six.begin() + static_cast<std::ptrdiff_t>(n));
  };
  struct Case {
    const char* name;
    CreatureKind kind;
    std::size_t positions;
    std::size_t link;
    bool draws;
  };
  // Two limits are tried apart. With too few positions a piece is left out, and the head needs a
  // second one besides its own. With all six given, the tortoise still stops after three pieces.
  const Case cases[] = {
      {"tortoise of one: no head", 6, 1, 0, false},     {"tortoise of two: the head", 6, 2, 0, true},
      {"tortoise of two: the body", 6, 2, 1, true},     {"tortoise of two: no tail", 6, 2, 2, false},
      {"tortoise of three: the tail", 6, 3, 2, true},   {"tortoise: no fourth piece", 6, 6, 3, false},
      {"drake of one: no head", 7, 1, 0, false},        {"drake of two: the head", 7, 2, 0, true},
      {"drake of two: the body", 7, 2, 1, true},        {"drake of two: no tail", 7, 2, 2, false},
      {"drake of six: the second wing", 7, 6, 5, true}, {"drake: no seventh piece", 7, 6, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(!link_meshes(c.kind, first(c.positions), c.link, 0.3f).empty(), c.draws);
  }
}

TEST(FixedRoleBeasts, TheHeadReachesForwardOnABlowAndDrawsBackDying) {
  const std::vector<Point> body{{200, 100}, {150, 100}, {100, 100}};
  constexpr Colour TORTOISE_SHINE{0.8039216f, 0.84705883f, 0.6901961f, 1};
  constexpr Colour DRAKE_SHINE{0.9490196f, 0.6431373f, 0.57254905f, 1};
  struct Case {
    CreatureKind kind;
    float swing, fall;
    float reach;  // tiles along the facing
  };
  // Blow and fall add up: for kind 6 at swing 1 and fall 1 the reach is 0.25 - 0.4 = -0.15. A
  // negative swing adds nothing.
  const Case cases[] = {{6, 1, 0, 0.25f}, {6, -1, 0, 0}, {6, 0, 1, -0.4f}, {6, 1, 1, -0.15f},
                        {7, 1, 0, 0.3f},  {7, -1, 0, 0}, {7, 0, 1, -0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.swing) + " " + std::to_string(c.fall));
    const Colour& shine = c.kind == 6 ? TORTOISE_SHINE : DRAKE_SHINE;
    // The head's specular spot moves with the head; looking down the screen
    // forward is +y, squashed by 0.55.
    const auto spot = [&](float swing, float fall) {
      PartsMotion m{TILE};
      m.attack_swing = swing;
      m.fall = fall;
      const auto meshes = link_meshes(c.kind, body, 0, PI / 2, m);
      const ShapeMesh* mesh = nth_in(meshes, shine, 0);
      // The vertex is returned by value because the meshes end with the lambda.
      return mesh != nullptr ? mesh->vertices[0] : shapes::ShapeVertex{};
    };
    const auto rest = spot(0, 0);
    const auto moved = spot(c.swing, c.fall);
    EXPECT_NEAR(moved.x - rest.x, 0, 1e-3f);
    // Only the difference from rest is compared, so the spot's own place on the head does not
    // matter. A reach of 0.25 comes to 0.55 * 0.25 * 48 = 6.6 down the screen.
    EXPECT_NEAR(moved.y - rest.y, 0.55f * c.reach * TILE, 1e-3f);
  }
}

TEST(Drake, AWingOnTheBodysOwnSpotStillDrawsItsTipAboveIt) {
  constexpr Colour BONE{0.23137255f, 0.08235294f, 0.08235294f, 1};
  const Point body{150, 120};
  struct Case {
    const char* name;
    Point wing;
    Point tip;
  };
  // The tip lies 0.8 of a tile beyond the wing, on the line from the body, and is then raised by
  // 0.6 of a tile. Beside the body that is 200 + 38.4 - 28.8 = 209.6. On the body there is no line
  // to follow, so only the raise is left: 120 - 28.8 = 91.2.
  const Case cases[] = {
      {"on the body", body, {150, 120 - 0.6f * TILE}},
      {"beside it", {150, 200}, {150, 200 + 0.8f * TILE - 0.6f * TILE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Point> six{{200, 120}, body, {100, 120}, {60, 130}, c.wing, {150, 40}};
    const auto meshes = link_meshes(7, six, 4, 0);
    const ShapeMesh* arm = nth_in(meshes, BONE, 0);
    ASSERT_NE(arm, nullptr);
    // Eighteen vertices are nine points, so point 8 below is the arm's last.
    ASSERT_EQ(arm->vertices.size(), 18u);
    const Point tip = polyline_point(*arm, 8);
    EXPECT_NEAR(tip.x, c.tip.x, 1e-3f);
    EXPECT_NEAR(tip.y, c.tip.y, 1e-3f);
    // A wing on the body gives a direction of zero length, and dividing by that would put NaN into
    // the vertices.
    EXPECT_TRUE(testing_creatures::all_finite(std::vector(arm->vertices)));
  }
}

constexpr Colour MAW_RIM{0.2901961f, 0.18431373f, 0.14901961f, 1};
constexpr Colour HIDE{0.5764706f, 0.40784314f, 0.3529412f, 1};
constexpr Colour STONE{0.5176471f, 0.28627452f, 0.16470589f, 1};

TEST(Gravelmaw, TheMawOpensWithAPositiveSwingOnly) {
  const std::vector<Point> body{{200, 150}, {160, 150}, {120, 150}, {80, 150}};
  struct Case {
    float swing;
    float open;
  };
  // The opening is 0.85 plus 0.2 times the positive part of the swing, so 0.5 gives 0.95 and 1
  // gives 1.05.
  const Case cases[] = {{-1, 0.85f}, {-0.2f, 0.85f}, {0, 0.85f}, {0.5f, 0.95f}, {1, 1.05f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.swing);
    const auto meshes = link_meshes(8, body, 0, 0.4f, striking(c.swing));
    const ShapeMesh* rim = nth_in(meshes, MAW_RIM, 0);
    ASSERT_NE(rim, nullptr);
    const float w = 0.86f * TILE;
    // The rim is a fan around its first vertex. With w = 41.28 its radius grows from about 14.7 at
    // rest to 18.2 at full swing.
    EXPECT_NEAR(farthest_from(*rim, {rim->vertices[0].x, rim->vertices[0].y}), 0.42f * w * c.open, 1e-2f);
  }
}

TEST(Gravelmaw, CreasesAndGravelOnlyWhereALinkHasAStretchOfItsOwn) {
  // Link 2 stands on link 1's spot (closer than 0.05 of a tile).
  const std::vector<Point> body{{300, 150}, {260, 150}, {261, 150}, {220, 160}, {180, 150}, {140, 150}};
  struct Case {
    std::size_t link;
    std::size_t creases;  // the maw's rim shares the crease colour
    std::size_t stones;
  };
  // Link 0's single match is the rim of the maw. Link 2 is 1 unit from link 1, under the limit of
  // 0.05 * 48 = 2.4, and gets neither crease nor stone; the last link has none either.
  const Case cases[] = {{0, 1, 0}, {1, 1, 1}, {2, 0, 0}, {3, 1, 2}, {4, 1, 0}, {5, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const auto meshes = link_meshes(8, body, c.link, 0);
    EXPECT_EQ(testing_creatures::count_colour(meshes, MAW_RIM), c.creases);
    EXPECT_EQ(testing_creatures::count_colour(meshes, STONE), c.stones);
  }
}

TEST(Gravelmaw, OnlyTheSixteenLinksABodyPlacesAreDrawn) {
  std::vector<Point> body;
  for (int i = 0; i < 20; ++i) body.push_back({600 - 30.0f * static_cast<float>(i), 200});
  EXPECT_FALSE(link_meshes(8, body, 15, 0).empty());
  // Link 16 does have a position in this body of twenty, so it is the limit on links that leaves
  // it out.
  EXPECT_TRUE(link_meshes(8, body, 16, 0).empty());
  // The sixteenth is the tail's last link, as in a body of sixteen.
  const std::vector<Point> sixteen(body.begin(), body.begin() + 16);
  EXPECT_TRUE(shapes::meshes_equal(link_meshes(8, body, 15, 0), link_meshes(8, sixteen, 15, 0)));
}

TEST(Gravelmaw, JointsAtBothEndsOfAOneLinkBodyAndWhereTheTubeFoldsBack) {
  // A hide disc at each joint, then the hide band.
  const auto joints = [](const std::vector<Point>& body, std::size_t link) {
    // The one taken off is the hide band itself, so the result counts joints only if the link
    // draws its band.
    return testing_creatures::count_colour(link_meshes(8, body, link, 0), HIDE) - 1;
  };
  // A single link is both head and tail, so it carries the joints of both ends.
  EXPECT_EQ(joints({{200, 150}}, 0), 2u);
  const std::vector<Point> straight{{300, 150}, {260, 150}, {220, 150}, {180, 150}, {140, 150}};
  EXPECT_EQ(joints(straight, 2), 0u);
  // Doubling back on itself: one of the middle links takes the fold's joint.
  const std::vector<Point> hairpin{{300, 150}, {260, 150}, {220, 150}, {260, 152}, {300, 154}};
  std::size_t middle = 0;
  // The first and last links are skipped because the joints at the body's ends would count as
  // well. The sum over the links between leaves open which of them draws the fold's joint.
  for (std::size_t link = 1; link + 1 < hairpin.size(); ++link) middle += joints(hairpin, link);
  EXPECT_GE(middle, 1u);
}

}  // namespace
}  // namespace dm::client
