#pragma once
// Coins, the one item whose picture grows with the amount held.
#include <cstdint>

namespace dm::client {

// One of seven pictures by amount: a coin, a few coins, a stack, three
// stacks, a heap, a money bag, a chest; centred on (x, y) in design units
// of `scale` pixels.
void draw_coins(float x, float y, float scale, std::uint64_t amount);

}  // namespace dm::client
