#pragma once
// Large amounts of coins: a seeded heap of coins on three stacked rings,
// and an open treasure chest heaped with gold (also the bank's chest icon).
#include <array>
#include <cstdint>

namespace dm::client {

// One ring of a heap: radii in design units, its coins, and whether one
// more coin sits at its centre.
struct CoinRing {
  float rx = 0, ry = 0;
  std::uint32_t count = 0;
  bool centre = false;
};

// Ring i sits 4.4 × i units above (x, y); coins of size factor `size`,
// jittered along their rings by the seed, drawn back to front.
void draw_coin_heap(float x, float y, float scale, const std::array<CoinRing, 3>& rings, float size,
                    std::uint32_t seed);

// The chest's rim lies at y, the heap showing above it.
void draw_treasure_chest(float x, float y, float scale);

}  // namespace dm::client
