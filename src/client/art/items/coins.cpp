/*
 * Chooses a picture from the size of an amount and draws it from single coins, a shared heap or a
 * bag. The smaller amounts use fixed coin positions, so a picture does not change between redraws
 * or within its range. Larger ones are handed to the heap and chest routines with an offset that
 * moves them towards the middle of the icon.
 */
#include "client/art/items/coins.hpp"

#include <array>
#include <span>

#include "client/art/items/coin_heap.hpp"
#include "client/art/items/ramps.hpp"
#include "client/art/picture_parts.hpp"

namespace dm::client {
namespace {

using namespace parts;
using shapes::Point;

struct Coin {
  float x, y;
};

// Coins at design points, later ones over earlier ones.
void coins_at(const ArtPlacement& f, std::span<const Coin> coins, float radius) {
  for (const Coin& c : coins) {
    const Point p = f.map(c.x, c.y);
    draw_coin(p.x, p.y, f.scale, radius);
  }
}

// A stack rising 3.6 units a coin from its bottom coin at (base_x + offset, first_y).
void stack(const ArtPlacement& f, float base_x, float first_y, std::span<const float> offsets, float radius) {
  for (std::size_t k = 0; k < offsets.size(); ++k) {
    // Painting from the bottom up lets each coin cover part of the one below. Seven coins from
    // first_y = 3 end at 3 - 21.6 = -18.6.
    const Point p = f.map(base_x + offsets[k], first_y - 3.6f * static_cast<float>(k));
    draw_coin(p.x, p.y, f.scale, radius);
  }
}

void money_bag(const ArtPlacement& f) {
  const shapes::Colour& dark = LEATHER_RAMP[0];
  const shapes::Colour& body = LEATHER_RAMP[1];
  const shapes::Colour& lit = LEATHER_RAMP[2];
  const auto outline = mapped(f, {{-7, -8}, {-13, -3}, {-17, 6}, {-15, 14}, {-8, 17.5f}, {8, 17.5f}, {15, 14},
                                  {17, 6}, {13, -3}, {7, -8}});
  fan(f, 0, 5, outline, body);
  // The lit left side and dark right side go on before the outline, which then tidies their edges.
  fan(f, -10, 5, mapped(f, {{-11, -2}, {-5, -5}, {-7.5f, 14.5f}, {-13, 13}, {-15.5f, 6}}), lit);
  fan(f, 12, 7, mapped(f, {{9, 0}, {14, -1}, {16, 7}, {14, 13.5f}, {8, 16}}), dark);
  shapes::stroke_closed_polyline(outline, 1.4f * f.scale, INK);
  const auto neck = mapped(f, {{-8, -9}, {-11.5f, -17}, {-4, -13.5f}, {0, -19.5f}, {4, -13.5f}, {11.5f, -17}, {8, -9}});
  fan(f, 0, -11.5f, neck, body);
  fan(f, -6.5f, -12, mapped(f, {{-8, -9}, {-11.5f, -17}, {-4, -13.5f}, {-3, -9}}), lit);
  shapes::stroke_closed_polyline(neck, 1.4f * f.scale, INK);
  // The sack ends at y = -8 and the neck at -9. This line spans about -10.3 to -6.9 and hides the
  // gap, so it must follow both.
  line(f, {-9, -8.6f}, {9, -8.6f}, 3.4f * f.scale, INK);
  line(f, {-8.4f, -8.6f}, {8.4f, -8.6f}, 1.9f * f.scale, rgb(242, 201, 76));
  disc(f, 2, -8.6f, 2 * f.scale, rgb(211, 154, 34));
  const Coin spilt[] = {{13, 13.5f}, {4, 17}};
  coins_at(f, spilt, 7.5f);
}

}  // namespace

void draw_coins(float x, float y, float scale, std::uint64_t amount) {
  const ArtPlacement f{x, y, 1, 0, scale};
  // Bounds are exclusive and tested in rising order: 999 gives three stacks and 1,000 a heap. Zero
  // shares the single coin with one.
  if (amount < 2) {
    draw_coin(x, y, scale, 10.5f);
  } else if (amount < 10) {
    const Coin few[] = {{6, -7}, {-7, -2}, {3, 7}};
    coins_at(f, few, 10.5f);
  } else if (amount < 100) {
    // The same 3.6 step as in stack(), listed from the bottom coin at y = 9 to the top one at
    // -5.4.
    const Coin five[] = {{1.19265246f, 9}, {0.901603043f, 5.4f}, {0.568340957f, 1.8f}, {-0.13707605f, -1.8f},
                         {-0.589206219f, -5.4f}};
    coins_at(f, five, 10);
  } else if (amount < 1'000) {
    const float middle[] = {0.574431658f, -0.118080288f, 0.842049003f, -0.992366433f,
                            -0.377144068f, -0.221646175f, 0.798900902f};
    const float left[] = {0.925381005f, 0.680604935f, -0.938338041f, 0.320154488f};
    const float right[] = {-0.192936808f, -0.188986316f, -1.17904282f, -0.719714642f, -1.07931471f};
    // The middle stack comes first so that the two shorter ones stand in front of it.
    stack(f, 1, 3, middle, 9);
    stack(f, -10, 13, left, 9);
    stack(f, 11, 14, right, 9);
  } else if (amount < 1'000'000) {
    static constexpr std::array<CoinRing, 3> HEAP{{{12, 5, 7, 1}, {7, 3, 5, 1}, {0, 0, 1, 0}}};
    // A heap grows upwards from its y, so it starts 8 units low.
    draw_coin_heap(x, y + 8 * scale, scale, HEAP, 8.5f, 3);
  } else if (amount < 1'000'000'000) {
    money_bag(f);
  } else {
    // The chest reaches 17 units below its rim, so the rim is raised by 3.
    draw_treasure_chest(x, y - 3 * scale, scale);
  }
}

}  // namespace dm::client
