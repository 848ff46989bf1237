#pragma once
// What creatures leave behind: a hide, thistledown, a shell, sinew, ink,
// heartwood and two meats, each meat raw or cooked. Fixed colours.
#include <cstdint>

namespace dm::client {

enum class CreatureDropKind : std::uint8_t {
  GrumbleHide = 0,
  Thistledown = 1,
  RumblerShell = 2,
  MossbuckSinew = 3,
  InkcapInk = 4,
  Heartwood = 5,
  GrumbleChop = 6,
  MossbuckHaunch = 7,
};

// Centred on (x, y) in design units of `scale` pixels; variant 1 cooks the
// two meats and changes nothing else. Another kind draws nothing.
void draw_item_creature_drop(float x, float y, float scale, std::uint8_t kind, std::uint8_t variant);

}  // namespace dm::client
