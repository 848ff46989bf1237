#pragma once
// Fixed vector pictures shared by many kinds of art: a tool handle, an axe,
// a pickaxe, a hammer, a crystal shard, a coin and an ore lump. Each pushes
// its shapes into the frame's shape list and keeps no state.
#include <array>
#include <cstdint>
#include <span>

#include "shapes/list.hpp"

namespace dm::client {

// A colour from bytes over 255, alpha as a fraction.
constexpr shapes::Colour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b, float a = 1.0f) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, a};
}

// The outline colour of all vector art.
inline constexpr shapes::Colour INK = rgb(23, 21, 15);

// Where a picture stands: a design point (px, py) is drawn at
// (x + scale·(cos·px − sin·py), y + scale·(sin·px + cos·py)).
struct ArtPlacement {
  float x = 0, y = 0;
  float cos = 1, sin = 0;
  float scale = 1;

  // Direction given as an angle in radians (clockwise on screen).
  static ArtPlacement at(float x, float y, float angle, float scale);
  shapes::Point map(float px, float py) const {
    return {x + scale * (cos * px - sin * py), y + scale * (sin * px + cos * py)};
  }
  shapes::Point map(shapes::Point p) const { return map(p.x, p.y); }
};

// Half length L, half width W (design units) and outline width t (not scaled).
struct CrystalShape {
  float length = 0;
  float width = 0;
  float line = 0;
};

// Palettes are read by slot; a picture reads only the slots it names.
using Palette = std::span<const shapes::Colour>;

// Four colours of one material, darkest first (outlines and shadows, body,
// lit faces, highlights); pictures read one through a Palette.
using ColourRamp = std::array<shapes::Colour, 4>;

void draw_tool_handle(const ArtPlacement& placement, float u);
void draw_axe(float x, float y, float s, Palette palette);
void draw_pickaxe(float x, float y, float s, Palette palette);
void draw_hammer(const ArtPlacement& placement, float u, Palette palette);
void draw_crystal(const ArtPlacement& placement, const CrystalShape& shape, Palette palette);
void draw_coin(float x, float y, float s, float r);
void draw_ore(float x, float y, float s, Palette palette, std::uint32_t seed);

}  // namespace dm::client
