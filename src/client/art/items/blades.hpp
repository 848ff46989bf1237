#pragma once
// The three bladed weapons, one record each: the item pictures and the
// figures' weapons in hand draw every blade from these.
#include <array>
#include <cstdint>
#include <span>

#include "shapes/list.hpp"

namespace dm::client {

struct PommelBall {
  float x = 0, y = 0, r = 0;
};

// Upright, the tip towards −y and the hand at the grip's centre.
struct BladeSpec {
  shapes::Point fuller_from, fuller_to;  // the ridge along the blade
  std::span<const shapes::Point> outline;
  std::span<const PommelBall> balls;  // pommel and guard-end balls
  float grip_y = 0, grip_half = 0;
  float guard_half_width = 0, guard_y = 0, guard_half_height = 0;
  std::uint32_t edge = 0;  // 1: the edge highlight below is drawn
  shapes::Point edge_from, edge_to;
};

namespace blade_data {
inline constexpr shapes::Point DAGGER_OUTLINE[] = {{-3.2f, 1.5f}, {-4.3f, -5}, {-2.6f, -11}, {0, -15.5f},
                                                   {2.6f, -11},   {4.3f, -5},  {3.2f, 1.5f}};
inline constexpr shapes::Point SWORD_OUTLINE[] = {{-3.4f, 1.5f}, {-3.4f, -19}, {0, -25.5f}, {3.4f, -19}, {3.4f, 1.5f}};
inline constexpr shapes::Point TWO_HANDED_OUTLINE[] = {{-3.4f, 1.5f}, {-3.4f, -3}, {-5, -5}, {-5, -25}, {0, -33},
                                                       {5, -25},      {5, -5},     {3.4f, -3}, {3.4f, 1.5f}};
inline constexpr PommelBall DAGGER_BALLS[] = {{0, 13.9f, 2.3f}};
inline constexpr PommelBall SWORD_BALLS[] = {{0, 16.5f, 2.6f}};
inline constexpr PommelBall TWO_HANDED_BALLS[] = {{-13.8f, 3, 2.4f}, {13.8f, 3, 2.4f}, {0, 23.6f, 3.2f}};
}  // namespace blade_data

// Dagger, sword, two-handed sword (melee sub-kinds 0, 1 and 3).
inline constexpr std::array<BladeSpec, 3> blade_specs{{
    {{0.3f, -0.5f}, {0.3f, -12}, blade_data::DAGGER_OUTLINE, blade_data::DAGGER_BALLS, 8.4f, 3.8f, 6.2f, 2.8f, 1.7f,
     0, {0, 0}, {0, 0}},
    {{0.3f, -0.5f}, {0.3f, -18}, blade_data::SWORD_OUTLINE, blade_data::SWORD_BALLS, 9.6f, 5, 8.4f, 2.8f, 1.9f, 1,
     {-2.1f, -3}, {-2.1f, -16}},
    {{0.3f, -5}, {0.3f, -25}, blade_data::TWO_HANDED_OUTLINE, blade_data::TWO_HANDED_BALLS, 12.8f, 7.8f, 13, 3, 2.3f,
     1, {-3.3f, -7}, {-3.3f, -23}},
}};

}  // namespace dm::client
