#include "client/art/items/melee.hpp"

#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/items/item_pieces.hpp"
#include "client/art/picture_parts.hpp"

namespace dm::client {
namespace {

using namespace parts;
using shapes::Point;

// The upright weapon turned onto the diagonal.
constexpr float DIAGONAL = 0.785f;

// A round knob: ink rim, metal and a glint up the blade and to its left.
void knob(const ArtPlacement& f, float x, float y, float r, Palette ramp) {
  disc(f, x, y, (r + 0.9f) * f.scale, INK);
  disc(f, x, y, r * f.scale, slot(ramp, 1));
  disc(f, x - 0.35f * r, y - 0.35f * r, 0.42f * r * f.scale, slot(ramp, 3));
}

// Upright, moved by (0, shift) before it is turned, as the blade pieces.
void mace(float x, float y, float scale, Palette ramp) {
  constexpr float SHIFT = -3.2f;
  const ArtPlacement turned = ArtPlacement::at(x, y, DIAGONAL, scale);
  const ArtPlacement f{turned.x - turned.sin * SHIFT * scale, turned.y + turned.cos * SHIFT * scale, turned.cos,
                       turned.sin, scale};
  const float s = scale;
  const auto haft = rounded_outline(f, 2, 11, 1.8f, 0, 5);
  fan(f, 0, 5, haft, slot(ramp, 0));
  line(f, {-0.8f, -4}, {-0.8f, 9}, s, slot(ramp, 1));
  shapes::stroke_closed_polyline(haft, 1.2f * s, INK);
  draw_weapon_grip(turned, SHIFT, s, 12.8f, 4.4f);
  knob(f, 0, 18.6f, 2.3f, ramp);

  const auto head = mapped(f, {Point{0, -24.18f},
                               {2.79f, -17.64f},
                               {9.04f, -18.09f},
                               {5.58f, -12},
                               {9.04f, -5.91f},
                               {2.79f, -6.36f},
                               {0, 0.18f},
                               {-2.79f, -6.36f},
                               {-9.04f, -5.91f},
                               {-5.58f, -12},
                               {-9.04f, -18.09f},
                               {-2.79f, -17.64f}});
  fan(f, 0, -12, head, slot(ramp, 1));
  fan(f, 0, -12, std::span(head).last(6), slot(ramp, 2));
  shapes::stroke_closed_polyline(head, 1.3f * s, INK);
  std::array<Point, 16> core;
  for (std::size_t i = 0; i < core.size(); ++i) {
    const float a = base::TWO_PI * static_cast<float>(i) / 16;
    core[i] = f.map(4.6f * std::cos(a), -12 + 5.6f * std::sin(a));
  }
  fan(f, 0, -12, core, slot(ramp, 0));
  shapes::stroke_closed_polyline(core, s, INK);
  disc(f, -1.6f, -14, 1.5f * s, slot(ramp, 3));
  knob(f, 0, -25, 2.4f, ramp);
}

}  // namespace

void draw_item_melee_weapon(float x, float y, float scale, std::uint8_t sub_kind, Palette ramp) {
  switch (sub_kind) {
    case 0: {
      // The dagger is drawn 1.12 times as large, its lines too.
      const float u = 1.12f * scale;
      draw_blade_weapon(ArtPlacement::at(x, y, DIAGONAL, u), -0.5f, u, ramp, blade_specs[0]);
      break;
    }
    case 1:
      draw_blade_weapon(ArtPlacement::at(x, y, DIAGONAL, scale), -4.3f, scale, ramp, blade_specs[1]);
      break;
    case 2:
      mace(x, y, scale, ramp);
      break;
    case 3:
      draw_blade_weapon(ArtPlacement::at(x, y, DIAGONAL, scale), -4.6f, scale, ramp, blade_specs[2]);
      break;
    default:
      break;
  }
}

}  // namespace dm::client
