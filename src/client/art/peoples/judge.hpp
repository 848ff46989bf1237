#pragma once
// The sleeping judge: a grey Dormeur asleep in its nest, with sash, ring,
// key and a curled wig. Only the breathing and the sleep marks move.

namespace dm::client {

// (x, y) the nest's centre, size its size in pixels, time in seconds.
void draw_sleeping_judge(float x, float y, float size, float time);

}  // namespace dm::client
