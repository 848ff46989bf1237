/*
 * Builds piles of coins from up to three rings, and a chest that shows such a pile above its rim.
 * Coin positions come from integer hashing of the seed, so the same arguments give the same heap
 * on each redraw. The chest paints its heap first and then covers the lower part with its body.
 */
#include "client/art/items/coin_heap.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <vector>

#include "base/angles.hpp"
#include "client/art/geometry.hpp"
#include "client/art/picture_parts.hpp"

namespace dm::client {

using namespace parts;
using shapes::Colour;
using shapes::Point;

void draw_coin_heap(float x, float y, float scale, const std::array<CoinRing, 3>& rings, float size,
                    std::uint32_t seed) {
  std::vector<Point> coins;
  for (std::uint32_t i = 0; i < rings.size(); ++i) {
    const CoinRing& ring = rings[i];
    // Unsigned arithmetic wraps by definition, so these products may overflow freely.
    const std::uint32_t ring_seed = (i * 668265263u) ^ (seed * 1442695041u + 1508930695u);
    coins.clear();
    // A lone coin sits in the middle without jitter; a count of zero skips the loop and adds
    // nothing.
    if (ring.count == 1) {
      coins.push_back({0, 0});
    } else {
      // The extra place is for the centre coin; widening first keeps the sum from wrapping.
      coins.reserve(std::size_t{ring.count} + 1);
      for (std::uint32_t j = 0; j < ring.count; ++j) {
        std::uint32_t h = ring_seed ^ (j * 374761393u);
        h ^= h >> 15;
        h *= 2246822519u;
        h ^= h >> 13;
        h *= 3266489917u;
        // The mix leaves 24 bits, which a float holds exactly, so u lies in [0, 1).
        const float u = static_cast<float>((h >> 8) ^ (h >> 24)) * 0x1p-24f;
        // Jitter stays below 0.6 rad. With 8 coins the even spacing is 0.785 rad, so neighbours
        // keep their order.
        const float a = base::TWO_PI * static_cast<float>(j) / static_cast<float>(ring.count) + 0.6f * u;
        coins.push_back({ring.rx * std::cos(a), ring.ry * std::sin(a)});
      }
    }
    if (ring.centre) coins.push_back({0, 0});
    // Coins further back first; equal heights keep their ring order.
    std::stable_sort(coins.begin(), coins.end(), [](Point a, Point b) { return std::strong_order(a.y, b.y) < 0; });
    // Rings are painted from the bottom up; ring 2 is raised 8.8 units and lies over the others.
    const float ring_y = y - 4.4f * static_cast<float>(i) * scale;
    for (const Point p : coins) draw_coin(x + p.x * scale, ring_y + p.y * scale, scale, size);
  }
}

void draw_treasure_chest(float x, float y, float scale) {
  static constexpr std::array<CoinRing, 3> HEAP{{{13, 3.4f, 8, 1}, {8.5f, 2.4f, 5, 0}, {0, 0, 1, 0}}};
  draw_coin_heap(x, y - scale, scale, HEAP, 7, 9);
  const ArtPlacement f{x, y, 1, 0, scale};
  const float s = scale;
  const Colour shade = rgb(71, 48, 27);
  const auto body = mapped(f, {{-18, 0}, {18, 0}, {17, 17}, {-17, 17}});
  fill_polygon(body, rgb(107, 69, 39));
  fill_polygon(mapped(f, {{10, 3}, {17.8f, 3}, {17, 17}, {10, 17}}), shade);
  fill_polygon(mapped(f, {{-18, 0}, {18, 0}, {17.85f, 3.2f}, {-17.85f, 3.2f}}), rgb(201, 156, 100));
  stroke(f, {{-17.4f, 10}, {17.4f, 10}}, 1.1f * s, shade);
  // Bands are 4.4 wide, so these left edges mirror each other: -13.7 to -9.3 and 9.3 to 13.7.
  for (const float left : {-13.7f, 9.3f}) {
    const auto band = mapped(f, {{left, 0}, {left + 4.4f, 0}, {left + 4.4f, 17}, {left, 17}});
    fill_polygon(band, rgb(133, 141, 151));
    stroke(f, {{left + 1, 1}, {left + 1, 16}}, 0.9f * s, rgb(194, 200, 207));
    shapes::stroke_closed_polyline(band, 0.9f * s, INK);
  }
  shapes::stroke_closed_polyline(body, 1.4f * s, INK);
  const auto plate = rounded_outline(f, 3.6f, 4.2f, 1.2f, 0, 8.5f);
  fill_polygon(plate, rgb(211, 154, 34));
  shapes::stroke_closed_polyline(plate, 1.1f * s, INK);
  disc(f, -1.2f, 7, 0.9f * s, rgb(255, 243, 192));
  disc(f, 0, 9.2f, 1.1f * s, INK);
}

}  // namespace dm::client
