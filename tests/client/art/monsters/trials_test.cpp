// The stone figures and the scree badger as the body drawer draws them.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "base/angles.hpp"
#include "client/art/monsters/bodies.hpp"
#include "client/art/monsters/kit.hpp"
#include "client/art/monsters/trials/cairn.hpp"
#include "client/art/monsters/trials/rough_hewn.hpp"
#include "creature_fixture.hpp"
#include "shapes/recording.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using testing_creatures::record;
using testing_creatures::same_rgba;

// Parts of a figure are found by their fill colour. Each channel is an 8-bit value over 255, for
// example 29/255 = 0.11372549, so a palette change has to be repeated here.
constexpr Colour WARDEN_CORE{0.11372549f, 0.41568628f, 0.38431373f, 1.0f};
constexpr Colour GLINT{0.85490197f, 1.0f, 0.972549f, 1.0f};

// Judges a mesh by its first vertex alone, so it suits meshes of one colour. The emptiness check
// comes first because an empty mesh has no vertices[0] to read.
std::size_t meshes_in(const std::vector<shapes::ShapeMesh>& meshes, const Colour& colour) {
  std::size_t n = 0;
  for (const auto& mesh : meshes) n += !mesh.vertices.empty() && same_rgba(mesh.vertices[0], colour);
  return n;
}

// A facing whose f32 sine is exactly `target`.
float facing_with_sine(float target) {
  // asin is rounded, so its sine may miss the target slightly. The loop then walks to neighbouring
  // floats, up when the sine is too small and down when it is too large, which works because sine
  // rises from -pi/2 to pi/2, the range of asin.
  float facing = std::asin(target);
  // The limit of 64 steps ends the search if no float has exactly this sine. The result is then
  // only close, so a caller that needs equality has to check it.
  for (int i = 0; i < 64 && std::sin(facing) != target; ++i)
    facing = std::nextafter(facing, std::sin(facing) < target ? 1.0f : -1.0f);
  return facing;
}

TEST(HollowWarden, LooksAwayOnlyWhenTheSineFallsBelowTheBoundary) {
  const float boundary = facing_with_sine(-0.3f);
  ASSERT_EQ(std::sin(boundary), -0.3f);
  // Neighbouring floats can round to the same sine near -0.3, so the loop steps down until the
  // sine really is below the boundary instead of taking a single step.
  float below = boundary;
  while (std::sin(below) >= -0.3f) below = std::nextafter(below, -2.0f);
  const auto draw = [](float facing) {
    return record([&] { draw_creature_body(CreatureBodyInput{9, 300, 300, facing, 48, {}}); });
  };
  const auto front = draw(boundary), back = draw(below);
  EXPECT_GT(meshes_in(front, WARDEN_CORE), 0u);
  EXPECT_GT(meshes_in(front, GLINT), 0u);  // the gem and the eyes
  EXPECT_EQ(meshes_in(back, WARDEN_CORE), 0u);
  EXPECT_EQ(meshes_in(back, GLINT), 0u);
  // Zero counts would also come from drawing nothing, so the back view must still hold some
  // meshes.
  EXPECT_FALSE(back.empty());
}

TEST(HollowWarden, LookingRightOrLeftOnlyMovesTheHead) {
  // One frame unit is 0.6 * 50 = 30 pixels, so the head's shift of 0.12 units between the two
  // views is 3.6 pixels.
  const float size = 50, U = 0.6f * size;
  const auto draw = [&](float facing) {
    return record([&] { draw_creature_body(CreatureBodyInput{9, 300, 300, facing, size, {}}); });
  };
  const auto right = draw(0), left = draw(base::PI);
  ASSERT_EQ(right.size(), left.size());
  std::size_t moved = 0;
  for (std::size_t m = 0; m < right.size(); ++m) {
    ASSERT_EQ(right[m].vertices.size(), left[m].vertices.size());
    // A mesh that differs must have shifted as a whole, so a head that changed shape would fail.
    if (testing_creatures::same_vertices(right[m].vertices, left[m].vertices)) continue;
    ++moved;
    for (std::size_t v = 0; v < right[m].vertices.size(); ++v) {
      EXPECT_NEAR(right[m].vertices[v].x - left[m].vertices[v].x, 0.12f * U, 1e-3f) << m;
      EXPECT_NEAR(right[m].vertices[v].y, left[m].vertices[v].y, 1e-3f) << m;
    }
  }
  // At least one mesh has to move and fewer than half may, so neither a head that ignores the
  // facing nor a whole body that slides passes.
  EXPECT_GT(moved, 0u);
  EXPECT_LT(moved, right.size() / 2);
}

TEST(Cairn, ScatteredStonesLieAtTheirFallenPlacesDrawnByHeight) {
  struct Case {
    float fall;
    std::array<std::uint32_t, 5> order;
  };
  // The order lists stone numbers as they are drawn. At a fall of 0.2 they still run 0 to 4, while
  // at 1 stone 0 comes last. A fall of 7 gives the same order as 1.
  for (const Case& c : {Case{0.2f, {0, 1, 2, 3, 4}}, Case{1, {1, 2, 3, 4, 0}}, Case{7, {1, 2, 3, 4, 0}}}) {
    const auto places = cairn_stone_places(c.fall, 0);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(places[i].index, c.order[i]) << c.fall << " " << i;
  }
  // The entries are places in the drawing order, not stone numbers. The first has y -0.24 and the
  // last y -0.16, and as y grows downwards, the last drawn is the lower of the two on the screen.
  const auto fallen = cairn_stone_places(1, 0.03f);
  EXPECT_FLOAT_EQ(fallen[0].x, -0.3f);
  EXPECT_FLOAT_EQ(fallen[0].y, -0.24f);
  EXPECT_FLOAT_EQ(fallen[4].x, 0);
  EXPECT_FLOAT_EQ(fallen[4].y, -0.16f);
}

TEST(Cairn, TheFaceShowsOnlyStandingStillAndLookingTowardsTheViewer) {
  struct Case {
    float facing;
    float fall;
    bool face;
  };
  // The first and third cases differ only in the sign of the facing, the first and fourth only in
  // the fall. A negative fall counts as standing, so -1 shows the face as 0 does.
  for (const Case& c : {Case{base::HALF_PI, 0, true}, Case{base::HALF_PI, -1, true}, Case{-base::HALF_PI, 0, false},
                        Case{base::HALF_PI, 0.2f, false}}) {
    CreatureMotion motion;
    motion.fall = c.fall;
    const auto meshes = record([&] { draw_creature_body(CreatureBodyInput{10, 300, 300, c.facing, 48, motion}); });
    EXPECT_EQ(meshes_in(meshes, GLINT) > 0, c.face) << c.facing << " " << c.fall;
  }
}

TEST(RoughHewn, WalkingSwaysEverythingButTheShadowAndTheBackViewOnlyDropsTheEye) {
  const float size = 40;
  const auto draw = [&](const RoughHewnPose& pose) { return record([&] { draw_rough_hewn_figure(200, 300, size, pose); }); };
  const auto still = draw({});
  // The first pose value is the walking flag and the second the phase. A flag of 1 sways the
  // figure, while the 2 used below leaves the mesh after the shadow where it was.
  const auto swayed = draw({1, 0.25f, 0, 0, 0});
  const auto not_walking = draw({2, 0.25f, 0, 0, 0});
  ASSERT_EQ(still.size(), swayed.size());
  ASSERT_FALSE(still.empty());
  EXPECT_TRUE(testing_creatures::same_vertices(still[0].vertices, swayed[0].vertices));
  EXPECT_TRUE(testing_creatures::same_vertices(still[1].vertices, not_walking[1].vertices));
  for (std::size_t m = 1; m < still.size(); ++m) {
    ASSERT_EQ(still[m].vertices.size(), swayed[m].vertices.size());
    for (std::size_t v = 0; v < still[m].vertices.size(); ++v) {
      EXPECT_NEAR(swayed[m].vertices[v].x - still[m].vertices[v].x, 0.03f * size, 1e-3f) << m;
      EXPECT_FLOAT_EQ(swayed[m].vertices[v].y, still[m].vertices[v].y) << m;
    }
  }
  const auto back = draw({0, 0, 0, 0, 1});
  EXPECT_EQ(back.size() + 4, still.size());
  EXPECT_EQ(meshes_in(back, GLINT) + 1, meshes_in(still, GLINT));  // the eye's sparkle
}

std::vector<shapes::ShapeMesh> badger(float facing, CreatureMotion motion = {}) {
  return record([&] { draw_creature_body(CreatureBodyInput{11, 300, 300, facing, 48, motion}); });
}

TEST(ScreeBadger, LungesTowardsTheSideItFacesAndLooksLeftStraightDownAndUp) {
  CreatureMotion blow;
  blow.attack_swing = 1;
  CreatureMotion wind_up;
  // At a swing of 0.55 the badger has not moved yet, and its drawing must equal the still one
  // exactly.
  wind_up.attack_swing = 0.55f;
  for (const float facing : {0.0f, base::PI}) {
    const float side = facing == 0 ? 1.0f : -1.0f;
    const auto still = badger(facing), lunge = badger(facing, blow);
    EXPECT_TRUE(shapes::meshes_equal(still, badger(facing, wind_up)));
    ASSERT_EQ(still.size(), lunge.size());
    for (std::size_t m = 0; m < still.size(); ++m) {
      ASSERT_EQ(still[m].vertices.size(), lunge[m].vertices.size());
      for (std::size_t v = 0; v < still[m].vertices.size(); ++v) {
        // The whole badger shifts by 0.12 * 48 = 5.76 pixels towards its side, so x rises when it
        // faces right and falls when it faces left.
        EXPECT_NEAR(lunge[m].vertices[v].x - still[m].vertices[v].x, side * 0.12f * 48, 1e-3f) << m;
        EXPECT_NEAR(lunge[m].vertices[v].y, still[m].vertices[v].y, 1e-3f) << m;
      }
    }
  }
  // The f32 cosines of both are just below zero.
  EXPECT_TRUE(shapes::meshes_equal(badger(base::HALF_PI), badger(base::PI)));
  EXPECT_TRUE(shapes::meshes_equal(badger(-base::HALF_PI), badger(base::PI)));
  // The equalities above would also hold for a drawer that ignored the facing, so right and left
  // must differ.
  EXPECT_FALSE(shapes::meshes_equal(badger(0), badger(base::PI)));
}

TEST(ScreeBadger, FacingRightAndLeftAreMirrorImagesButForTheBackPlates) {
  const std::vector<Colour> plates{{0.21960784f, 0.20392157f, 0.18431373f, 1.0f},
                                   {0.42352942f, 0.4f, 0.37254903f, 1.0f},
                                   {0.5803922f, 0.5529412f, 0.5176471f, 1.0f},
                                   {0.18431373f, 0.16470589f, 0.14901961f, 1.0f},
                                   creature_outline_colour};
  // Fills other than the plates and outlines, as points; triangulations may differ.
  const auto points = [&](const std::vector<shapes::ShapeMesh>& meshes, float mirror) {
    std::vector<shapes::Point> out;
    for (const auto& mesh : meshes) {
      if (mesh.vertices.empty() ||
          std::any_of(plates.begin(), plates.end(), [&](const Colour& c) { return same_rgba(mesh.vertices[0], c); }))
        continue;
      // A mirror of -1 reflects about the badger's x of 300, so 310 becomes 290, and 1 leaves the
      // point as it is.
      for (const auto& v : mesh.vertices) out.push_back({300 + mirror * (v.x - 300), v.y});
    }
    return out;
  };
  const auto right = points(badger(0), 1), left = points(badger(base::PI), -1);
  ASSERT_FALSE(right.empty());
  // Compares point sets without regard to order or repeats. An empty first list is always covered,
  // hence the check above, and the test runs both ways because one way would miss extra points in
  // the second list.
  const auto covered = [](const std::vector<shapes::Point>& from, const std::vector<shapes::Point>& in) {
    return std::all_of(from.begin(), from.end(), [&](const shapes::Point& p) {
      return std::any_of(in.begin(), in.end(), [&](const shapes::Point& q) {
        return std::fabs(p.x - q.x) < 2e-3f && std::fabs(p.y - q.y) < 2e-3f;
      });
    });
  };
  EXPECT_TRUE(covered(right, left));
  EXPECT_TRUE(covered(left, right));
}

// Eight facings and both sides of the look-away boundary; still, walking,
// striking and every tenth of a fall.
std::vector<float> sweep_facings() {
  std::vector<float> out;
  for (int k = 0; k < 8; ++k) out.push_back(static_cast<float>(k) * base::PI / 4 - base::PI / 2);
  const float boundary = facing_with_sine(-0.3f);
  out.push_back(boundary);
  out.push_back(std::nextafter(boundary, -2.0f));
  return out;
}

// The meshes of one colour, in drawing order.
std::vector<const shapes::ShapeMesh*> meshes_of(const std::vector<shapes::ShapeMesh>& meshes, const Colour& colour) {
  // The result points into the caller's vector, which must stay alive and unchanged while it is
  // used. Empty meshes are left out, so box_of can read a first vertex.
  std::vector<const shapes::ShapeMesh*> out;
  for (const auto& mesh : meshes) {
    if (!mesh.vertices.empty() && same_rgba(mesh.vertices[0], colour)) out.push_back(&mesh);
  }
  return out;
}

// Whether every point is a vertex of one of the meshes, within `tolerance`
// (a filled polygon comes as one mesh per triangle).
bool holds_points(const std::vector<const shapes::ShapeMesh*>& meshes, std::span<const shapes::Point> points,
                  float tolerance) {
  // Checks presence only: the points may lie in different meshes, their order is not looked at,
  // and an empty list of points holds.
  return std::ranges::all_of(points, [&](const shapes::Point& p) {
    return std::ranges::any_of(meshes, [&](const shapes::ShapeMesh* mesh) {
      return std::ranges::any_of(mesh->vertices, [&](const shapes::ShapeVertex& v) {
        return std::hypot(v.x - p.x, v.y - p.y) <= tolerance;
      });
    });
  });
}

struct Box {
  float cx, cy, half_w, half_h;
};

// The first vertex seeds all four limits, so the mesh must not be empty.
Box box_of(const shapes::ShapeMesh& mesh) {
  float x0 = mesh.vertices[0].x, x1 = x0, y0 = mesh.vertices[0].y, y1 = y0;
  for (const auto& v : mesh.vertices) {
    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
  }
  return {(x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2};
}

// The compiled-in tables, row by row as the design gives them, seen through
// what the figures draw (at a large size, so a slip of 0.01 is pixels).
TEST(TrialsTables, TheWardenGemAndFacet) {
  // U is 240 pixels here, so a table slip of 0.01 moves a point by 2.4 pixels, well past the
  // tolerance of 0.5.
  const float size = 400, x = 500, y = 300, U = 0.6f * size;
  const Colour teal{0.23529412f, 0.70980394f, 0.6392157f, 1.0f};
  const Colour light_teal{0.49803922f, 0.9019608f, 0.83137256f, 1.0f};
  const auto meshes = record([&] { draw_creature_body(CreatureBodyInput{9, x, y, base::PI / 2, size, {}}); });
  // Frame units are measured from an origin 0.42 of the size below y, here at 300 + 168 = 468. The
  // gem's top at -1.29 units then lies at 468 - 309.6 = 158.4.
  const auto at = [&](float px, float py) { return shapes::Point{x + px * U, y + 0.42f * size + py * U}; };
  const std::array gem{at(0, -1.29f), at(0.06f, -1.224f), at(0.06f, -1.136f),
                       at(0, -1.07f), at(-0.06f, -1.136f), at(-0.06f, -1.224f)};
  const std::array facet{at(0, -1.29f), at(-0.06f, -1.224f), at(-0.06f, -1.136f), at(0, -1.18f)};
  EXPECT_TRUE(holds_points(meshes_of(meshes, teal), gem, 0.5f));
  EXPECT_TRUE(holds_points(meshes_of(meshes, light_teal), facet, 0.5f));
}

TEST(TrialsTables, TheRoughHewnCrystals) {
  struct Row {
    shapes::Point base;
    float angle, length;
  };
  const std::array<Row, 4> rows{{{{0.82f, -1.56f}, 0.5f, 0.42f},
                                 {{0.7f, -1.58f}, -0.1f, 0.5f},
                                 {{0.95f, -1.55f}, 0.9f, 0.3f},
                                 {{0.62f, -1.56f}, -0.5f, 0.28f}}};
  const float size = 400, x = 600, y = 700;
  const auto meshes = record([&] { draw_rough_hewn_figure(x, y, size, {}); });
  const Colour vein_body{0.23529412f, 0.70980394f, 0.6392157f, 1.0f};
  const auto bodies = meshes_of(meshes, vein_body);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const Row& r = rows[i];
    // Angles are measured from straight up, with positive ones leaning right: 0 gives (0, -1), as
    // y grows downwards.
    const shapes::Point d{std::sin(r.angle), -std::cos(r.angle)};
    // The half width follows the square root of the length, so short crystals stay relatively
    // thick: length 0.42 gives about 0.051 and 0.28 about 0.042.
    const float half = std::sqrt(r.length / 0.4f) * 0.05f;
    const shapes::Point w{half * std::cos(r.angle), half * std::sin(r.angle)};
    const auto at = [&](float px, float py) { return shapes::Point{x + px * size, y + py * size}; };
    const shapes::Point b = r.base;
    const shapes::Point s{b.x + 0.72f * r.length * d.x, b.y + 0.72f * r.length * d.y};
    const std::array outline{at(b.x - w.x, b.y - w.y), at(s.x - w.x, s.y - w.y),
                             at(b.x + r.length * d.x, b.y + r.length * d.y), at(s.x + w.x, s.y + w.y),
                             at(b.x + w.x, b.y + w.y)};
    EXPECT_TRUE(holds_points(bodies, outline, 0.5f));
  }
}

TEST(TrialsTables, TheBadgerPlates) {
  struct Row {
    float x, y, r;
  };
  const std::array<Row, 10> rows{{{-0.56f, -0.68f, 0.05f},
                                  {-0.42f, -0.74f, 0.04f},
                                  {-0.26f, -0.76f, 0.055f},
                                  {-0.1f, -0.74f, 0.04f},
                                  {0.06f, -0.7f, 0.05f},
                                  {0.2f, -0.65f, 0.035f},
                                  {-0.34f, -0.6f, 0.03f},
                                  {-0.02f, -0.6f, 0.035f},
                                  {-0.5f, -0.52f, 0.03f},
                                  {0.12f, -0.52f, 0.028f}}};
  const float size = 400, U = 0.6f * size;
  const Colour plate_shadow{0.18431373f, 0.16470589f, 0.14901961f, 1.0f};
  // Facing right: design x runs with screen x.
  const auto meshes = record([&] { draw_creature_body(CreatureBodyInput{11, 500, 500, 0.0f, size, {}}); });
  // The plates' shadows are the ellipses of that colour, twice as wide as high.
  std::vector<const shapes::ShapeMesh*> shadows;
  // A colour match alone is not enough, so the ellipses are picked by having more than 8 vertices
  // and a height about half their width.
  for (const auto* m : meshes_of(meshes, plate_shadow)) {
    const Box b = box_of(*m);
    if (m->vertices.size() > 8 && std::fabs(b.half_h / b.half_w - 0.5f) < 0.02f) shadows.push_back(m);
  }
  ASSERT_EQ(shadows.size(), rows.size());
  const Box first = box_of(*shadows[0]);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const Box b = box_of(*shadows[i]);
    EXPECT_NEAR(b.half_w, 1.4f * rows[i].r * U, 0.5f);
    EXPECT_NEAR(b.half_h, 0.7f * rows[i].r * U, 0.5f);
    // Centres relative to the first plate's, so the frame's origin drops out.
    EXPECT_NEAR(b.cx - first.cx, (rows[i].x - rows[0].x) * U, 0.5f);
    // A shadow's centre lies 0.25 r below the plate's y, so rows of different radius differ by
    // that too: row 1 is -14.4 - 0.6 = -15 pixels from row 0.
    EXPECT_NEAR(b.cy - first.cy, (rows[i].y - rows[0].y) * U + 0.25f * (rows[i].r - rows[0].r) * U, 0.5f);
  }
}

std::vector<CreatureMotion> sweep_motions() {
  // The values go by position: moving, walk phase, attack swing, fall, then one left at 0. With
  // the eleven falls below this makes 16 motions.
  std::vector<CreatureMotion> out{{}, {1, 0.25f, 0, 0, 0}, {1, 0.6f, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0.8f, 0, 0}};
  for (int i = 0; i <= 10; ++i) out.push_back({0, 0, 0, static_cast<float>(i) / 10, 0});
  return out;
}

TEST(TrialsSweep, EachKindDrawsTheSameFiniteShapesInsideItsPlace) {
  const float x = 320, y = 240, size = 48;
  for (const CreatureKind kind : {CreatureKind{9}, CreatureKind{10}, CreatureKind{11}}) {
    for (const float facing : sweep_facings()) {
      for (const CreatureMotion& motion : sweep_motions()) {
        SCOPED_TRACE(fmt::format("kind {} facing {} walk {} swing {} fall {}", kind, facing, motion.walk_phase,
                                 motion.attack_swing, motion.fall));
        const auto draw = [&] { draw_creature_body(CreatureBodyInput{kind, x, y, facing, size, motion}); };
        const auto once = record(draw);
        ASSERT_FALSE(once.empty());
        // Drawing twice with the same input catches state carried over from one draw to the next.
        ASSERT_TRUE(shapes::meshes_equal(once, record(draw)));
        for (const auto& mesh : once) {
          ASSERT_TRUE(testing_creatures::all_finite(mesh.vertices));
          for (const auto& v : mesh.vertices) {
            ASSERT_LE(std::fabs(v.x - x), 1.5f * size);
            // The box is centred 0.2 * 48 = 9.6 pixels below the given y and reaches 72 pixels
            // each way.
            ASSERT_LE(std::fabs(v.y - (y + 0.2f * size)), 1.5f * size);
          }
        }
      }
    }
  }
  const float tile_px = 40;
  const std::vector<shapes::Point> positions{{300, 300}, {260, 300}};
  for (const float facing : sweep_facings()) {
    for (const CreatureMotion& m : sweep_motions()) {
      SCOPED_TRACE(fmt::format("rough_hewn facing {} walk {} swing {} fall {}", facing, m.walk_phase,
                               m.attack_swing, m.fall));
      const PartsMotion motion{tile_px, m.moving, m.walk_phase, m.attack_swing, m.fall, 0};
      const auto draw = [&] { draw_multipart_creature(12, CreatureLinks{positions, {}}, 0, facing, motion); };
      const auto once = record(draw);
      ASSERT_FALSE(once.empty());
      ASSERT_TRUE(shapes::meshes_equal(once, record(draw)));
      for (const auto& mesh : once) {
        ASSERT_TRUE(testing_creatures::all_finite(mesh.vertices));
        for (const auto& v : mesh.vertices) {
          ASSERT_LE(std::hypot(v.x - positions[0].x, v.y - positions[0].y), 2 * tile_px);
        }
      }
    }
  }
}

}  // namespace
}  // namespace dm::client
