// The coin heap's rings, the shared item pieces and the net's handle.
#include "client/art/items/item_pieces.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "base/angles.hpp"
#include "client/art/items/coin_heap.hpp"
#include "client/art/items/fishing.hpp"
#include "client/art/items/ramps.hpp"
#include "recorded.hpp"
#include "shapes/drawing_fixture.hpp"

namespace dm::client {
namespace {

using namespace testing_recorded;

class ItemPieces : public shapes::testing::DrawingTest {};

TEST_F(ItemPieces, ARingOfOneCoinSitsAtItsCentreAndAnEmptyRingDrawsNothing) {
  const float x = 10, y = 20, s = 2, size = 6;
  // Each ring lies 4.4 units above the one before: at scale 2 the heights are 20, 11.2 and 2.4.
  const float ring_y[] = {y, y - 4.4f * s, y - 8.8f * s};
  struct Case {
    std::array<CoinRing, 3> rings;
    std::vector<std::size_t> coins_on;  // the ring of each coin, at its centre
  };
  // A ring's four numbers are its two radii, its coin count and its extra coins at the centre. {5,
  // 2, 1, 1} therefore gives two coins on the same spot, and radii without coins give nothing.
  const Case cases[] = {
      {{{{9, 4, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}, {0}},    {{{{0, 0, 0, 0}, {30, 12, 1, 0}, {0, 0, 0, 0}}}, {1}},
      {{{{0, 0, 0, 0}, {0, 0, 0, 0}, {5, 2, 1, 1}}}, {2, 2}}, {{{{7, 3, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}}}, {0}},
      {{{{7, 3, 0, 0}, {12, 5, 0, 0}, {0, 0, 0, 0}}}, {}},
  };
  for (const Case& c : cases) {
    const Meshes heap = record([&] { draw_coin_heap(x, y, s, c.rings, size, 5); });
    const Meshes expected = record([&] {
      for (std::size_t ring : c.coins_on) draw_coin(x, ring_y[ring], s, size);
    });
    EXPECT_TRUE(shapes::meshes_equal(heap, expected)) << c.coins_on.size() << " coins";
  }
}

// Each coin's first mesh is its ink shadow, centred 2.8 units below the coin.
TEST_F(ItemPieces, TheSeedMovesCoinsAlongTheirRingsBackToFront) {
  static constexpr std::array<CoinRing, 3> HEAP{{{12, 5, 7, 1}, {7, 3, 5, 1}, {0, 0, 1, 0}}};
  // The meshes per coin are measured, not written down, so the stride below follows any change to
  // draw_coin.
  const std::size_t per_coin = record([] { draw_coin(0, 0, 1, 8.5f); }).size();
  // Ring 0 has 7 + 1 coins, ring 1 has 5 + 1 and ring 2 has one, in drawing order.
  const std::size_t ring_of[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2};
  std::vector<std::vector<Point>> by_seed;
  // The largest 32-bit value takes the seed arithmetic to its upper limit.
  for (const std::uint32_t seed : {3u, 4u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(seed);
    const Meshes heap = record([&] { draw_coin_heap(0, 0, 1, HEAP, 8.5f, seed); });
    ASSERT_EQ(heap.size(), std::size(ring_of) * per_coin);
    std::vector<Point> coins;
    for (std::size_t k = 0; k < std::size(ring_of); ++k) {
      const std::size_t i = ring_of[k];
      const Point c = at(heap[k * per_coin], 0);
      // Undoes the shadow's drop and the ring's lift. A coin at y 3 on ring 1 has its shadow at 3
      // - 4.4 + 2.8 = 1.4, and 1.4 - 2.8 + 4.4 gives 3 again.
      const Point p{c.x, c.y - 2.8f + 4.4f * static_cast<float>(i)};
      // On the ellipse this ratio is 1. Ring 2 has zero radii, so the division is skipped and its
      // coin has to pass the centre test instead.
      const float on_ring = i == 2 ? 0 : std::hypot(p.x / HEAP[i].rx, p.y / HEAP[i].ry);
      EXPECT_TRUE(std::fabs(on_ring - 1) < 1e-4f || std::hypot(p.x, p.y) < 1e-4f) << "coin " << k;
      // Order is checked within a ring only, since the next ring starts again at its back. A
      // smaller y is further back.
      if (k > 0 && ring_of[k - 1] == i) {
        EXPECT_LE(coins.back().y, p.y) << "coin " << k;
      }
      coins.push_back(p);
    }
    by_seed.push_back(coins);
  }
  // Without this a heap that ignored its seed would pass the checks above.
  EXPECT_NE(by_seed[0], by_seed[1]);
}

TEST_F(ItemPieces, FoldedMapPanelsZigzagAcrossTheWholeWidth) {
  const shapes::Colour even = rgb(244, 230, 196), odd = rgb(230, 210, 164);
  for (const unsigned n : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(n);
    // The panels share 34 units between x -17 and 17: four panels are 8.5 wide each.
    const float s = 2, w = 34.0f / static_cast<float>(n);
    const Meshes map = record([&] { draw_folded_map(5, 7, s, n, false); });
    // Per panel its outline and two triangles, then six route dots.
    ASSERT_EQ(map.size(), 3 * n + 6);
    for (unsigned i = 0; i < n; ++i) {
      const float l = -17 + w * static_cast<float>(i), r = l + w;
      const bool is_even = i % 2 == 0;
      std::vector<Point> corners;
      // The two triangles have six vertices but share two, so dropping near duplicates leaves the
      // panel's four corners, here in design units.
      for (const ShapeMesh* m : {&map[3 * i + 1], &map[3 * i + 2]}) {
        EXPECT_EQ(colour_of(*m), bytes_of(is_even ? even : odd));
        for (std::size_t v = 0; v < 3; ++v) {
          const Point p = at(*m, v);
          const Point d{(p.x - 5) / s, (p.y - 7) / s};
          if (std::none_of(corners.begin(), corners.end(), [&](Point q) { return dist(q, d) < 1e-4f; })) {
            corners.push_back(d);
          }
        }
      }
      // Sorting by x and then y puts the corners in the order left top, left bottom, right top,
      // right bottom.
      std::sort(corners.begin(), corners.end(),
                [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
      ASSERT_EQ(corners.size(), 4u);
      // Neighbours must meet at a fold: with two panels the top runs from -14 at x -17 to -17 at x
      // 0 and back to -14 at x 17.
      const float left_top = is_even ? -14 : -17, right_top = is_even ? -17 : -14;
      EXPECT_POINT(corners[0], l, left_top, 1e-4f);
      EXPECT_POINT(corners[1], l, left_top + 30, 1e-4f);
      EXPECT_POINT(corners[2], r, right_top, 1e-4f);
      EXPECT_POINT(corners[3], r, right_top + 30, 1e-4f);
    }
  }
  // The coast adds its sea patch (two triangles) and two capped lines.
  EXPECT_EQ(record([] { draw_folded_map(0, 0, 1, 4, true); }).size(), 3 * 4 + 2 + 6 + 6u);
  // With no panels the coast and the route dots are left out too.
  EXPECT_TRUE(record([] { draw_folded_map(0, 0, 1, 0, true); }).empty());
}

TEST_F(ItemPieces, PlacedPointListsKeepTheirLengths) {
  const ArtPlacement f{10, 20, 0.6f, 0.8f, 2};
  // Zero steps give an empty list rather than a single point.
  EXPECT_TRUE(arc_points_in_placement(0, 3, 0, f, {1, 2}, 3, 1).empty());
  // Four steps give five points, both ends included. On the ellipse around (1, 2) with radii 3 and
  // 1, the angles 0, PI / 2 and PI fall at (4, 2), (1, 3) and (-2, 2).
  const auto arc = arc_points_in_placement(0, base::PI, 4, f, {1, 2}, 3, 1);
  ASSERT_EQ(arc.size(), 5u);
  EXPECT_POINT(arc[0], f.map(4, 2).x, f.map(4, 2).y, 1e-4f);
  EXPECT_POINT(arc[2], f.map(1, 3).x, f.map(1, 3).y, 1e-4f);
  EXPECT_POINT(arc[4], f.map(-2, 2).x, f.map(-2, 2).y, 1e-4f);

  EXPECT_TRUE(place_shoe_points({}, f, {3, -7}).empty());
  const Point shoe[] = {{0, 0}, {10, -20}};
  const auto placed = place_shoe_points(shoe, f, {3, -7});
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_POINT(placed[0], f.map(3, -7).x, f.map(3, -7).y, 1e-4f);
  // Shoe points shrink by 0.85 before the offset is added: 3 + 0.85 * 10 = 11.5 and -7 - 0.85 * 20
  // = -24.
  EXPECT_POINT(placed[1], f.map(11.5f, -24).x, f.map(11.5f, -24).y, 1e-4f);
}

TEST_F(ItemPieces, GripWrapsEveryTwoPointFourUnitsShortOfItsEnds) {
  const auto wrap = bytes_of(rgb(110, 74, 44));
  struct Case {
    float half_length;
    std::size_t wraps;
  };
  // The count goes up in steps: from 3.8 to 4.4 a wrap is added, while the same growth from 4.4 to
  // 5 adds none.
  for (const Case c : {Case{1, 0}, Case{2, 1}, Case{3.8f, 2}, Case{4.4f, 3}, Case{5, 3}, Case{7.8f, 6}}) {
    const Meshes grip = record([&] { draw_weapon_grip({0, 0, 1, 0, 1}, -3, 1, 9, c.half_length); });
    // Wraps are recognised by colour, so this holds only while no other part of the grip uses that
    // brown.
    const auto n = std::count_if(grip.begin(), grip.end(), [&](const ShapeMesh& m) { return colour_of(m) == wrap; });
    EXPECT_EQ(static_cast<std::size_t>(n), c.wraps) << c.half_length;
  }
}

TEST_F(ItemPieces, BladesLightTheirLeftHalfAndOnlyEdgedOnesDrawAnEdgeLine) {
  const ArtPlacement upright{0, 0, 1, 0, 1};
  for (const BladeSpec& style : blade_specs) {
    const Meshes blade = record([&] { draw_blade_weapon(upright, 0, 1, IRON_RAMP, style); });
    ASSERT_GE(blade.size(), 2u);
    // Both fans have the same number of corners. In the lit one, corners right of the axis are
    // pulled back to x 0, so a corner at x 3 ends on the axis.
    for (std::size_t j = 0; j < style.outline.size(); ++j) {
      EXPECT_POINT(fan_corner(blade[0], j), style.outline[j].x, style.outline[j].y, 1e-5f);
      EXPECT_POINT(fan_corner(blade[1], j), std::min(style.outline[j].x, 0.0f), style.outline[j].y, 1e-5f);
    }
    EXPECT_EQ(colour_of(blade[1]), bytes_of(IRON_RAMP[2]));
    // The highlight colour: one disc a ball, and the edge line when the blade has one.
    const auto lit = bytes_of(IRON_RAMP[3]);
    const auto n = std::count_if(blade.begin(), blade.end(), [&](const ShapeMesh& m) { return colour_of(m) == lit; });
    // edge counts as a number here: 1 adds one highlighted mesh and 0 adds none.
    EXPECT_EQ(static_cast<std::size_t>(n), style.balls.size() + style.edge);
  }
  // Keeps a blade without an edge line in the table, so the loop above covers both forms.
  EXPECT_EQ(blade_specs[0].edge, 0u);
}

TEST_F(ItemPieces, RodLineBowsRightOfTheStraightPathToTheFloat) {
  for (const float s : {0.5f, 1.0f, 4.0f}) {
    const Meshes rod = record([&] { draw_item_fishing_rod(0, 0, s); });
    // Rod, outline, shine, two guides, grip and its outline, reel and its
    // outline, hub, then the line.
    ASSERT_GE(rod.size(), 11u);
    // The ten parts listed above fill indices 0 to 9, so the line is mesh 10.
    const ShapeMesh& line = rod[10];
    // Eleven points with one vertex on either side; the middle of a pair lies on the line itself.
    ASSERT_EQ(line.vertices.size(), 22u);
    const Point tip = mid(line, 0, 1), end = mid(line, 20, 21);
    EXPECT_POINT(end, 13 * s, 6 * s, 1e-4f);
    for (std::size_t i = 1; i < 10; ++i) {
      const Point p = mid(line, 2 * i, 2 * i + 1);
      // t is how far down the point is, and the straight path's x at that height is the limit to
      // beat. Both ends lie on that path, so the loop leaves them out.
      const float t = (p.y - tip.y) / (end.y - tip.y);
      EXPECT_GT(p.x, tip.x + t * (end.x - tip.x)) << "point " << i << " at scale " << s;
    }
  }
}

// Design units of the net's placement from a screen point.
Point net_design(Point p, float x, float y, float s) {
  // Inverts the placement: take off the origin, turn back by 0.62 radians, divide by the scale.
  // That the scale is also 0.62 is a separate number.
  const float k = 0.62f * s, c = std::cos(0.62f), si = std::sin(0.62f);
  const float dx = p.x - (x - 5.6f * s), dy = p.y - (y + 7.8f * s);
  return {(c * dx + si * dy) / k, (-si * dx + c * dy) / k};
}

TEST_F(ItemPieces, NetHandleEndsUnderTheHoopsRimDrawnLast) {
  const float x = 30, y = 40, s = 1.5f;
  const Meshes net = record([&] { draw_item_fishing_net(x, y, s); });
  // Handle fan and outline, netting, six strings, the rim in ink and in wood.
  ASSERT_EQ(net.size(), 11u);
  // Up is negative, so the handle's top is a minimum and the hoop's bottom a maximum; the start
  // values lie beyond the expected results.
  float handle_top = 0, hoop_bottom = -100;
  for (std::size_t j = 0; j < 20; ++j) handle_top = std::min(handle_top, net_design(fan_corner(net[0], j), x, y, s).y);
  for (std::size_t j = 0; j < 16; ++j)
    hoop_bottom = std::max(hoop_bottom, net_design(fan_corner(net[2], j), x, y, s).y);
  EXPECT_NEAR(handle_top, -26, 1e-3f);
  EXPECT_NEAR(hoop_bottom, -27, 1e-3f);
  const ShapeMesh& rim = net[9];
  EXPECT_EQ(colour_of(rim), bytes_of(INK));
  // A pair of stroke vertices is one full width apart; half of that is brought back to design
  // units.
  const float half_width = dist(at(rim, 0), at(rim, 1)) / 2 / (0.62f * s);
  // The handle stops at -26 and the netting at -27, a gap of one unit. The rim, drawn over both,
  // hides it only if it reaches more than one unit down.
  EXPECT_GT(hoop_bottom + half_width, handle_top);
  EXPECT_EQ(colour_of(net[10]), bytes_of(rgb(201, 156, 100)));
}

}  // namespace
}  // namespace dm::client
