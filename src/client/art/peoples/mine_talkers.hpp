#pragma once
// The mine's talkable objects, drawn by their variant.
#include <cstdint>

namespace dm::client {

enum class MineTalkerVariant : std::uint8_t {
  AirGrate = 0,
  TidyHeap = 1,
  WaysideSigil = 2,
  AssayLedger = 3,
  CarvedWall = 4,
};

// (x, y) the figure's centre, size its size in pixels; only the carved
// wall reads the time. A value outside the five draws nothing.
void draw_mine_talker(MineTalkerVariant variant, float x, float y, float size, float time);

}  // namespace dm::client
