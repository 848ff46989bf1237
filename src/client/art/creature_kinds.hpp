#pragma once
// The per-kind constants the creature art and the world view's target ring
// read, over the game's creature kinds.
#include <array>
#include <cstddef>

#include "game/creature_kinds.hpp"

namespace dm::client {

using game::CREATURE_KIND_COUNT;
using game::creature_kind_by_name;
using game::CreatureKind;
using game::NO_CREATURE_KIND;

// The kinds drawn link by link: serpent, giant tortoise, drake, gravelmaw,
// rough_hewn.
constexpr bool is_multipart_kind(CreatureKind kind) {
  return (kind >= 5 && kind <= 8) || kind == 12;
}

// Radians a dying creature's picture tips by at full fall. The last entry
// (no kind) is never read: the placeholder does not tip.
inline constexpr std::array<float, CREATURE_KIND_COUNT + 1> FALL_TILT{
    0.5f, 0.22f, 0.22f, 0.0f, 0.35f, 0.0f, 0.0f, 0.0f, 0.0f, 0.25f,
    0.0f, 0.3f,  0.0f,  0.3f, 0.0f,  0.3f, 0.35f, 0.0f, 0.2f, 0.0f};

// The ground ellipse in tiles: x radius (the y radius is 0.42 of it), and how
// far below the tile centre its centre lies. The last entry is for no kind.
inline constexpr std::array<float, CREATURE_KIND_COUNT + 1> GROUND_RING_RADIUS{
    0.3f,  0.45000002f, 0.42000002f, 0.405f, 0.42000002f, 0.62f, 0.62f, 0.62f, 0.62f,        0.64f,
    0.58f, 0.685f,      0.62f,       0.8f,   0.69f,       0.87f, 0.78000003f, 0.53999996f, 0.68f, 0.37f};
inline constexpr std::array<float, CREATURE_KIND_COUNT + 1> GROUND_RING_OFFSET{
    0.17f, 0.26f, 0.24000002f, 0.3f,  0.29000002f, 0.42000002f, 0.42000002f, 0.42000002f, 0.42000002f, 0.42000008f,
    0.43f, 0.29000002f, 0.42000002f, 0.24f, 0.26f, 0.24f, 0.23999994f, 0.24f, 0.24000002f, 0.17f};

}  // namespace dm::client
