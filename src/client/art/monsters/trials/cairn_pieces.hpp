#pragma once
// The cairn's pieces: its oval stones, its arms of stones (or of glowing
// veins behind them) and the small glowing pebbles around the tower.
#include <array>
#include <cstdint>

#include "client/art/monsters/bodies.hpp"
#include "client/art/monsters/kit.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// Pebbles of the kind equal to bit 0 of `side`: 1 the two darker, 0 the two lighter.
void draw_glowing_pebbles(const StoneFrame& frame, std::uint8_t side);

// The joints of both arms in frame units, the left arm's four first; the
// slump sinks and spreads them, the walk swings them.
std::array<shapes::Point, 8> cairn_arm_joints(const CreatureMotion& motion, std::uint8_t vein);

// Both arms: as glowing veins from the shoulders when `vein` is set, else as stones.
void draw_cairn_arms(const StoneFrame& frame, std::uint8_t vein, const CreatureMotion& motion);

// One pale oval stone whose wobble follows its index; mark 0 pits, 1 a cut
// face on its right, anything else a band.
void draw_cairn_stone(const StoneFrame& frame, float x, float y, float rx, float ry, std::uint32_t index,
                      std::uint8_t mark);

}  // namespace dm::client
