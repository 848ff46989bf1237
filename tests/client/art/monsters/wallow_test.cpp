// The wallow creatures: facing sign, gait, antler placement, the
// grumbleback's blow, and a sweep of every pose inside the body box,
// mirrored by the facing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "base/angles.hpp"
#include "client/art/monsters/wallow.hpp"
#include "client/art/monsters/wallow_parts.hpp"
#include "creature_fixture.hpp"
#include "shapes/recording.hpp"

namespace dm::client {
namespace {

using base::HALF_PI;
using base::PI;
using testing_creatures::record;
using testing_creatures::same_rgba;

TEST(WallowFacing, SignFollowsTheCosineAsComputedInFloat) {
  struct Case {
    float facing;
    float sign;
  };
  // cos of the float nearest pi/2 is just below 0, so both quarter turns look left.
  const Case cases[] = {{0, 1},   {0.5f, 1},  {HALF_PI, -1}, {-HALF_PI, -1}, {1.5f, 1},
                        {PI, -1}, {-PI, -1}, {std::numeric_limits<float>::quiet_NaN(), -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.facing);
    EXPECT_EQ(wallow_facing_sign(c.facing), c.sign);
  }
}

TEST(WallowGait, FeetSwingWithThePhaseAndLiftOnlyOnTheForwardSwing) {
  struct Case {
    bool moving;
    float phase, stride;
    float swing, lift;
  };
  const float a = 0.07f, c = 0.05f;
  // sin(pi/4) is about 0.707, so a phase of 0.125 expects a swing of 0.07 * 0.707 = 0.049 and a
  // lift of 0.05 * 0.5 = 0.025.
  const float s8 = std::sin(PI / 4);
  // The lift is 0 at phase 0.25, where the foot is furthest forward, and during the back swing at
  // 0.625. Reversing the stride there turns the swing forwards and brings the lift back. A
  // standing creature gets 0 for both, whatever the phase.
  const Case cases[] = {
      {false, 0.3f, 1, 0, 0},
      {true, 0.25f, 1, a, 0},
      {true, 0.125f, 1, a * s8, c * s8 * s8},
      {true, 0.75f, 1, -a, 0},
      {true, 0.625f, 1, -a * s8, 0},
      {true, 0.625f, -1, a * s8, c * s8 * s8},  // a reversed stride lifts on the other half
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.phase) + " " + std::to_string(k.stride));
    const LegGait g = leg_gait(k.moving, k.phase, k.stride, a, c);
    EXPECT_NEAR(g.swing, k.swing, 1e-5f);
    EXPECT_NEAR(g.lift, k.lift, 1e-5f);
    EXPECT_GE(g.lift, 0.0f);
  }
}

// The middle of a disc's bounding box is its centre.
shapes::Point centre(const shapes::ShapeMesh& mesh) {
  // The limits start far outside the drawing, so the first vertex replaces them all. An empty mesh
  // gives (0, 0) instead of reading a vertex that is not there.
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const shapes::ShapeVertex& v : mesh.vertices) {
    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
  }
  return {(x0 + x1) / 2, (y0 + y1) / 2};
}

TEST(WallowAntler, FootSitsOnTheHeadAndMovesWithNodAndRaise) {
  struct Case {
    float nod, raise;
    std::uint8_t far_side;
    float facing;
    float fx, fy;  // the foot in frame units
  };
  // Against the first row, a raise of 1 moves the foot by (0.02, -0.05), a nod of 0.1 lowers it by
  // 0.1, and the far antler sits 0.03 further back. The facing leaves fx alone, since the
  // mirroring is applied in the check below.
  const Case cases[] = {
      {0, 0, 0, 1, 0.52f, -1.02f},          {0, 0, 0, -1, 0.52f, -1.02f},
      {0, 1, 0, 1, 0.54f, -1.07f},          {0.1f, 0, 0, 1, 0.52f, -0.92f},
      {0, 0, 1, 1, 0.49f, -1.02f},          {0, 0, 1, -1, 0.49f, -1.02f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.nod) + " " + std::to_string(k.raise) + " " + std::to_string(k.far_side));
    const FacingFrame f{200, 300, k.facing, 50};
    const auto meshes = record([&] { draw_mossy_antler(f, k.nod, k.raise, k.far_side); });
    // The first branch piece: its quad, then a disc at each end.
    ASSERT_GE(meshes.size(), 3u);
    const shapes::Point foot = centre(meshes[1]);
    // Only x is multiplied by the facing: a foot at 0.52 lands at 226 when looking right and at
    // 174 when looking left, with y at 249 in both.
    EXPECT_NEAR(foot.x, 200 + k.fx * k.facing * 50, 0.01f);
    EXPECT_NEAR(foot.y, 300 + k.fy * 50, 0.01f);
  }
}

TEST(WallowAntler, BranchTableKeepsItsBeamAndTines) {
  struct Row {
    std::size_t index;
    AntlerSegment segment;
  };
  // Row 0 starts at (0.52, -1.02), the same foot as in the placement test above, so a change to
  // that row has to be made in both.
  const Row rows[] = {{0, {0.52f, -1.02f, 0.48f, -1.16f, 0.042f, 0.035f}},
                      {3, {0.3f, -1.36f, 0.2f, -1.42f, 0.021f, 0.014f}},
                      {8, {0.36f, -1.24f, 0.26f, -1.22f, 0.026f, 0.018f}},
                      {11, {0.36f, -1.46f, 0.34f, -1.52f, 0.018f, 0.008f}}};
  // The values are compared exactly, with no tolerance, so even a last-digit change in the table
  // shows. Index 11 also requires the table to have at least twelve rows.
  for (const Row& r : rows) {
    const AntlerSegment& got = ANTLER_SEGMENTS[r.index];
    EXPECT_EQ(got.x0, r.segment.x0) << r.index;
    EXPECT_EQ(got.y0, r.segment.y0) << r.index;
    EXPECT_EQ(got.x1, r.segment.x1) << r.index;
    EXPECT_EQ(got.y1, r.segment.y1) << r.index;
    EXPECT_EQ(got.w0, r.segment.w0) << r.index;
    EXPECT_EQ(got.w1, r.segment.w1) << r.index;
  }
}

TEST(WallowAntler, OnlyTheNearAntlerCarriesMoss) {
  const FacingFrame f{200, 300, 1, 50};
  const shapes::Colour light_moss{0.42745098f, 0.57254905f, 0.27058825f, 1};
  const auto has_moss = [&](std::uint8_t far_side) {
    const auto meshes = record([&] { draw_mossy_antler(f, 0, 0, far_side); });
    return std::any_of(meshes.begin(), meshes.end(), [&](const shapes::ShapeMesh& m) {
      return !m.vertices.empty() && same_rgba(m.vertices[0], light_moss);
    });
  };
  EXPECT_TRUE(has_moss(0));
  EXPECT_FALSE(has_moss(1));
}

// Vertices of one colour, recorded.
std::vector<shapes::ShapeVertex> of_colour(const std::vector<shapes::ShapeMesh>& meshes, const shapes::Colour& c) {
  // Colour is tested on each vertex, not on each mesh, so a mesh of mixed colours gives only its
  // matching vertices. They are copied, so the result does not depend on how long the recording
  // lives.
  std::vector<shapes::ShapeVertex> out;
  for (const shapes::ShapeMesh& m : meshes) {
    for (const shapes::ShapeVertex& v : m.vertices) {
      if (same_rgba(v, c)) out.push_back(v);
    }
  }
  return out;
}

TEST(Grumbleback, TheMouthOpensJustAboveTheThresholdAndTheJawDrops) {
  const shapes::Colour mouth{0.47843137f, 0.2f, 0.21960784f, 1};
  const shapes::Colour throat{0.22745098f, 0.078431375f, 0.09411765f, 1};
  const shapes::Colour jaw{0.52862746f, 0.41137254f, 0.3882353f, 1};
  const float x = 300, y = 200, size = 48, s = 0.9f * size;
  const auto draw = [&](float swing) {
    CreatureMotion m;
    m.attack_swing = swing;
    return record([&] { draw_wallow_creature(13, x, y, 0, size, m); });
  };
  // The jaw's lowest point, away from the body's spots of the same colour.
  const auto jaw_bottom = [&](const std::vector<shapes::ShapeMesh>& meshes) {
    // y grows downwards, so the lowest point is the largest y. The start value of -1e9 comes back
    // if no vertex passes the x test.
    float low = -1e9f;
    for (const shapes::ShapeVertex& v : of_colour(meshes, jaw)) {
      if (v.x > x + 0.25f * s) low = std::max(low, v.y);
    }
    return low;
  };
  // The mouth is still closed at 0.05 itself and open just above it, so the threshold belongs to
  // the closed side.
  const auto rest = draw(0), at = draw(0.05f), above = draw(0.0501f), full = draw(1);
  EXPECT_TRUE(of_colour(rest, mouth).empty());
  EXPECT_TRUE(of_colour(at, mouth).empty());
  // The throat is compared by vertex count because its colour may be present with the mouth closed
  // too; opening the mouth must add to it.
  EXPECT_TRUE(of_colour(at, throat).size() == of_colour(rest, throat).size());
  EXPECT_FALSE(of_colour(above, mouth).empty());
  EXPECT_GT(of_colour(above, throat).size(), of_colour(at, throat).size());
  // The jaw drops by 0.1 while the head rises by 0.06.
  EXPECT_NEAR(jaw_bottom(full) - jaw_bottom(rest), 0.04f * s, 0.01f);
}

TEST(Dungrumbler, TheHornDipsAndTheBallRollsForwardInTheBlow) {
  const shapes::Colour shell{0.16470589f, 0.21960784f, 0.23921569f, 1};
  const shapes::Colour ball{0.40784314f, 0.29803923f, 0.19215687f, 1};
  // Body units are 0.88 * 50 = 44 pixels, counted from a ground point 15 pixels below y.
  const float x = 300, y = 200, size = 50, s = 0.88f * size, gy = y + 0.3f * size;
  struct Case {
    float swing;
    float tip_x, tip_y;  // the horn's front corner, body units from the ground point
  };
  // The horn's front corner sits 0.025 right and 0.02 below the tip; the body lunges 0.08 at full swing.
  const Case cases[] = {{0, 0.6f + 0.025f, -0.66f + 0.02f}, {1, 0.08f + 0.7f + 0.025f, -0.36f + 0.02f}};
  float ball_left[2] = {};
  for (std::size_t i = 0; i < 2; ++i) {
    const Case& c = cases[i];
    CreatureMotion m;
    m.attack_swing = c.swing;
    const auto meshes = record([&] { draw_wallow_creature(15, x, y, 0, size, m); });
    const auto shell_points = of_colour(meshes, shell);
    ASSERT_FALSE(shell_points.empty());
    const auto front = *std::max_element(shell_points.begin(), shell_points.end(),
                                         [](const auto& p, const auto& q) { return p.x < q.x; });
    EXPECT_NEAR((front.x - x) / s, c.tip_x, 1e-3f) << c.swing;
    EXPECT_NEAR((front.y - gy) / s, c.tip_y, 1e-3f) << c.swing;
    const auto ball_points = of_colour(meshes, ball);
    // The leftmost point stands for the ball's position. Comparing it between the two swings
    // measures the roll, 0.04 * 44 = 1.76 pixels, without having to know where the ball's centre
    // is.
    ball_left[i] = std::min_element(ball_points.begin(), ball_points.end(), [](const auto& p, const auto& q) {
                     return p.x < q.x;
                   })->x;
  }
  EXPECT_NEAR(ball_left[1] - ball_left[0], 0.04f * s, 1e-3f);
}

TEST(Mossbuck, TheMossBandThinsToItsBackLineAtBothEnds) {
  for (const float t : {0.0f, 1.0f}) {
    const wallow::MossBandEdge e = wallow::moss_band_edge(t);
    // At both ends the band reaches just 0.02 below the back line while its top stays above that
    // line, at a smaller y, so the band keeps some thickness there.
    EXPECT_NEAR(e.bottom, e.back + 0.02f, 1e-6f) << t;
    EXPECT_LT(e.top, e.back) << t;
  }
  // Thickest over the middle of the back.
  const wallow::MossBandEdge mid = wallow::moss_band_edge(0.5f);
  EXPECT_GE(mid.bottom - mid.back, 0.14f);
}

TEST(Inkcap, ScaleRowsStayBetweenTwoAndSeven) {
  struct Case {
    float span;  // stem top less apex, in rows of 0.34 cap radius
    std::int32_t rows;
  };
  // Negative spans and NaN give the minimum of 2, and 1e30 gives 7. The limits have to act before
  // any conversion to an integer, since converting NaN or a float outside the integer's range is
  // undefined in C++.
  const Case cases[] = {{-3, 2}, {0, 2}, {2.9f, 2}, {3.5f, 3}, {6.99f, 6}, {7, 7}, {40, 7}, {1e30f, 7},
                        {std::numeric_limits<float>::quiet_NaN(), 2}};
  for (const Case& c : cases) {
    // With the apex at 0 and a radius of 0.5, one row is 0.34 * 0.5 = 0.17. A span of 3.5 rows is
    // passed as 0.595 and gives 3, so part rows are dropped.
    EXPECT_EQ(wallow::inkcap_scale_rows(c.span * 0.34f * 0.5f, 0, 0.5f), c.rows) << c.span;
  }
}

TEST(Loghermit, EveryGrainRowHasStrokesThatStayOnTheLog) {
  for (std::size_t row = 0; row < 6; ++row) {
    const auto strokes = wallow::bark_grain_strokes(row);
    ASSERT_FALSE(strokes.empty()) << row;
    EXPECT_LE(strokes.front().first, -0.2999f) << row;  // -0.48 + 0.18 rounds a hair above -0.3
    for (std::size_t i = 0; i < strokes.size(); ++i) {
      EXPECT_LT(strokes[i].first, strokes[i].second) << row;
      EXPECT_LE(strokes[i].second, 0.26000002f) << row;
      if (i > 0) {
        // Strokes come in order from left to right with a gap of 0.04 between them, so they cannot
        // overlap.
        EXPECT_NEAR(strokes[i].first, strokes[i - 1].second + 0.04f, 1e-6f) << row;
      }
    }
  }
}

TEST(Loghermit, TheLegsStayOnTheGroundWhileTheLogBobs) {
  const shapes::Colour trio_near{0.76392156f, 0.7121569f, 0.6243137f, 1};
  const shapes::Colour bark{0.36078432f, 0.29411766f, 0.2f, 1};
  const auto lowest = [](const std::vector<shapes::ShapeVertex>& vs) {
    float y = -1e9f;
    for (const auto& v : vs) y = std::max(y, v.y);
    return y;
  };
  const auto highest = [](const std::vector<shapes::ShapeVertex>& vs) {
    float y = 1e9f;
    for (const auto& v : vs) y = std::min(y, v.y);
    return y;
  };
  CreatureMotion still, bobbing;
  bobbing.moving = 1;
  bobbing.walk_phase = 0.125f;  // the top of a bob, feet fore and aft
  still.moving = 1;
  still.walk_phase = 0;  // gait terms all 0
  const auto at_rest = record([&] { draw_wallow_creature(18, 100, 100, 0, 50, still); });
  const auto up = record([&] { draw_wallow_creature(18, 100, 100, 0, 50, bobbing); });
  const float s = 0.95f * 50;
  // The log rises by 0.012 * 47.5 = 0.57 pixels at the top of the bob. Up is a smaller y, hence
  // the resting value less the raised one.
  EXPECT_NEAR(highest(of_colour(at_rest, bark)) - highest(of_colour(up, bark)), 0.012f * s, 1e-3f);
  // A foot lifts only on its forward swing; the one on the back swing stays down.
  EXPECT_NEAR(lowest(of_colour(up, trio_near)), lowest(of_colour(at_rest, trio_near)), 1e-3f);
}

// Every wallow kind.
const float BODY_FACTORS[6] = {0.9f, 0.86f, 0.88f, 0.98f, 0.95f, 0.95f};
// The sweep indexes BODY_FACTORS by kind - 13, so the kinds must stay consecutive and in the same
// order as the factors; a new kind needs an entry in both.
const CreatureKind BUILT[] = {13, 14, 15, 16, 17, 18};

// Each of the five steps adds one standing, one walking, one striking and one falling motion, 20
// in all. t runs from 0 to 1 in quarters, so both ends of each are drawn. The last value varies
// only while standing.
std::vector<CreatureMotion> sweep_motions() {
  std::vector<CreatureMotion> out;
  for (int i = 0; i <= 4; ++i) {
    const float t = static_cast<float>(i) / 4;
    out.push_back({0, 0, 0, 0, 2.5f * static_cast<float>(i)});
    out.push_back({1, t, 0, 0, 1.3f});
    out.push_back({0, 0, t, 0, 7.1f});
    out.push_back({0, 0, 0, t, 10});
  }
  return out;
}

// Every vertex of `a`, mirrored about x = mx, is one of `b`.
bool mirrored_sets(const std::vector<shapes::ShapeVertex>& a, const std::vector<shapes::ShapeVertex>& b, float mx) {
  // Checks only that each point of a has a partner in b: 330 mirrored about 320 must meet 310.
  // Extra points in b go unnoticed, so the sweep calls it both ways.
  return std::all_of(a.begin(), a.end(), [&](const shapes::ShapeVertex& v) {
    return std::any_of(b.begin(), b.end(), [&](const shapes::ShapeVertex& w) {
      return std::fabs(2 * mx - v.x - w.x) < 2e-3f && std::fabs(v.y - w.y) < 2e-3f;
    });
  });
}

TEST(WallowSweep, EveryPoseIsStableFiniteInsideItsBoxAndMirroredByTheFacing) {
  const float x = 320, y = 240, size = 48;
  const float gy = y + 0.3f * size;
  const float margin = 0.1f;
  for (const CreatureKind kind : BUILT) {
    const float s = size * BODY_FACTORS[kind - 13];
    // The mossbuck's antler tines reach 1.52 up, and a full blow lifts its head 0.11 more.
    const float top = kind == 16 ? -1.52f - 0.11f : -1.4f;
    // A dying inkcap's drips lengthen past the ground into its pool.
    const float bottom = kind == 17 ? 0.1f : 0.0f;
    for (const CreatureMotion& m : sweep_motions()) {
      for (int k = 0; k < 8; ++k) {
        const float facing = static_cast<float>(k) * PI / 4 - PI / 2;
        const float fs = wallow_facing_sign(facing);
        SCOPED_TRACE(std::to_string(kind) + " facing " + std::to_string(facing) + " walk " +
                     std::to_string(m.walk_phase) + " swing " + std::to_string(m.attack_swing) + " fall " +
                     std::to_string(m.fall));
        const auto draw = [&] { draw_wallow_creature(kind, x, y, facing, size, m); };
        const auto once = record(draw);
        ASSERT_FALSE(once.empty());
        ASSERT_TRUE(shapes::meshes_equal(once, record(draw)));
        for (const shapes::ShapeMesh& mesh : once) {
          ASSERT_TRUE(testing_creatures::all_finite(mesh.vertices));
          for (const shapes::ShapeVertex& v : mesh.vertices) {
            // This undoes the placement: px counts forwards whichever way the creature looks, so
            // one set of limits serves all facings. py counts down from the ground point, so
            // points above it are negative.
            const float px = (v.x - x) * fs / s, py = (v.y - gy) / s;
            ASSERT_GE(px, -0.8f - margin);
            ASSERT_LE(px, 1.25f + margin);
            ASSERT_GE(py, top - margin);
            ASSERT_LE(py, bottom + margin);
          }
        }
      }
      // Looking the other way negates every x offset about the anchor.
      const auto right = record([&] { draw_wallow_creature(kind, x, y, 0, size, m); });
      const auto left = record([&] { draw_wallow_creature(kind, x, y, PI, size, m); });
      // The two views are paired mesh by mesh, so the facing may change neither the number of
      // meshes nor their order.
      ASSERT_EQ(right.size(), left.size());
      for (std::size_t i = 0; i < right.size(); ++i) {
        // As point sets: a disc's table repeats its first rim point, so the lists are not mirror images.
        ASSERT_TRUE(mirrored_sets(right[i].vertices, left[i].vertices, x)) << "mesh " << i;
        ASSERT_TRUE(mirrored_sets(left[i].vertices, right[i].vertices, x)) << "mesh " << i;
      }
    }
  }
}

// Drawn straight into the list, every vertex (texture coordinates too),
// index and batch is what pushing the recorded meshes in turn gives.
TEST(WallowSweep, TheListGetsWhatTheRecordingHolds) {
  for (const CreatureKind kind : BUILT) {
    for (const CreatureMotion& m : sweep_motions()) {
      for (const float facing : {0.0f, 0.63f, PI, 4.1f}) {
        SCOPED_TRACE(std::to_string(kind) + " facing " + std::to_string(facing) + " walk " +
                     std::to_string(m.walk_phase) + " swing " + std::to_string(m.attack_swing) + " fall " +
                     std::to_string(m.fall));
        const auto draw = [&] { draw_wallow_creature(kind, 320, 240, facing, 40, m); };
        const auto direct = testing_creatures::draw_into_list(draw);
        const auto meshes = record(draw);
        // The second list is built from the recording by pushing its meshes in order, so a
        // difference shows where drawing straight into the list departs from that.
        const auto pushed = testing_creatures::draw_into_list([&] {
          for (const shapes::ShapeMesh& mesh : meshes) shapes::push_mesh(mesh);
        });
        ASSERT_EQ(direct.vertices.size(), pushed.vertices.size());
        for (std::size_t i = 0; i < direct.vertices.size(); ++i) {
          // Bytes are compared, so there is no tolerance: even 0 and -0 would differ.
          ASSERT_EQ(std::memcmp(&direct.vertices[i], &pushed.vertices[i], sizeof(shapes::ShapeVertex)), 0)
              << "vertex " << i;
        }
        ASSERT_EQ(direct.indices, pushed.indices);
        ASSERT_EQ(direct.commands.size(), pushed.commands.size());
        for (std::size_t i = 0; i < direct.commands.size(); ++i) {
          const shapes::DrawCommand &a = direct.commands[i], &b = pushed.commands[i];
          // A batch is compared by its tag and its range, so drawing that is split into batches at
          // other places fails even when all vertices agree.
          ASSERT_EQ(a.tag, b.tag);
          ASSERT_EQ(a.batch.first, b.batch.first);
          ASSERT_EQ(a.batch.end, b.batch.end);
        }
      }
    }
  }
}

TEST(WallowSweep, KindsOutsideTheWallowDrawNothing) {
  // 12 and 19 are the direct neighbours of the built kinds 13 to 18, so a range check that is off
  // by one would show.
  for (const CreatureKind kind : {CreatureKind{0}, CreatureKind{12}, CreatureKind{19}, CreatureKind{255}}) {
    EXPECT_TRUE(record([&] { draw_wallow_creature(kind, 10, 10, 0, 48, {}); }).empty()) << int(kind);
  }
}


// The compiled-in shape tables, a few rows of each kind as the design gives
// them, seen through what the drawer pushes: each kind standing still,
// facing right, at a large size (a slip of 0.01 is several pixels), and
// every listed design point a vertex of a mesh in that layer's colour.
struct TablePin {
  const char* what;
  CreatureKind kind;
  float factor;  // body scale over size
  shapes::Colour colour;
  std::vector<shapes::Point> points;  // design units from the ground point
};

// The segment ends (start and end of each start, control, end triple).
std::vector<shapes::Point> segment_ends(std::initializer_list<float> segments) {
  const std::vector<float> v(segments);
  std::vector<shapes::Point> out;
  // Offsets 2 and 3 hold the control point, which is skipped because a curve bends towards it
  // without generally passing through it. Fewer than six values left at the end are ignored.
  for (std::size_t k = 0; k + 6 <= v.size(); k += 6) {
    out.push_back({v[k], v[k + 1]});
    out.push_back({v[k + 4], v[k + 5]});
  }
  return out;
}

// Points i of a lobed ring at rest (no roll, no puff stretch).
std::vector<shapes::Point> ring_points(std::uint32_t n, std::uint32_t lobes, float depth, float rx, float ry, float cx,
                                       float cy, std::initializer_list<std::uint32_t> which) {
  std::vector<shapes::Point> out;
  for (const std::uint32_t i : which) {
    const float t = 2 * PI * static_cast<float>(i) / static_cast<float>(n);
    // The factor runs from 1 - depth in the notch between lobes up to 1 at a crest. The puff has
    // 102 / 17 = 6 points per lobe: point 0 is in a notch, with x 0.34 * 0.87 = 0.2958, while
    // point 17 has a sine of size 0.5 and a factor of about 0.962.
    const float fac = (1 - depth) + depth * std::sqrt(std::fabs(std::sin(t * static_cast<float>(lobes) / 2)));
    out.push_back({cx + rx * fac * std::cos(t), cy + ry * fac * std::sin(t)});
  }
  return out;
}

// The cap of an inkcap mushroom row (x, h, apex c, r) at rest.
std::vector<shapes::Point> cap_points(float x, float h, float c, float r) {
  // Row 1 has h 0.26, so its outer pair lies at y -0.34. With c -0.68 and r 0.12 the upper pair
  // lies at y -0.62, at x -0.344 and -0.176.
  const float yt = -0.08f - h;
  return {{x - r, yt}, {x - 0.7f * r, c + 0.5f * r}, {x + 0.7f * r, c + 0.5f * r}, {x + r, yt}};
}

std::vector<TablePin> table_pins() {
  const shapes::Colour hide{0.6039216f, 0.47843137f, 0.44705883f, 1};
  const shapes::Colour down{0.84705883f, 0.81960785f, 0.75686276f, 1};
  const shapes::Colour shell{0.16470589f, 0.21960784f, 0.23921569f, 1};
  const shapes::Colour coat{0.42352942f, 0.32941177f, 0.24313726f, 1};
  const shapes::Colour stem{0.8392157f, 0.8156863f, 0.7607843f, 1};
  const shapes::Colour bark{0.36078432f, 0.29411766f, 0.2f, 1};
  const shapes::Colour fungus{0.6901961f, 0.41568628f, 0.17254902f, 1};
  // Two pins of one kind can share a colour, as the grumbleback's head and body do, and their
  // points are then looked for among the vertices of both. Each factor has to agree with
  // BODY_FACTORS for its kind.
  return {
      {"grumbleback head", 13, 0.9f, hide,
       segment_ends({0.2f, -0.54f, 0.4f, -0.58f, 0.52f, -0.52f, 0.52f, -0.52f, 0.62f, -0.47f, 0.68f, -0.4f,
                     0.68f, -0.4f, 0.72f, -0.33f, 0.68f, -0.27f, 0.68f, -0.27f, 0.52f, -0.25f, 0.36f, -0.28f,
                     0.36f, -0.28f, 0.24f, -0.3f, 0.2f, -0.4f})},
      {"grumbleback body", 13, 0.9f, hide,
       segment_ends({-0.56f, -0.22f, -0.68f, -0.44f, -0.48f, -0.58f, -0.48f, -0.58f, -0.2f, -0.66f, 0.08f, -0.63f,
                     0.08f, -0.63f, 0.28f, -0.6f, 0.36f, -0.5f, 0.36f, -0.5f, 0.42f, -0.38f, 0.34f, -0.22f})},
      {"thistlewisp puff", 14, 0.86f, down, ring_points(102, 17, 0.13f, 0.34f, 0.34f, 0, -0.38f, {0, 17, 40, 77})},
      {"thistlewisp body", 14, 0.86f, down,
       ring_points(78, 13, 0.14f, 0.78f * 0.34f, 0.74f * 0.34f, -0.02f, -0.4f, {0, 13, 31, 60})},
      {"dungrumbler wing case", 15, 0.88f, shell,
       segment_ends({-0.5f, -0.24f, -0.6f, -0.5f, -0.36f, -0.62f, -0.36f, -0.62f, -0.14f, -0.7f, 0.08f, -0.6f,
                     0.08f, -0.6f, 0.12f, -0.42f, 0.08f, -0.24f})},
      {"dungrumbler neck shield", 15, 0.88f, shell,
       segment_ends({0.02f, -0.58f, 0.22f, -0.68f, 0.36f, -0.5f, 0.36f, -0.5f, 0.4f, -0.36f, 0.34f, -0.25f,
                     0.34f, -0.25f, 0.16f, -0.21f, 0.03f, -0.25f})},
      {"mossbuck body", 16, 0.98f, coat,
       segment_ends({-0.44f, -0.5f, -0.52f, -0.72f, -0.3f, -0.76f, -0.3f, -0.76f, 0.1f, -0.8f, 0.3f, -0.74f,
                     0.3f, -0.74f, 0.4f, -0.86f, 0.46f, -0.96f, 0.46f, -0.96f, 0.56f, -0.92f, 0.52f, -0.82f,
                     0.52f, -0.82f, 0.44f, -0.62f, 0.3f, -0.44f, 0.3f, -0.44f, 0.0f, -0.42f, -0.2f, -0.46f})},
      {"mossbuck head", 16, 0.98f, coat,
       segment_ends({0.44f, -0.98f, 0.54f, -1.05f, 0.64f, -0.99f, 0.64f, -0.99f, 0.76f, -0.92f, 0.79f, -0.86f,
                     0.79f, -0.86f, 0.7f, -0.8f, 0.52f, -0.84f})},
      {"inkcap mushroom 1", 17, 0.95f, stem, cap_points(-0.26f, 0.26f, -0.68f, 0.12f)},
      {"inkcap mushroom 2", 17, 0.95f, stem, cap_points(0.32f, 0.2f, -0.52f, 0.1f)},
      {"inkcap mushroom 3", 17, 0.95f, stem, cap_points(0.04f, 0.4f, -1.04f, 0.19f)},
      {"loghermit log", 18, 0.95f, bark,
       segment_ends({-0.52f, -0.12f, -0.6f, -0.33f, -0.52f, -0.54f, -0.52f, -0.54f, -0.1f, -0.565f, 0.3f, -0.54f,
                     0.3f, -0.54f, 0.32f, -0.33f, 0.3f, -0.12f, 0.3f, -0.12f, -0.1f, -0.1f, -0.52f, -0.12f})},
      {"loghermit fungus", 18, 0.95f, fungus,
       segment_ends({-0.43f, -0.24f, -0.402f, -0.275f, -0.346f, -0.2715f, -0.346f, -0.2715f, -0.29f, -0.261f,
                     -0.29f, -0.24f})},
  };
}

TEST(WallowTables, RowsAppearWhereTheDesignPutsThem) {
  // At this size a slip of 0.01 in the grumbleback is 0.01 * 360 = 3.6 pixels, against the 0.5
  // allowed.
  const float x = 600, y = 500, size = 400;
  for (const TablePin& pin : table_pins()) {
    SCOPED_TRACE(pin.what);
    const auto meshes = record([&] { draw_wallow_creature(pin.kind, x, y, 0, size, {}); });
    const auto vertices = of_colour(meshes, pin.colour);
    const float s = pin.factor * size;
    for (const shapes::Point& p : pin.points) {
      // Facing 0 has sign 1, so x needs no mirroring. The grumbleback head's first point (0.2,
      // -0.54) is expected at x 600 + 72 = 672 and y 500 + 120 - 194.4 = 425.6.
      const shapes::Point want{x + p.x * s, y + 0.3f * size + p.y * s};
      const bool found = std::ranges::any_of(vertices, [&](const shapes::ShapeVertex& v) {
        return std::hypot(v.x - want.x, v.y - want.y) <= 0.5f;
      });
      EXPECT_TRUE(found) << "design point (" << p.x << ", " << p.y << ")";
    }
  }
}

}  // namespace
}  // namespace dm::client
