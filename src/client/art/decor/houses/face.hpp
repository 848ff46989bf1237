#pragma once
// The pieces of a town house: its styles, stone faces, corner stones, posts,
// door and the chimney smoke that the roofs and the square's torches share.
#include <array>
#include <cstdint>
#include <span>

#include "client/art/decor/classify.hpp"
#include "shapes/list.hpp"

namespace dm::client {

enum class RoofKind : std::uint8_t { Tiles = 0, Thatch = 1, Shingles = 2 };

struct HouseStyle {
  std::array<shapes::Colour, 4> wall;  // dark to light
  shapes::Colour shutter;
  std::span<const std::uint16_t> windows;
  std::span<const std::uint16_t> lit;
  float chimney_column = 0;  // tiles from x
  float chimney_row = 0;     // tiles from y
  std::uint32_t flower_offset = 0;
  std::uint16_t door_column = 0;
  RoofKind roof = RoofKind::Tiles;
  bool timber = false;  // timber-framed walls
};

// The style of each house kind, 0 to 5; a kind past the last takes the last.
const HouseStyle& house_style(DecorKind kind);

struct HouseFrame {
  const HouseStyle& style;
  std::uint32_t tx = 0, ty = 0;
  float x = 0, y = 0, t = 0;
  std::uint16_t w = 0, h = 0;
};

// A stone face between xa and xb from g − h·t up to g; (sx, sy) seed it.
void draw_house_face(float t, float xa, float xb, float g, float h, std::uint32_t sx, std::uint32_t sy);
// Four corner stones laid inward from ex: side +1 at the left end, −1 at the right.
void draw_house_quoins(float t, float ex, float g, float side);
void draw_house_post(const HouseFrame& frame, std::uint16_t c, float g);
bool column_listed(std::uint16_t c, std::span<const std::uint16_t> list);
// The door of a column centred on m, standing on g.
void draw_house_door(const HouseStyle& style, float t, float m, float g);
// The closed outline of an arched opening springing at sy, hw half wide.
std::array<shapes::Point, 14> door_arch_points(float cx, float sy, float hw, float gy);
// Five puffs rising one size unit s from (cx, cy).
void draw_chimney_smoke(float cx, float cy, float s, float time, float seed);

// The roof over the footprint, its chimney and the smoke.
void draw_house_roof(const HouseFrame& frame, float time);

}  // namespace dm::client
