// The chicken, the cow and the sheep: what is drawn over what as they turn, and how
// their motion moves their parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/angles.hpp"
#include "client/art/monsters/bodies.hpp"
#include "client/art/monsters/kit.hpp"
#include "creature_fixture.hpp"

namespace dm::client {
namespace {

using base::PI;
using shapes::Colour;
using shapes::ShapeMesh;
using testing_creatures::colour_letters;
using testing_creatures::record;

std::vector<ShapeMesh> body_meshes(CreatureKind kind, float facing, CreatureMotion motion = {}) {
  return record([&] { draw_creature_body({kind, 240, 160, facing, 48, motion}); });
}

// Chicken colours: o outline, P plumage, L plumage light, F feather line,
// G leg, D leg dark, R comb red, B beak, W white, S shadow.
std::string chicken_letters(float facing) {
  return colour_letters(body_meshes(0, facing),
                        {{creature_outline_colour, 'o'},
                         {{0.89411765f, 0.87058824f, 0.8156863f, 1}, 'P'},
                         {{0.96862745f, 0.95686275f, 0.9254902f, 1}, 'L'},
                         {{0.56078434f, 0.5294118f, 0.47843137f, 1}, 'F'},
                         {{0.8784314f, 0.5647059f, 0.18039216f, 1}, 'G'},
                         {{0.6039216f, 0.35686275f, 0.0627451f, 1}, 'D'},
                         {{0.8509804f, 0.3137255f, 0.24705882f, 1}, 'R'},
                         {{0.9098039f, 0.64705884f, 0.1882353f, 1}, 'B'},
                         {{1, 1, 1, 1}, 'W'},
                         {SHADOW_COLOUR, 'S'}});
}

TEST(Chicken, PartsAndHeadFeaturesFollowTheirDepth) {
  // A leg: its outline and fill (3 meshes each as capped lines), three toes.
  const std::string leg = "DDDGGGDDDDDDDDD";
  const std::string body = "oooPPPLLLF";
  const std::string tail = "PoF";
  const std::string head = "oLWoooRRR";
  const std::string beak = "BooR";  // beak, its outline, the wattle
  const std::string eye = "o";
  struct Case {
    const char* name;
    float facing;
    std::string letters;
  };
  const Case cases[] = {
      {"looking right: list order, the right eye only", 0, "S" + leg + leg + body + tail + head + beak + eye},
      {"towards the viewer: both eyes before the beak", PI / 2,
       "S" + leg + leg + tail + body + head + eye + eye + beak},
      {"away: no eye, head first, beak before it", -PI / 2, "S" + leg + leg + beak + head + body + tail},
  };
  for (const Case& c : cases) EXPECT_EQ(chicken_letters(c.facing), c.letters) << c.name;
}

TEST(Chicken, TheBeakIsATriangleFromTheSideAndFourPointsEndOn) {
  // The beak's fan has one triangle per edge: three or four.
  for (const auto& [facing, triangles] : {std::pair{0.0f, 3u}, std::pair{PI, 3u}, std::pair{PI / 2, 4u}}) {
    const auto meshes = body_meshes(0, facing);
    std::size_t found = 0;
    for (const ShapeMesh& m : meshes) {
      if (testing_creatures::same_rgba(m.vertices[0], {0.9098039f, 0.64705884f, 0.1882353f, 1})) {
        found = m.indices.size() / 3;
      }
    }
    EXPECT_EQ(found, triangles) << facing;
  }
}

TEST(Chicken, TheFarLegIsDrawnFirst) {
  // Looking right the left leg is the far one, looking left the right leg:
  // either way the first hip lies up the screen.
  for (const float facing : {0.0f, 0.5f, PI, PI - 0.5f}) {
    const auto meshes = body_meshes(0, facing);
    // meshes[1] is the first leg's outline quad, meshes[16] the second's.
    const float first_y = meshes[1].vertices[0].y + meshes[1].vertices[1].y;
    const float second_y = meshes[16].vertices[0].y + meshes[16].vertices[1].y;
    EXPECT_LT(first_y, second_y) << facing;
  }
}

// For meshes drawn twice with the same structure, how far each one moved
// in y, or NaN when its vertices moved apart.
std::vector<float> y_shifts(const std::vector<ShapeMesh>& a, const std::vector<ShapeMesh>& b) {
  std::vector<float> out;
  for (std::size_t i = 0; i < a.size(); ++i) {
    float shift = b[i].vertices[0].y - a[i].vertices[0].y;
    for (std::size_t v = 0; v < a[i].vertices.size(); ++v) {
      if (std::fabs(b[i].vertices[v].x - a[i].vertices[v].x) > 1e-3f ||
          std::fabs(b[i].vertices[v].y - a[i].vertices[v].y - shift) > 1e-3f) {
        shift = NAN;
      }
    }
    out.push_back(shift);
  }
  return out;
}

TEST(Chicken, ADeadChickenSinksAboveItsFeet) {
  CreatureMotion dead;
  dead.fall = 1;
  const auto up = body_meshes(0, 0.4f);
  const auto down = body_meshes(0, 0.4f, dead);
  ASSERT_EQ(up.size(), down.size());
  const std::vector<float> shifts = y_shifts(up, down);
  const float drop = 0.189f * 48;
  EXPECT_EQ(shifts[0], 0);  // the shadow
  for (std::size_t leg = 0; leg < 2; ++leg) {
    const std::size_t first = 1 + 15 * leg;
    for (std::size_t i = first + 6; i < first + 15; ++i) EXPECT_EQ(shifts[i], 0) << i;  // the toes
    EXPECT_NEAR(shifts[first + 1], drop, 1e-3f);  // the hip's end disc
    EXPECT_EQ(shifts[first + 2], 0);              // the foot's
  }
  for (std::size_t i = 31; i < shifts.size(); ++i) EXPECT_NEAR(shifts[i], drop, 1e-3f) << i;
}

TEST(Chicken, AStrikePecksForwardAndDown) {
  CreatureMotion strike;
  strike.attack_swing = 1;
  const auto rest = body_meshes(0, 0);
  const auto blow = body_meshes(0, 0, strike);
  // The head's outline circle, after the shadow, legs, body and tail.
  const std::size_t head = 1 + 30 + 10 + 3;
  const auto centre = [](const ShapeMesh& m) { return m.vertices[0]; };  // a fan's centre comes first
  EXPECT_NEAR(centre(blow[head]).x - centre(rest[head]).x, 0.08f * 48, 1e-3f);
  EXPECT_NEAR(centre(blow[head]).y - centre(rest[head]).y, 0.17f * 48, 1e-3f);
}

// Cow colours by the parts that alone use them.
struct CowOrder {
  std::string letters;
  std::size_t first(char c) const { return letters.find(c); }
  std::size_t last(char c) const { return letters.rfind(c); }
};

CowOrder cow_order(float facing, CreatureMotion motion = {}) {
  return {colour_letters(body_meshes(1, facing, motion),
                         {{creature_outline_colour, 'o'},
                          {{0.9137255f, 0.8980392f, 0.8627451f, 1}, 'H'},     // hide: the body
                          {{0.84705883f, 0.8235294f, 0.7764706f, 1}, 'G'},    // legs and tail
                          {{0.16862746f, 0.14901961f, 0.13333334f, 1}, 'V'},  // hooves
                          {{0.2901961f, 0.26666668f, 0.23529412f, 1}, 'E'},   // head light
                          {{0.22745098f, 0.20784314f, 0.18431373f, 1}, 'A'},  // ears
                          {{0.9098039f, 0.6392157f, 0.65882355f, 1}, 'K'},    // udder, muzzle
                          {{0.95686275f, 0.76862746f, 0.76862746f, 1}, 'M'},  // muzzle light
                          {{1, 1, 1, 1}, 'W'},                                 // eye glints
                          {{0.8509804f, 0.79607844f, 0.6509804f, 1}, 'N'}})};  // horns
}

TEST(Cow, LookingAwayTheHeadComesFirstWithTheMuzzleUnderItAndNoEye) {
  const CowOrder away = cow_order(-PI / 2);
  EXPECT_LT(away.first('M'), away.first('E'));  // muzzle, then head
  EXPECT_LT(away.last('N'), away.first('H'));   // head (horns last) before the body
  EXPECT_LT(away.first('H'), away.last('G'));   // the tail after the body
  EXPECT_EQ(away.first('W'), std::string::npos);
  EXPECT_EQ(away.letters.find('K'), away.first('M') - 1);  // the muzzle's only: no udder end-on
}

TEST(Cow, SeenFromTheSideOneEyeAndTheUdderShow) {
  const CowOrder side = cow_order(0);
  EXPECT_EQ(std::count(side.letters.begin(), side.letters.end(), 'W'), 1);
  EXPECT_EQ(std::count(side.letters.begin(), side.letters.end(), 'K'), 2);  // udder and muzzle
  // Body, tail, head in list order: the body's hide before the tail's last leg-coloured stroke.
  EXPECT_LT(side.first('H'), side.last('G'));
  EXPECT_LT(side.last('G'), side.first('E'));
  // Head list: left ear, head, muzzle, right ear, right eye.
  const std::size_t ear1 = side.first('A'), ear2 = side.last('A');
  EXPECT_LT(ear1, side.first('E'));
  EXPECT_LT(side.first('M'), ear2);
  EXPECT_LT(ear2, side.first('W'));
  const CowOrder front = cow_order(PI / 2);
  EXPECT_EQ(std::count(front.letters.begin(), front.letters.end(), 'W'), 2);
  EXPECT_EQ(std::count(front.letters.begin(), front.letters.end(), 'K'), 1);
  EXPECT_LT(front.last('G'), front.first('H'));  // tail, body, head
}

TEST(Cow, ADeadCowSinksAboveItsHoovesAndKnees) {
  CreatureMotion dead;
  dead.fall = 1;
  const auto up = body_meshes(1, 2.0f);
  const auto down = body_meshes(1, 2.0f, dead);
  ASSERT_EQ(up.size(), down.size());
  const std::vector<float> shifts = y_shifts(up, down);
  const float drop = 0.294f * 48;
  EXPECT_EQ(shifts[0], 0);  // the shadow
  // Each leg: outline (quad and two discs), the leg line, the hoof (three).
  for (std::size_t leg = 0; leg < 4; ++leg) {
    const std::size_t first = 1 + 7 * leg;
    EXPECT_NEAR(shifts[first + 1], drop, 1e-3f);  // the top's disc
    EXPECT_EQ(shifts[first + 2], 0);              // the foot's
    for (std::size_t i = first + 4; i < first + 7; ++i) EXPECT_EQ(shifts[i], 0) << i;
  }
  for (std::size_t i = 29; i < shifts.size(); ++i) EXPECT_NEAR(shifts[i], drop, 1e-3f) << i;
}

TEST(Cow, DiagonalPairsStepTogetherAndABlowMovesTheFeetLess) {
  // The hoof's foot-end disc of each leg, in the drawing order at facing 0:
  // front left, rear left, front right, rear right.
  const auto hoof_x = [](const std::vector<ShapeMesh>& m, std::size_t leg) { return m[1 + 7 * leg + 6].vertices[0].x; };
  const auto still = body_meshes(1, 0);
  CreatureMotion walk;
  walk.moving = 1;
  walk.walk_phase = 0.5f;
  const auto walking = body_meshes(1, 0, walk);
  const float step = 0.05f * 48;
  EXPECT_NEAR(hoof_x(walking, 0) - hoof_x(still, 0), -step, 1e-3f);  // front left back
  EXPECT_NEAR(hoof_x(walking, 1) - hoof_x(still, 1), step, 1e-3f);   // rear left forward
  EXPECT_NEAR(hoof_x(walking, 2) - hoof_x(still, 2), step, 1e-3f);   // front right forward
  EXPECT_NEAR(hoof_x(walking, 3) - hoof_x(still, 3), -step, 1e-3f);  // rear right back
  walk.walk_phase = 1;
  const auto stopped = body_meshes(1, 0, walk);
  for (std::size_t leg = 0; leg < 4; ++leg) EXPECT_NEAR(hoof_x(stopped, leg), hoof_x(still, leg), 1e-3f);

  CreatureMotion strike;
  strike.attack_swing = 1;
  const auto blow = body_meshes(1, 0, strike);
  EXPECT_NEAR(hoof_x(blow, 0) - hoof_x(still, 0), 0.032f * 48, 1e-3f);
  // The body outline's rear disc: 0.08 forward.
  EXPECT_NEAR(blow[31].vertices[0].x - still[31].vertices[0].x, 0.08f * 48, 1e-3f);
}

TEST(Cow, TheTailSwishesWithTheClockWalkingOrNot) {
  CreatureMotion later;
  later.clock = 0.7f;
  const auto now = body_meshes(1, PI / 2);
  const auto then = body_meshes(1, PI / 2, later);
  ASSERT_EQ(now.size(), then.size());
  // Looking at the viewer the tail is drawn first after the legs: its outline stroke.
  const ShapeMesh& a = now[29];
  const ShapeMesh& b = then[29];
  EXPECT_NE(a.vertices.back().x, b.vertices.back().x);
}

TEST(Sheep, ADeadSheepSinksAboveItsHooves) {
  CreatureMotion dead;
  dead.fall = 1;
  const auto up = body_meshes(2, 0.4f);
  const auto down = body_meshes(2, 0.4f, dead);
  ASSERT_EQ(up.size(), down.size());
  const std::vector<float> shifts = y_shifts(up, down);
  const float drop = 0.204f * 48;
  EXPECT_EQ(shifts[0], 0);  // the shadow
  // Each leg: its outline, its fill and the hoof, three meshes each as capped lines.
  for (std::size_t leg = 0; leg < 4; ++leg) {
    const std::size_t first = 1 + 9 * leg;
    EXPECT_NEAR(shifts[first + 1], drop, 1e-3f);  // the top's disc
    EXPECT_EQ(shifts[first + 2], 0);              // the foot's
    for (std::size_t i = first + 6; i < first + 9; ++i) EXPECT_EQ(shifts[i], 0) << i;  // the hoof
  }
  for (std::size_t i = 37; i < shifts.size(); ++i) EXPECT_NEAR(shifts[i], drop, 1e-3f) << i;
}

TEST(Sheep, WalkingLiftsTheWoolAndStepsInDiagonalPairs) {
  // Looking right the legs go front left, rear left, front right, rear right.
  const auto hoof_x = [](const std::vector<ShapeMesh>& m, std::size_t leg) { return m[1 + 9 * leg + 8].vertices[0].x; };
  const auto still = body_meshes(2, 0);
  CreatureMotion walk;
  walk.moving = 1;
  walk.walk_phase = 0.5f;
  const auto walking = body_meshes(2, 0, walk);
  const float step = 0.045f * 48;
  const float expected[] = {-step, step, step, -step};
  for (std::size_t leg = 0; leg < 4; ++leg) {
    EXPECT_NEAR(hoof_x(walking, leg) - hoof_x(still, leg), expected[leg], 1e-3f);
  }
  // The first puff's outline disc.
  EXPECT_NEAR(walking[37].vertices[0].y - still[37].vertices[0].y, -0.014f * 48, 1e-3f);
  // Standing, the clock moves nothing.
  CreatureMotion later;
  later.clock = 5.3f;
  EXPECT_TRUE(shapes::meshes_equal(still, body_meshes(2, 0, later)));
}

TEST(Sheep, TheHeadGoesBehindTheWoolLookingAwayAndShowsTheEyesThatFaceUs) {
  constexpr Colour WOOL{0.79607844f, 0.7411765f, 0.6117647f, 1};
  constexpr Colour FACE_LIGHT{0.27450982f, 0.26666668f, 0.2901961f, 1};
  struct Case {
    const char* name;
    float facing;
    bool head_first;
    std::size_t eyes;
  };
  const Case cases[] = {{"looking right", 0, false, 1}, {"towards us", PI / 2, false, 2}, {"away", -PI / 2, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string letters =
        colour_letters(body_meshes(2, c.facing), {{WOOL, 'w'}, {FACE_LIGHT, 'f'}, {{1, 1, 1, 1}, 'W'}});
    EXPECT_EQ(letters.find('f') < letters.find('w'), c.head_first);
    EXPECT_EQ(std::count(letters.begin(), letters.end(), 'W'), static_cast<std::ptrdiff_t>(c.eyes));
  }
}

TEST(SingleBodies, EverythingScalesWithSize) {
  // Drawn about the origin, every primitive's first vertex (a centre, or a
  // line's first corner) halves with the size, hairline margins included.
  CreatureMotion walk;
  walk.moving = 1;
  walk.walk_phase = 0.3f;
  walk.attack_swing = 0.7f;
  for (const CreatureKind kind : std::array<CreatureKind, 5>{0, 1, 2, 3, 4}) {
    for (const float facing : {0.0f, 1.0f, PI / 2, -2.5f}) {
      SCOPED_TRACE(std::to_string(kind) + " " + std::to_string(facing));
      const auto big = record([&] { draw_creature_body({kind, 0, 0, facing, 96, walk}); });
      const auto small = record([&] { draw_creature_body({kind, 0, 0, facing, 48, walk}); });
      ASSERT_EQ(big.size(), small.size());
      for (std::size_t i = 0; i < big.size(); ++i) {
        EXPECT_NEAR(small[i].vertices[0].x, big[i].vertices[0].x / 2, 1e-3f) << i;
        EXPECT_NEAR(small[i].vertices[0].y, big[i].vertices[0].y / 2, 1e-3f) << i;
      }
    }
  }
}

}  // namespace
}  // namespace dm::client
