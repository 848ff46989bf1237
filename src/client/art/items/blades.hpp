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
inline constexpr shapes::Point TWO_HANDED_OUTLINE[] = {{-3.4f, 1.5f}, {-3.4f, -3}, {-5, -5},   {-5, -25},   {0, -33},
                                                       {5, -25},      {5, -5},     {3.4f, -3}, {3.4f, 1.5f}};
inline constexpr PommelBall DAGGER_BALLS[] = {{0, 13.9f, 2.3f}};
inline constexpr PommelBall SWORD_BALLS[] = {{0, 16.5f, 2.6f}};
inline constexpr PommelBall TWO_HANDED_BALLS[] = {{-13.8f, 3, 2.4f}, {13.8f, 3, 2.4f}, {0, 23.6f, 3.2f}};
}  // namespace blade_data

// Dagger, sword, two-handed sword (melee sub-kinds 0, 1 and 3).
inline constexpr std::array<BladeSpec, 3> blade_specs{{
    {.fuller_from = {0.3f, -0.5f}, .fuller_to = {0.3f, -12}, .outline = blade_data::DAGGER_OUTLINE,
     .balls = blade_data::DAGGER_BALLS, .grip_y = 8.4f, .grip_half = 3.8f, .guard_half_width = 6.2f, .guard_y = 2.8f,
     .guard_half_height = 1.7f, .edge = 0, .edge_from = {}, .edge_to = {}},
    {.fuller_from = {0.3f, -0.5f}, .fuller_to = {0.3f, -18}, .outline = blade_data::SWORD_OUTLINE,
     .balls = blade_data::SWORD_BALLS, .grip_y = 9.6f, .grip_half = 5, .guard_half_width = 8.4f, .guard_y = 2.8f,
     .guard_half_height = 1.9f, .edge = 1, .edge_from = {-2.1f, -3}, .edge_to = {-2.1f, -16}},
    {.fuller_from = {0.3f, -5}, .fuller_to = {0.3f, -25}, .outline = blade_data::TWO_HANDED_OUTLINE,
     .balls = blade_data::TWO_HANDED_BALLS, .grip_y = 12.8f, .grip_half = 7.8f, .guard_half_width = 13, .guard_y = 3,
     .guard_half_height = 2.3f, .edge = 1, .edge_from = {-3.3f, -7}, .edge_to = {-3.3f, -23}},
}};

}  // namespace dm::client
