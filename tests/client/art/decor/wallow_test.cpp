// The wallow's pieces: where the turned log lies, the stones' back-to-front
// order, the inkcaps sorted round the ring, the exact outline points, and
// which pieces move with time or follow the rotation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "client/art/decor/draw_decor.hpp"
#include "client/art/decor/wallow/wallow.hpp"
#include "client/art/decor/wallow/wallow_parts.hpp"
#include "game/content/catalog.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"
#include "shapes/recording.hpp"

namespace dm::client::wallow_test {
namespace {

using shapes::ShapeMesh;
using namespace wallow_art;

class Wallow : public shapes::testing::DrawingTest {};

// With the corner away from zero, a piece that ignored its origin would miss the expected
// positions.
constexpr float X = 100, Y = 60, T = 40;

using testing::record;

// The placed def is empty_log whatever the kind, so the kind argument picks the piece. A test that
// needs the def to match has to build its own PlacedDecor.
std::vector<ShapeMesh> draw(DecorKind kind, std::uint8_t rotation = 0, game::Tile tile = {}, float time = 0) {
  const game::PlacedDecor placed{&game::decor::empty_log, tile, rotation};
  return record([&] { draw_wallow_decor(kind, placed, X, Y, T, time); });
}

using testing::in_colour;

using testing::of_colour;

// A mesh's bounds in tiles from the footprint's corner.
struct Box {
  // The edges start inside out, so the first vertex sets all four; a mesh without vertices keeps
  // the infinities.
  float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  float cx() const { return (left + right) / 2; }
  float cy() const { return (top + bottom) / 2; }
};

Box box(const ShapeMesh& mesh) {
  Box b;
  for (const auto& v : mesh.vertices) {
    b.left = std::min(b.left, (v.x - X) / T);
    b.right = std::max(b.right, (v.x - X) / T);
    b.top = std::min(b.top, (v.y - Y) / T);
    b.bottom = std::max(b.bottom, (v.y - Y) / T);
  }
  return b;
}

// Compares in tiles, so the tolerance of 1e-3 is 0.04 pixels at T = 40.
bool has_vertex(const ShapeMesh& mesh, float u, float v) {
  return std::ranges::any_of(mesh.vertices, [&](const shapes::ShapeVertex& p) {
    return std::abs((p.x - X) / T - u) < 1e-3f && std::abs((p.y - Y) / T - v) < 1e-3f;
  });
}

TEST_F(Wallow, LogTurnedOnceLiesUpright) {
  const auto meshes = draw(5, 1);
  const auto bark = of_colour(meshes, BARK);
  ASSERT_EQ(bark.size(), 1u);
  // The turned body is 0.58 tiles wide and 1.54 long. The light end must sit on its lower edge, y
  // = 1.66, and on its middle line, (0.28 + 0.86) / 2 = 0.57.
  const Box body = box(bark[0]);
  EXPECT_NEAR(body.left, 0.28f, 1e-4f);
  EXPECT_NEAR(body.top, 0.12f, 1e-4f);
  EXPECT_NEAR(body.right, 0.86f, 1e-4f);
  EXPECT_NEAR(body.bottom, 1.66f, 1e-4f);
  const auto moss = of_colour(meshes, MOSS);
  ASSERT_EQ(moss.size(), 1u);
  const Box m = box(moss[0]);
  // The half extents show that the moss turned with the log: its long side now runs down y.
  EXPECT_NEAR((m.right - m.left) / 2, 0.05f, 1e-3f);
  EXPECT_NEAR((m.bottom - m.top) / 2, 0.3f, 1e-3f);
  const auto end = of_colour(meshes, WOOD_LIGHT);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_NEAR(box(end[0]).cx(), 0.57f, 1e-3f);
  EXPECT_NEAR(box(end[0]).cy(), 1.66f, 1e-3f);
}

TEST_F(Wallow, LogTurnedTwiceOpensToTheLeft) {
  const auto meshes = draw(5, 2);
  const auto end = of_colour(meshes, WOOD_LIGHT);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_NEAR(box(end[0]).cx(), 0.34f, 1e-3f);
  EXPECT_NEAR(box(end[0]).cy(), 0.57f, 1e-3f);
  const auto shavings = of_colour(meshes, WOOD_PALE);
  ASSERT_EQ(shavings.size(), 1u);  // the four run together
  EXPECT_NEAR(box(shavings[0]).left, -0.02f, 0.02f);
}

TEST_F(Wallow, StonesAreDrawnBackToFront) {
  // Stone k is told apart by its width: 0.42, 0.36 and 0.24 tiles a side.
  const auto stone_of = [](const ShapeMesh& m) {
    // The limits lie between the half widths, so an outline a little narrower than its radius
    // still matches: 0.36 is over 0.3 but not over 0.4, which gives stone 1.
    const float half = (box(m).right - box(m).left) / 2;
    return half > 0.4f ? 0 : half > 0.3f ? 1 : 2;
  };
  struct Case {
    std::uint8_t rotation;
    std::vector<int> order;
  };
  // A turn changes which stone lies furthest back, so one fixed order would let a rear stone cover
  // a nearer one. After one turn stone 1 comes first, which is why the check after the loop reads
  // index 0.
  for (const Case& c : {Case{0, {0, 1, 2}}, Case{1, {1, 0, 2}}, Case{3, {2, 0, 1}}}) {
    SCOPED_TRACE(int{c.rotation});
    const auto stones = of_colour(draw(3, c.rotation), STONE);
    ASSERT_EQ(stones.size(), 3u);
    std::vector<int> order;
    for (const ShapeMesh& m : stones) order.push_back(stone_of(m));
    EXPECT_EQ(order, c.order);
  }
  // Turned once, the radii stay unexchanged: stone 1's first point is on its right.
  EXPECT_TRUE(has_vertex(of_colour(draw(3, 1), STONE)[0], 1.0012f, 0.55f));
}

TEST_F(Wallow, InkcapsRunFromTheBackOfTheRing) {
  // Each cap is a stem and a bell in the cap colour; the stem's foot is its position.
  const auto caps = of_colour(draw(4, 0, {3, 5}), CAP);
  // Nine inkcaps of two meshes each. Even indices are stems, so front() is the rearmost inkcap's
  // stem and index 16 the nearest one's.
  ASSERT_EQ(caps.size(), 18u);
  const Box first = box(caps.front());
  EXPECT_NEAR(first.cx(), 1.180f, 1e-3f);
  EXPECT_NEAR(first.bottom, 0.519f, 1e-3f);
  EXPECT_NEAR(first.right - first.left, 0.06f * 0.8375f, 1e-3f);
  const Box last = box(caps[16]);
  EXPECT_NEAR(last.cx(), 1.048f, 1e-3f);
  EXPECT_NEAR(last.bottom, 1.499f, 1e-3f);
  // On tile (0, 0) the sizes step through the residues by two.
  const auto plain = of_colour(draw(4, 0, {0, 0}), CAP);
  ASSERT_EQ(plain.size(), 18u);
  std::vector<float> widths;
  // Dividing a stem's width by 0.06 gives back its size, which is 0.75 plus 0.0875 times a residue
  // of 5. Nine caps stepping by two from 0 take 0, 2, 4, 1, 3, 0, 2, 4, 1, so residue 3, size
  // 1.0125, is the one that occurs once.
  for (std::size_t i = 0; i < plain.size(); i += 2) widths.push_back((box(plain[i]).right - box(plain[i]).left) / 0.06f);
  // The caps are recorded from back to front, not by size, so they are sorted before the
  // comparison.
  std::ranges::sort(widths);
  const std::vector<float> sizes{0.75f, 0.75f, 0.8375f, 0.8375f, 0.925f, 0.925f, 1.0125f, 1.1f, 1.1f};
  for (std::size_t i = 0; i < sizes.size(); ++i) EXPECT_NEAR(widths[i], sizes[i], 1e-3f) << i;
}

TEST_F(Wallow, OutlinesStartOnTheirRightAndTheSeedDrifts) {
  const auto mud = of_colour(draw(0), MUD);
  ASSERT_EQ(mud.size(), 1u);
  EXPECT_TRUE(has_vertex(mud[0], 1.9775f, 1.05f));
  // At 1.5 s the drifting seed's stalk hangs from (0.87, -0.3094).
  const auto lit = of_colour(draw(1, 0, {}, 1.5f), DOWN_LIT);
  ASSERT_FALSE(lit.empty());
  // The drifting seed's stalk is the last mesh in this colour. Its centre lies 0.025 below the
  // hanging point, at y = -0.2844, still above the footprint's top edge.
  EXPECT_NEAR(box(lit.back()).cx(), 0.87f, 1e-3f);
  EXPECT_NEAR(box(lit.back()).cy(), -0.3094f + 0.025f, 1e-3f);
}

TEST_F(Wallow, OnlyTheStonesAndLogTurnAndOnlyTheFirstThreeMove) {
  for (DecorKind kind = 0; kind < 6; ++kind) {
    SCOPED_TRACE(int{kind});
    const bool moves = kind < 3;
    // Comparing with a bool checks both directions: a still piece that starts to move fails, as
    // does a moving one that stops.
    EXPECT_EQ(!shapes::meshes_equal(draw(kind, 0, {}, 0.37f), draw(kind, 0, {}, 5.71f)), moves);
    const bool turns = kind == 3 || kind == 5;
    EXPECT_EQ(!shapes::meshes_equal(draw(kind, 0), draw(kind, 2)), turns);
  }
  EXPECT_TRUE(draw(6).empty());
}

TEST_F(Wallow, TheDispatcherReachesEveryKind) {
  namespace d = game::decor;
  for (const game::DecorDef* def : {&d::wallow, &d::thistle_clump, &d::dung_balls, &d::mossy_stones, &d::inkcap_ring,
                                    &d::empty_log}) {
    SCOPED_TRACE(def->key);
    // The def has to be the real one here, because draw_decor is given no kind, while the direct
    // call takes its kind from classify_decor.
    const game::PlacedDecor placed{def, {2, 3}, 0};
    const auto direct = record([&] { draw_wallow_decor(classify_decor(*def).kind, placed, X, Y, T, 0.5f); });
    // Two empty recordings would compare equal, so emptiness is ruled out first.
    ASSERT_FALSE(direct.empty());
    EXPECT_TRUE(shapes::meshes_equal(direct, record([&] { draw_decor(placed, X, Y, T, 0.5f); })));
  }
}

}  // namespace
}  // namespace dm::client::wallow_test
