/*
 * Builds masonry from rectangles, rounded stones and translucent overlays, painted back to front.
 * The coursed face takes its irregular look from hashes of tile, course and stone index rather
 * than from stored state, so the same piece gets the same stones on each redraw. The end face of
 * an edge-on wall reuses that coursed face, in full for stone and as a low plinth for timber. Time
 * enters only through the window glass, whose colour swings with a sine.
 */
#include "client/art/walls/face.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/numeric.hpp"
#include "client/art/hash.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/pictures.hpp"
#include "client/art/walls/band.hpp"
#include "client/art/walls/rects.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

using namespace wall_colours;
using shapes::Colour;

constexpr std::array<Colour, 5> COURSE_SHADES{Colour{0.561f, 0.522f, 0.455f, 1}, Colour{0.639f, 0.596f, 0.525f, 1},
                                              Colour{0.494f, 0.455f, 0.400f, 1}, Colour{0.690f, 0.643f, 0.557f, 1},
                                              Colour{0.588f, 0.541f, 0.478f, 1}};


}  // namespace

// Lays mortar first and then separate stones, so the joints are simply the mortar left showing. hf
// is in tiles, while x0, x1 and b are pixels.
void draw_wall_face(const WallPiece& wall, float x0, float x1, float b, float hf) {
  const float t = wall.tile;
  const float f = hf * t;
  const float top = b - f;
  walls::rect(x0, top, x1 - x0, f, MORTAR);
  // On tiles under 14 pixels a single flat fill replaces the stones.
  if (t < 14) {
    walls::rect(x0, top, x1 - x0, f, FLAT_STONE);
    return;
  }
  const std::uint32_t tx = wall.tile_x, ty = wall.tile_y;
  // Courses are about 0.2 tile high and stretched to fill the face exactly: hf = 0.5 gives
  // round(2.5) = 3 courses of 0.167 tile. The minimum of one keeps the division below from being
  // by zero.
  const std::uint32_t rows = std::max(base::saturate_cast<std::uint32_t>(std::round(5 * hf)), 1u);
  const float c = f / static_cast<float>(rows);
  const float s = c - 0.05f * t;
  for (std::uint32_t r = 0; r < rows; ++r) {
    const float row_top = top + static_cast<float>(r) * c + 0.025f * t;
    // Each course starts left of x0 by a hashed share of 0.2 tile, so that the upright joints of
    // successive courses do not line up.
    float run = x0 - 0.2f * t * unit_hash(((7 * ty + r) * 0x27D4EB2Fu) ^ (tx * 0x165667B1u) ^ 0x1F563FB3u);
    for (std::uint32_t i = 0; i < 9 && run < x1; ++i) {
      // i stays below 9, so 9 * tx + i gives adjacent tiles separate stone numbers.
      const std::uint32_t seed = ((9 * tx + i) * 0x165667B1u) ^ ((5 * ty + r) * 0x27D4EB2Fu);
      const float end = run + t * 0.2f * (1 + unit_hash(seed ^ 0x75540734u));
      // Half a joint, 0.025 tile, is taken off both sides of the stone after it is cut to the
      // face, leaving 0.05 tile of mortar between neighbours.
      const float left = std::max(x0, run) + 0.025f * t;
      const float w = (std::min(x1, end) - 0.025f * t) - left;
      // Advance before the skip below: a sliver, or a first stone lying wholly left of x0, is then
      // left as mortar and the next stone starts where it ended.
      run = end;
      if (w <= 0.05f * t) continue;
      // A hash of 0.5 gives floor(2.5) = 2, the third shade; the cap keeps the index inside the
      // table should the product reach 5.
      const std::size_t shade = std::min<std::size_t>(
          base::saturate_cast<std::size_t>(std::floor(5 * unit_hash(seed ^ 0xCB51CEB5u))), COURSE_SHADES.size() - 1);
      walls::rounded_rect(left, row_top, w, s, 0.35f * std::min(c, w), COURSE_SHADES[shade]);
      walls::rounded_rect(left + 0.0125f * t, row_top + 0.0125f * t, 0.55f * w, 0.38f * s, t / 24,
                          Colour{1, 1, 1, 0.16f});
    }
  }
}

// Stacks stones from the top down, alternating long (0.26 tile) and short (0.16 tile) so that they
// appear to bond into the wall.
void draw_quoins(const WallPiece& wall, float x, float b, float side) {
  const float t = wall.tile, big_h = wall.height_px;
  // About one stone per 0.22 tile of height, at least one; the pixel height is then shared
  // equally, so the stack ends at b.
  const std::uint32_t n = std::max(base::saturate_cast<std::uint32_t>(std::round(wall.height_tiles / 0.22f)), 1u);
  const float c = big_h / static_cast<float>(n);
  const float h = c - 0.03f * t;
  for (std::uint32_t k = 0; k < n; ++k) {
    const float top = b - big_h + static_cast<float>(k) * c + 0.015f * t;
    const float len = (k % 2 == 0 ? 0.26f : 0.16f) * t;
    // x is the wall's free edge in both cases. A long stone covers x + 0.01 to x + 0.25 tile on a
    // left end, and x - 0.25 to x - 0.01 on a right end.
    const float left = side > 0 ? x + 0.01f * t : x - len + 0.01f * t;
    const float w = len - 0.02f * t;
    walls::rounded_rect(left, top, w, h, t / 24, LIGHT_STONE);
    walls::rect(left, top, w, 0.03f * t, Colour{1, 1, 1, 0.25f});
  }
}

void draw_wall_top_strip(const WallPiece& wall, float y0, float y1) {
  const float t = wall.tile, x = wall.x;
  walls::rect(x - 0.1f * t, y0, 0.2f * t, y1 - y0, wall.material == game::WallMaterial::Timber ? TIMBER : LIGHT_STONE);
  walls::rect(x - 0.1f * t, y0, 0.09f * t, y1 - y0, Colour{1, 1, 1, 0.14f});
  walls::rect(x + 0.03f * t, y0, 0.07f * t, y1 - y0, parts::with_alpha(INK, 0.12f));
}

// The timber case splits the height into 0.24 of masonry below and 0.76 of boarding above, so
// changing one share means changing the other. draw_wall_face wants its share in tiles, the
// rectangles want theirs in pixels.
void draw_wall_end_face(const WallPiece& wall, float b) {
  const float t = wall.tile, x = wall.x, big_h = wall.height_px;
  const float u = t / 48;
  if (wall.material == game::WallMaterial::Timber) {
    draw_wall_face(wall, x - 0.1f * t, x + 0.1f * t, b, 0.24f * wall.height_tiles);
    walls::rect(x - 0.1f * t, b - big_h, 0.2f * t, 0.76f * big_h, DARK_TIMBER);
    walls::rect(x - 0.1f * t, b - big_h, 0.08f * t, 0.76f * big_h, Colour{0.404f, 0.275f, 0.188f, 0.5f});
  } else {
    draw_wall_face(wall, x - 0.1f * t, x + 0.1f * t, b, wall.height_tiles);
  }
  shapes::draw_line(x - 0.1f * t, b, x + 0.1f * t, b, std::max(1.3f * u, 0.8f), parts::with_alpha(INK, 0.8f));
}

void draw_side_window(const WallPiece& wall, float yt, bool bank) {
  const float t = wall.tile, x = wall.x, big_h = wall.height_px;
  const float u = t / 48;
  const float g = bank ? 0.18f * t : 0.15f * t;
  const shapes::Rect glass{x - 0.06f * t, yt + 0.5f * t - g, 0.12f * t, 2 * g};
  // Offsetting by the column puts windows in different columns out of step; those in one column
  // change together.
  const float phase = static_cast<float>(wall.tile_x);

  Colour frame_colour, glass_colour;
  if (bank) {
    frame_colour = LIGHT_STONE;
    // k swings between 0.07 and 0.17, so the bank's glass stays close to the first colour and
    // takes just a tint of the second.
    const float k = 0.12f + 0.05f * std::sin(0.8f * wall.time + phase);
    const Colour a{0.227f, 0.353f, 0.431f, 1}, e{0.949f, 0.788f, 0.298f, 1};
    glass_colour = {a.r + (e.r - a.r) * k, a.g + (e.g - a.g) * k, a.b + (e.b - a.b) * k, 1};
  } else {
    frame_colour = wall.material == game::WallMaterial::Timber ? DARK_TIMBER : FLAT_STONE;
    const float k = 0.2f + 0.08f * std::sin(2 * wall.time + phase);
    // Here k runs from 0.12 to 0.28 and a larger k darkens all three channels; at 0.2 the green is
    // 0.702 - 0.035 = 0.667.
    glass_colour = {1 - k * 0.051f, 0.702f - k * 0.176f, 0.278f - k * 0.098f, 1};
    const std::uint32_t key =
        (std::uint32_t{wall.tile_x} * 0x165667B1u) ^ (std::uint32_t{wall.tile_y} * 0x27D4EB2Fu) ^ 0xC488B429u;
    // Stone walls show dark glass when the hash reaches 0.3. The key holds the tile and not the
    // time, so a window does not flip between lit and dark from frame to frame. Timber walls skip
    // this and stay lit.
    if (wall.material == game::WallMaterial::Stone && unit_hash(key) >= 0.3f)
      glass_colour = Colour{0.169f, 0.149f, 0.133f, 1};
  }

  walls::rect(glass.x - u, glass.y - u, glass.w + 2 * u, glass.h + 2 * u, frame_colour);
  walls::rect(glass.x, glass.y, glass.w, glass.h, glass_colour);
  if (bank) {
    const Colour lead{0.949f, 0.788f, 0.298f, 0.55f};
    const float lw = std::max(0.8f * u, 0.5f);
    shapes::draw_line(glass.x, glass.y, glass.x + glass.w, glass.y + glass.h, lw, lead);
    shapes::draw_line(glass.x + glass.w, glass.y, glass.x, glass.y + glass.h, lw, lead);
  }
  const float line = std::max(u, 0.6f);
  stroke_outline_in_band(walls::corners(glass), -BAND_INF, BAND_INF, line, INK);
  if (bank || t < 20) return;

  const float sh = std::min(0.3f * t, 0.32f * big_h);
  const Colour paint = wall.material == game::WallMaterial::Timber ? Colour{0.604f, 0.267f, 0.212f, 1}
                                                                    : Colour{0.310f, 0.478f, 0.271f, 1};
  // Two shutters stand just outside the strip's right edge, at 0.35 and 0.65 tile down the piece,
  // raised by 0.72 of the wall height.
  for (const float top : {wall.y + 0.35f * t - 0.72f * big_h, wall.y + 0.65f * t - 0.72f * big_h}) {
    const shapes::Rect shutter{x + 0.1f * t, top, 0.13f * t, sh};
    walls::rect(shutter.x, shutter.y, shutter.w, shutter.h, paint);
    shapes::draw_line(x + 0.165f * t, top, x + 0.165f * t, top + sh, line, parts::with_alpha(INK, 0.4f));
    stroke_outline_in_band(walls::corners(shutter), -BAND_INF, BAND_INF, line, INK);
  }
}

}  // namespace dm::client
