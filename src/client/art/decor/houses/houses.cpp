/*
 * Draws a whole house from its placed tile and footprint: the end posts, then the front wall
 * column by column, then the roof. A frame and a set of wall measures are worked out once and only
 * read afterwards. Each column is painted as wall, then door or window, then eave, and this order
 * matters because later shapes cover earlier ones. Random details are hashed from tile
 * coordinates, so they stay the same wherever the house appears on screen.
 */
#include "client/art/decor/houses/houses.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/art/decor/decor_parts.hpp"
#include "client/art/decor/houses/face.hpp"
#include "client/art/hash.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

using decor_parts::DARK_WOOD;
using parts::WHITE;

constexpr std::array<Colour, 5> FLOWERS{Colour{0.953f, 0.937f, 0.878f, 1}, {0.851f, 0.314f, 0.416f, 1},
                                        {0.949f, 0.816f, 0.290f, 1}, {0.780f, 0.416f, 0.851f, 1},
                                        {0.910f, 0.502f, 0.227f, 1}};

using parts::with_alpha;

void rect_outline(float left, float top, float w, float h, float width, const Colour& colour) {
  const std::array<Point, 4> corners{Point{left, top}, {left + w, top}, {left + w, top + h}, {left, top + h}};
  shapes::stroke_closed_polyline(corners, width, colour);
}

// Measures shared by the columns, in drawing units: g is the ground line, y0 the wall top, u a
// 48th of a tile, lw and lt the heavy and light line widths, b the beam thickness. It refers to
// the frame without owning it, so the frame must outlive it. The post colour here serves eaves and
// window sills.
struct Walls {
  const HouseFrame& f;
  float g, y0, u, lw, lt, b;
  Colour post, frame_colour;
  std::uint16_t door;

  // One base seed per column; callers XOR it with different constants to get separate random
  // values from it.
  std::uint32_t column_key(std::uint16_t c) const { return ((f.tx + c) * 0x165667B1u) ^ ((f.ty + f.h) * 0x27D4EB2Fu); }

  // A stone base of 0.228 t and plaster of 0.722 t make up the same 0.95 t as a stone wall, so
  // doors, windows and eaves fit both kinds.
  void timber(std::uint16_t c) const {
    const float t = f.t, x0 = f.x + static_cast<float>(c) * t, x1 = x0 + t;
    const HouseStyle& s = f.style;
    draw_house_face(t, x0, x1, g, 0.228f, f.tx + c, f.ty + f.h);
    shapes::fill_rect(x0, y0, t, 0.722f * t, s.wall[1]);
    const std::uint32_t k = column_key(c);
    if (t >= 20) {
      shapes::fill_rect(x0, y0, 0.55f * t, 0.361f * t, with_alpha(s.wall[2], 0.6f));
      // About a third of the columns get a stain. Its centre lies 0.285 t to 0.665 t below the
      // wall top, which keeps it clear of the stone base.
      if (unit_hash(k ^ 0x7B400ABDu) < 0.35f) {
        const float a = unit_hash(k ^ 0xD13DD23Eu), bb = unit_hash(k ^ 0x273B99BFu);
        shapes::fill_ellipse(x0 + a * t, y0 + (0.3f + 0.4f * bb) * 0.95f * t, 0.08f * t, 0.05f * t,
                             with_alpha(s.wall[0], 0.3f));
      }
    }
    shapes::fill_rect(x0, g - 0.228f * t - 1.3f * b, t, 1.3f * b, DARK_WOOD);
    shapes::fill_rect(x0, g - 0.228f * t, t, 0.05f * t, with_alpha(INK, 0.35f));
    const float ym = y0 + 0.361f * t - 0.5f * b;
    shapes::fill_rect(x0, ym, t, b, DARK_WOOD);
    shapes::fill_rect(x0, ym + b, t, 0.04f * t, with_alpha(INK, 0.25f));
    shapes::fill_rect(x0, y0, t, b, DARK_WOOD);
    shapes::fill_rect(x0, y0, b, 0.722f * t, DARK_WOOD);
    // Each column draws only its left stud, so neighbours share one; the last column adds the stud
    // that closes the wall.
    if (c + 1 == f.w) shapes::fill_rect(x1 - b, y0, b, 0.722f * t, DARK_WOOD);
    // Braces stay at least two columns from the door: with the door in column 3 of a six-wide
    // house, columns 0, 1 and 5 get one. The hash picks a cross, a single diagonal or a middle
    // stud in about equal parts, all in the upper half of the wall.
    if (t >= 20 && std::abs(int{c} - int{door}) >= 2) {
      const float v = unit_hash(k ^ 0x7D396140u), bw = 0.8f * b;
      if (v < 0.33f) {
        shapes::draw_line(x0 + b, ym, x1, y0 + b, bw, DARK_WOOD);
        shapes::draw_line(x0 + b, y0 + b, x1, ym, bw, DARK_WOOD);
      } else if (v < 0.66f) {
        shapes::draw_line(x0 + b, ym, x1 - 0.5f * b, y0 + b, bw, DARK_WOOD);
      } else {
        const float mx = (x0 + x1) / 2;
        shapes::draw_line(mx, y0 + b, mx, ym, bw, DARK_WOOD);
      }
    }
    shapes::fill_rect(x0, y0 + 0.2f * b, t, 0.3f * b, {0.404f, 0.275f, 0.188f, 0.6f});
  }

  void stone(std::uint16_t c) const {
    const float t = f.t, x0 = f.x + static_cast<float>(c) * t;
    draw_house_face(t, x0, x0 + t, g, 0.95f, f.tx + c, f.ty + f.h);
    // The corner stones go over the face just drawn; a house one column wide gets both sets.
    if (c == 0) draw_house_quoins(t, x0, g, +1);
    if (c + 1 == f.w) draw_house_quoins(t, x0 + t, g, -1);
  }

  void window(std::uint16_t c, bool lit, float time) const {
    const float t = f.t, x0 = f.x + static_cast<float>(c) * t, m = x0 + 0.5f * t;
    if (!f.style.timber) shapes::fill_rect(x0 + 0.3f * t, g - 0.744f * t, 0.4f * t, 0.06f * t, {0.667f, 0.635f, 0.576f, 1});
    shapes::fill_rect(x0 + 0.31875f * t, g - 0.7152f * t, 0.3625f * t, 0.3625f * t, frame_colour);
    Colour glass{0.169f, 0.149f, 0.133f, 1};
    if (lit) {
      // The glow swings between 0.12 and 0.28, which shifts the glass slightly in colour. The
      // column's tile x sets the phase, so lit windows in different columns flicker out of step.
      const float s = 0.2f + 0.08f * std::sin(static_cast<float>(f.tx + c) + 2 * time);
      glass = {1 - 0.051f * s, 0.702f - 0.176f * s, 0.278f - 0.098f * s, 1};
    }
    shapes::fill_rect(x0 + 0.35f * t, g - 0.684f * t, 0.3f * t, 0.3f * t, glass);
    const float bar = std::max(0.035f * t, 1.0f);
    shapes::draw_line(m, g - 0.684f * t, m, g - 0.384f * t, bar, frame_colour);
    shapes::draw_line(x0 + 0.35f * t, g - 0.549f * t, x0 + 0.65f * t, g - 0.549f * t, bar, frame_colour);
    // On small tiles the window ends here, without shutters, sill or flowers.
    if (t < 20) return;
    for (const float sx : {x0 + 0.2f * t, x0 + 0.67f * t}) {
      shapes::fill_rect(sx, g - 0.694f * t, 0.13f * t, 0.32f * t, f.style.shutter);
      shapes::draw_line(sx + 0.065f * t, g - 0.684f * t, sx + 0.065f * t, g - 0.384f * t, lt, with_alpha(INK, 0.4f));
      rect_outline(sx, g - 0.694f * t, 0.13f * t, 0.32f * t, lt, INK);
    }
    shapes::fill_rect(x0 + 0.31f * t, g - 0.384f * t, 0.38f * t, 0.05f * t, post);
    shapes::fill_rect(x0 + 0.3f * t, g - 0.344f * t, 0.4f * t, 0.08f * t, {0.478f, 0.306f, 0.157f, 1});
    for (std::uint32_t k = 0; k < 5; ++k) {
      const float fk = static_cast<float>(k);
      // Each leaf is drawn before its bloom, which sits slightly higher and to the right, so green
      // still shows below it. The colour index wraps: an offset of 4 gives 4, 0, 1, 2, 3.
      shapes::fill_circle(x0 + 0.35f * t + 0.3f * t * (0.4f + fk) / 4.6f, g - 0.349f * t, 0.035f * t,
                          {0.290f, 0.569f, 0.275f, 1});
      shapes::fill_circle(x0 + 0.35f * t + 0.3f * t * (0.5f + fk) / 4.6f, g - 0.364f * t, 0.03f * t,
                          FLOWERS[(f.style.flower_offset + k) % 5]);
    }
  }

  // Runs after the wall and any opening, so its lines stay on top. Only column 0 draws an end
  // line; the right one belongs to the caller.
  void eave(std::uint16_t c) const {
    const float t = f.t, x0 = f.x + static_cast<float>(c) * t, x1 = x0 + t;
    shapes::fill_rect(x0, y0 - 0.2f * t, t, 0.2f * t, post);
    shapes::fill_rect(x0, y0 - 0.2f * t, t, std::max(0.07f * t, 1.0f), with_alpha(WHITE, 0.14f));
    shapes::draw_line(x0, y0 - 0.2f * t, x1, y0 - 0.2f * t, lw, INK);
    shapes::draw_line(x0, g, x1, g, lw, with_alpha(INK, 0.8f));
    shapes::draw_line(x0, y0, x1, y0, lt, with_alpha(INK, 0.5f));
    if (c == 0) shapes::draw_line(x0, y0 - 0.2f * t, x0, g, lw, INK);
  }
};

}  // namespace

void draw_house_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time,
                      DecorFootprint footprint) {
  const HouseStyle& style = house_style(kind);
  // The footprint gives the size, while the placed tile only seeds the patterns.
  const HouseFrame f{style, placed.tile.x, placed.tile.y, x, y, tile, footprint.w, footprint.h};
  const float t = tile, u = t / 48, g = y + (static_cast<float>(f.h) + 0.1f) * t;
  const bool timber = style.timber;
  // Values follow the member order of Walls. Line widths have a floor: at t = 24 the heavy line
  // would be 0.65 and becomes 0.8. The door is held to the last column, so a style with door
  // column 3 on a house three wide puts it in column 2.
  const Walls walls{f,
                    g,
                    g - 0.95f * t,
                    u,
                    std::max(1.3f * u, 0.8f),
                    std::max(u, 0.6f),
                    std::max(0.075f * t, 1.2f),
                    timber ? Colour{0.404f, 0.275f, 0.188f, 1} : Colour{0.667f, 0.635f, 0.576f, 1},
                    timber ? DARK_WOOD : Colour{0.290f, 0.267f, 0.235f, 1},
                    std::min<std::uint16_t>(style.door_column, static_cast<std::uint16_t>(f.w - 1))};
  // Posts come first, so the walls and eaves cover the half of each that reaches into the house.
  draw_house_post(f, 0, g);
  draw_house_post(f, f.w, g);
  for (std::uint16_t c = 0; c < f.w; ++c) {
    if (timber) {
      walls.timber(c);
    } else {
      walls.stone(c);
    }
    if (c == walls.door) {
      draw_house_door(style, t, f.x + static_cast<float>(c) * t + 0.5f * t, g);
    } else if (column_listed(c, style.windows)) {
      walls.window(c, column_listed(c, style.lit), time);
    }
    walls.eave(c);
  }
  const float right = x + static_cast<float>(f.w) * t;
  // Waits until all columns are filled, or the last wall would paint over part of the line.
  shapes::draw_line(right, walls.y0 - 0.2f * t, right, g, walls.lw, INK);
  draw_house_roof(f, time);
}

}  // namespace dm::client
