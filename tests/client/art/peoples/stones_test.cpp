/*
 * Checks the stone figures (sigil stone, gardien, mine talkers and carved wall) by recording their
 * meshes and comparing them with expected numbers. Shapes are found either by colour or by a fixed
 * index, so adding, removing or reordering a drawn shape can break a test even when the picture
 * looks right. Many tests divide by the size or multiply expected fractions by it, to tell parts
 * that scale from line widths held at a minimum. Seeded and hashed shapes are compared with tables
 * or with the formula worked out again here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "client/art/peoples/carved_wall.hpp"
#include "client/art/peoples/gardien/gardien.hpp"
#include "client/art/peoples/mine_talkers.hpp"
#include "client/art/peoples/sigil_stone.hpp"
#include "client/art/pictures.hpp"
#include "recorded.hpp"

namespace dm::client {
namespace {

using namespace peoples_test;

const Colour ORANGE = rgb(192, 112, 58), YELLOW = rgb(200, 180, 74);

// The five lichen discs come just before the three grass blades (a quad
// and two discs each).
std::vector<ShapeMesh> lichen_of(const std::vector<ShapeMesh>& stone) { return {stone.end() - 14, stone.end() - 9}; }

TEST(SigilStone, LichenSpotsFollowTheSeed) {
  struct Spot {
    float a, b, r;
    const Colour* colour;
  };
  const Spot seed3[5] = {{0.29435f, 0.064f, 0.0301f, &ORANGE},
                         {0.72044f, -0.108f, 0.03954f, &YELLOW},
                         {0.2783f, 0.186f, 0.04122f, &YELLOW},
                         {0.73396f, -0.043f, 0.04454f, &ORANGE},
                         {0.2943f, 0.064f, 0.0311f, &YELLOW}};
  // The large size magnifies the fractions: the last digit of 0.29435 is worth 0.01 pixel, so a
  // tolerance of 0.02 pins the table closely.
  const float s = 1000;
  const auto three = lichen_of(record([&] { draw_sigil_stone(0, 0, s, 3); }));
  for (std::size_t j = 0; j < 5; ++j) {
    EXPECT_POINT_NEAR(centre(three[j]), seed3[j].a * s, seed3[j].b * s, 0.02f);
    EXPECT_NEAR(radius(three[j]), seed3[j].r * s, 0.02f);
    EXPECT_TRUE(coloured(three[j], *seed3[j].colour)) << j;
  }
  const auto zero = lichen_of(record([&] { draw_sigil_stone(0, 0, s, 0); }));
  EXPECT_POINT_NEAR(centre(zero[0]), 0.27f * s, 0.775f * s, 0.02f);
  EXPECT_NEAR(radius(zero[0]), 0.03426f * s, 0.02f);
  EXPECT_TRUE(coloured(zero[0], ORANGE));
}

TEST(SigilStone, OnlyTheOutlineHasAFloor) {
  for (float s : {10.0f, 20.0f, 32.0f, 33.0f, 40.0f, 100.0f}) {
    // The floor gives way at 1.8 / 0.056, about 32.1. Size 32 would give 1.792 and is held at 1.8,
    // while 33 gives 1.848.
    EXPECT_NEAR(stroke_width(record([&] { draw_sigil_stone(0, 0, s, 7); }).front()), std::max(0.056f * s, 1.8f), 1e-4f)
        << s;
  }
  // Everything after the outline scales with s (up to sizes whose discs
  // keep their number of sides).
  for (float s : {10.0f, 16.0f, 32.0f}) {
    const auto small = record([&] { draw_sigil_stone(0, 0, s, 7); });
    const auto twice = record([&] { draw_sigil_stone(0, 0, 2 * s, 7); });
    ASSERT_EQ(small.size(), twice.size());
    // Index 0 is the outline, which does not double where the floor holds it: 1.8 at s = 32
    // against 3.584 at 64.
    for (std::size_t i = 1; i < small.size(); ++i) {
      ASSERT_EQ(small[i].vertices.size(), twice[i].vertices.size()) << s << " " << i;
      for (std::size_t v = 0; v < small[i].vertices.size(); ++v) {
        ASSERT_NEAR(twice[i].vertices[v].x, 2 * small[i].vertices[v].x, 1e-3f * s) << s << " " << i;
        ASSERT_NEAR(twice[i].vertices[v].y, 2 * small[i].vertices[v].y, 1e-3f * s) << s << " " << i;
      }
    }
  }
}

TEST(SigilStone, TheMineStoneStandsCentredOnItsFigure) {
  // The mine talker is placed by its centre and the stone by its corner, half of 40 up and to the
  // left: (100 - 20, 80 - 20). The seed is 3.
  EXPECT_TRUE(shapes::meshes_equal(record([] { draw_mine_talker(MineTalkerVariant::WaysideSigil, 100, 80, 40, 2); }),
                                   record([] { draw_sigil_stone(80, 60, 40, 3); })));
}

TEST(GardienStones, PointsFollowTheJitterTableFromTheSeed) {
  const GardienFrame frame{10, 20, 50};
  const auto points = gardien_stone_points(frame, 1, -2, 0.4f, 0.3f, 4);
  // Seed 4: phase 0.3, jitter from position 12 mod 11 = 1.
  const float jitter[11] = {1.0f, 0.86f, 0.97f, 0.90f, 1.04f, 0.83f, 0.95f, 1.02f, 0.88f, 0.99f, 0.92f};
  for (unsigned k = 0; k < 9; ++k) {
    const float theta = (0.3f + static_cast<float>(k)) * 2 * std::numbers::pi_v<float> / 9;
    // For k = 0 theta is about 0.209 and f is 0.86, which gives a point near (76.82, -77.32). The
    // nine points of this seed use entries 1 to 9 of the table.
    const float f = jitter[(12 + k) % 11];
    EXPECT_POINT_NEAR(points[k], 10 + (1 + 0.4f * std::cos(theta) * f) * 50,
                      20 + (-2 + 0.3f * std::sin(theta) * f) * 50, 1e-3f);
  }
}

TEST(GardienStones, EqualShardsAreDrawnLaterRowFirst) {
  const GardienFrame frame{0, 0, 100};
  // Each shard: its outline, its fill and facet (three triangles each),
  // the ridge's three meshes and the spark, after the glow disc.
  auto foot_corners = [&](const std::array<CrystalShard, 3>& shards) {
    const auto meshes = record([&] { draw_crystal_cluster(frame, 0, 0, shards); });
    std::vector<Point> corners;
    // A shard takes 1 + 3 + 3 + 3 + 1 = 11 meshes and the glow disc is mesh 0, so the outlines are
    // at 1, 12 and 23. The middle of an outline's first vertex pair is its first point, the foot
    // corner.
    for (std::size_t k = 0; k < 3; ++k) corners.push_back(mid(meshes.at(1 + 11 * k), 0, 1));
    return corners;
  };
  auto expected_corner = [](CrystalShard s) {
    // The half width grows with the square root of the length: 0.07 at length 0.4, about 0.078 at
    // 0.5. At angle 0 the corner lies hw to the left and 0.02 up.
    const float hw = 0.07f * std::sqrt(s.length / 0.4f);
    return Point{(0.02f * std::sin(s.angle) - hw * std::cos(s.angle)) * 100,
                 (-0.02f * std::cos(s.angle) - hw * std::sin(s.angle)) * 100};
  };
  const CrystalShard a{-0.5f, 0.5f}, b{0.4f, 0.5f}, shortest{0.1f, 0.3f};
  const auto corners = foot_corners({a, shortest, b});
  // Longer shards come first, so the shortest ends on top. a and b tie at 0.5, and b, listed
  // later, is drawn before a.
  const CrystalShard order[3] = {b, a, shortest};
  for (std::size_t k = 0; k < 3; ++k) {
    const Point want = expected_corner(order[k]);
    EXPECT_POINT_NEAR(corners[k], want.x, want.y, 1e-3f);
  }
}

TEST(GardienStones, VeinsTaperAlongTheirLength) {
  const GardienFrame frame{0, 0, 100};
  const Point five[5] = {{0, 0}, {0.1f, 0.1f}, {0.2f, 0}, {0.3f, 0.1f}, {0.4f, 0}};
  const auto meshes = record([&] { draw_glow_vein(frame, five, 1); });
  // Halo, outline, then per segment a teal and a bright capped line.
  const float first = stroke_width(meshes[2]), last = stroke_width(meshes[2 + 6 * 3]);
  EXPECT_NEAR(first, 1.7f * 3, 1e-4f);
  EXPECT_NEAR(last / first, 0.5875f, 1e-5f);
  // A single segment keeps the full starting width of 5.1, so the taper depends on how far along
  // the vein a segment starts. In the five-point vein the fourth segment, at index 2 + 6 · 3 = 20,
  // is down to about 3.
  const Point two[2] = {{0, 0}, {0.3f, 0}};
  EXPECT_NEAR(stroke_width(record([&] { draw_glow_vein(frame, two, 1); })[2]), first, 1e-5f);
}

TEST(Gardien, ChestSigilLipIsTheGrooveMovedDownRight) {
  const float unit = 62;
  const auto meshes = record([&] { draw_gardien(0, 0, unit); });
  const Colour light = rgb(158, 161, 168), dark = rgb(59, 61, 68);
  // The light pass's first stroke starts at the zigzag's first point moved by 0.021 units.
  std::size_t first = meshes.size();
  for (std::size_t i : in_colour(meshes, light)) {
    // The colour may occur elsewhere on the figure, so the stroke's starting point, about (-14.32,
    // -91.14), has to match as well.
    if (meshes[i].vertices.size() == 4 &&
        dist(mid(meshes[i], 0, 1), {(-0.252f + 0.021f) * unit, (-1.491f + 0.021f) * unit}) < 1e-3f) {
      first = i;
      break;
    }
  }
  // Two passes of 21 meshes are read from here. If no stroke matched, first is still meshes.size()
  // and the test stops before indexing past the end.
  ASSERT_LT(first + 42, meshes.size());
  EXPECT_NEAR(stroke_width(meshes[first]), 0.0462f * unit, 1e-4f);
  // Seven capped lines a pass, three meshes each; the dark pass follows.
  constexpr std::size_t PASS = 21;
  for (std::size_t i = first; i < first + PASS; ++i) {
    EXPECT_TRUE(coloured(meshes[i], light));
    EXPECT_TRUE(coloured(meshes[i + PASS], dark));
    ASSERT_EQ(meshes[i].vertices.size(), meshes[i + PASS].vertices.size());
    for (std::size_t v = 0; v < meshes[i].vertices.size(); ++v) {
      // 1.302 is 0.021 · 62. The positive difference in x and y puts the light pass to the right
      // of and below the dark one, which is drawn over it.
      EXPECT_NEAR(meshes[i].vertices[v].x - meshes[i + PASS].vertices[v].x, 1.302f, 1e-3f);
      EXPECT_NEAR(meshes[i].vertices[v].y - meshes[i + PASS].vertices[v].y, 1.302f, 1e-3f);
    }
  }
}

TEST(MineTalkers, HeapShowsCopperBelowAndTinAboveAtEverySize) {
  const Colour copper = rgb(201, 104, 44), tin = rgb(138, 144, 150);
  for (float size : {10.0f, 36.0f, 48.0f, 100.0f}) {
    const auto meshes = record([&] { draw_mine_talker(MineTalkerVariant::TidyHeap, 0, 0, size, 0); });
    std::vector<float> copper_rows, tin_rows;
    // Dividing by the size makes the rows the same at all four sizes. As y grows downwards,
    // copper's 0.325 and 0.125 are the two lower rows and tin's -0.075 and -0.275 the two upper
    // ones.
    for (std::size_t i : in_colour(meshes, copper)) copper_rows.push_back(centre(meshes[i]).y / size);
    for (std::size_t i : in_colour(meshes, tin)) tin_rows.push_back(centre(meshes[i]).y / size);
    ASSERT_EQ(copper_rows.size(), 7u) << size;
    ASSERT_EQ(tin_rows.size(), 3u) << size;
    // Ore sits 0.025 below its row's centre line, rows 0.2 apart from 0.3.
    for (float y : copper_rows) EXPECT_TRUE(std::fabs(y - 0.325f) < 1e-4f || std::fabs(y - 0.125f) < 1e-4f) << y;
    for (float y : tin_rows) EXPECT_TRUE(std::fabs(y + 0.075f) < 1e-4f || std::fabs(y + 0.275f) < 1e-4f) << y;
  }
}

TEST(MineTalkers, LineUnitsFloorAtOnePixel) {
  struct Case {
    MineTalkerVariant variant;
    float size, outline;  // the first stroke is the outline at 2w
  };
  // The sizes of 96 show the scaled width. In proportion the grate at 20 would get about 1.17 and
  // the ledger at 36 1.95, just short of the floor of 2.
  for (const Case& c : {Case{MineTalkerVariant::AirGrate, 20, 2}, Case{MineTalkerVariant::AirGrate, 96, 5.6f},
                        Case{MineTalkerVariant::AssayLedger, 36, 2}, Case{MineTalkerVariant::AssayLedger, 96, 5.2f}}) {
    const auto meshes = record([&] { draw_mine_talker(c.variant, 0, 0, c.size, 0); });
    // The ledger's shadow comes first.
    const ShapeMesh& outline = meshes[c.variant == MineTalkerVariant::AssayLedger ? 1 : 0];
    EXPECT_NEAR(stroke_width(outline), c.outline, 1e-4f) << c.size;
  }
}

// The ridge hash: the golden-ratio multiple, then MurmurHash3's finaliser
// with 41 mixed in after its first shift.
std::uint32_t ridge_hash(std::uint32_t i) {
  std::uint32_t a = i * 0x9e3779b9u;
  a ^= a >> 16;
  // For i = 0 the value is still 0 here, and the later shifts and multiplications would keep it 0;
  // mixing in 41 gives the first point a real hash.
  a ^= 41u;
  a *= 0x85ebca6bu;
  a ^= a >> 13;
  a *= 0xc2b2ae35u;
  a ^= a >> 16;
  return a;
}

TEST(CarvedWall, RidgeTableIsTheRidgeHash) {
  const auto ridge = carved_wall_ridge();
  ASSERT_EQ(ridge.size(), 13u);
  for (std::uint32_t i = 0; i < 13; ++i) {
    const std::uint32_t h = ridge_hash(i) % 1000u;
    EXPECT_EQ(ridge[i].hash, h) << i;
    const float dip = i % 3 == 0 ? 0.1f : 0.0f;
    // Points are 0.26 apart, from x = -0.06 to 3.06. The hash lifts a point by less than 0.18 and
    // the dip lowers every third one by 0.1, so y stays between -0.73 and -0.45.
    EXPECT_POINT_NEAR(ridge[i].point, static_cast<float>(i) * 3.12f / 12 - 0.06f,
                      -0.55f - 0.18f * static_cast<float>(h) / 1000 + dip, 1e-4f);
  }
}

TEST(CarvedWall, OnlyTheGlowRadiusBreathes) {
  const float size = 50;
  const auto still = record([&] { draw_carved_wall(0, 0, size, 0); });
  const Colour glow{0.37f, 0.9f, 0.82f, 0.22f};
  const auto glows = in_colour(still, glow);
  ASSERT_EQ(glows.size(), 1u);
  EXPECT_NEAR(radius(still[glows[0]]), 0.315f * size, 1e-4f);
  for (float t : {1.0f, 2.5f, 7.0f}) {
    const auto later = record([&] { draw_carved_wall(0, 0, size, t); });
    ASSERT_EQ(later.size(), still.size());
    for (std::size_t i = 0; i < still.size(); ++i) {
      const bool same = shapes::meshes_equal(std::span(&still[i], 1), std::span(&later[i], 1));
      // This works both ways: the glow has to change at each of these times, and the other meshes
      // must not.
      EXPECT_EQ(same, i != glows[0]) << t << " " << i;
    }
    // The sine is mapped to 0 to 1, so the radius stays between 0.3 and 0.33 of the size. Time 0
    // is the middle, 0.315, and t = 1 gives about 16.47 pixels.
    EXPECT_NEAR(radius(later[glows[0]]), (0.3f + 0.03f * (0.5f + 0.5f * std::sin(1.3f * t))) * size, 1e-4f);
  }
}

TEST(CarvedWall, LineUnitAndSigilStrokeFloor) {
  const Colour pale = rgb(198, 200, 205);
  struct Case {
    float size, u, v;
  };
  // The expected u is 0.028 · size but at least 0.9: size 32 gives 0.896 and is raised, 40 gives
  // 1.12. The sigil's v is 0.024 · size but at least 1, so 40, with 0.96, is still on its floor
  // and 50 gives 1.2.
  for (const Case& c : {Case{20, 0.9f, 1}, Case{32, 0.9f, 1}, Case{40, 1.12f, 1}, Case{50, 1.4f, 1.2f}}) {
    const auto meshes = record([&] { draw_carved_wall(0, 0, c.size, 0); });
    EXPECT_NEAR(stroke_width(meshes[0]), 2 * c.u, 1e-4f) << c.size;
    // The first sigil's light pass is the first stroke in pale stone.
    const auto pale_strokes = in_colour(meshes, pale);
    ASSERT_FALSE(pale_strokes.empty());
    EXPECT_NEAR(stroke_width(meshes[pale_strokes[0]]), c.v, 1e-4f) << c.size;
  }
}

}  // namespace
}  // namespace dm::client
