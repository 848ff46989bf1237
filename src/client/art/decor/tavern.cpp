/*
 * Paints the tavern's table or bar in screen pixels from flat rectangles, ellipses and lines, with
 * sizes given as fractions of the tile size t. Later shapes cover earlier ones, so the order of
 * calls sets the depth within a piece. The entry function at the end picks the piece and turns the
 * bar's rotation and footprint into a direction and a length. Line widths are scaled from a 48
 * pixel tile and have a floor in pixels, which keeps them visible on small tiles.
 */
#include "client/art/decor/tavern.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "client/art/decor/decor_parts.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

constexpr Colour TABLE_BROWN{0.478f, 0.306f, 0.157f, 1};
using decor_parts::LIGHT_WOOD;
constexpr Colour MUG{0.541f, 0.353f, 0.180f, 1};
constexpr Colour FOAM{0.957f, 0.925f, 0.847f, 1};
constexpr Colour PLATE{0.910f, 0.878f, 0.800f, 1};
constexpr Colour BREAD{0.788f, 0.580f, 0.290f, 1};
constexpr Colour BAR_FRONT{0.333f, 0.200f, 0.114f, 1};
constexpr Colour BAR_PANEL{0.180f, 0.102f, 0.055f, 1};
constexpr Colour BAR_TOP{0.435f, 0.275f, 0.157f, 1};
constexpr Colour BAR_SHINE{0.561f, 0.388f, 0.239f, 0.5f};

using decor_parts::outline_rect;

// cx is the middle of the body and top its rim, so the base lies at top + 0.08 t. The handle spans
// 0.027 t to 0.063 t right of cx and so joins the body's edge at 0.035 t.
void mug(float cx, float top, float t) {
  const float u = t / 48;
  shapes::fill_rect(cx - 0.035f * t, top, 0.07f * t, 0.08f * t, MUG);
  shapes::fill_ellipse(cx, top, 0.035f * t, 0.014f * t, FOAM);
  shapes::draw_ellipse_outline(cx + 0.045f * t, top + 0.035f * t, 0.018f * t, 0.024f * t, std::max(u, 0.6f), MUG);
  outline_rect(cx - 0.035f * t, top, cx + 0.035f * t, top + 0.08f * t, std::max(0.8f * u, 0.5f));
}

void table(float x, float y, float t) {
  const float u = t / 48;
  const Point c{x + t, y + t};
  draw_stool(c.x - 0.3f * t, c.y - 0.38f * t, t);
  draw_stool(c.x + 0.3f * t, c.y - 0.38f * t, t);
  draw_stool(c.x - 0.92f * t, c.y + 0.15f * t, t);
  draw_stool(c.x + 0.92f * t, c.y + 0.15f * t, t);
  // The legs start at 0.82 t, above the table's lower edge at 0.93 t, so the top painted next
  // hides their upper ends.
  shapes::fill_rect(x + 0.42f * t, y + 0.82f * t, 0.06f * t, 0.42f * t, TABLE_BROWN);
  shapes::fill_rect(x + 1.52f * t, y + 0.82f * t, 0.06f * t, 0.42f * t, TABLE_BROWN);
  shapes::fill_rect(x + 0.34f * t, y + 0.24f * t, 1.32f * t, 0.62f * t, LIGHT_WOOD);
  // Two seams cut the 0.62 t deep top into three equal planks: at t = 48 they lie at y + 21.44 and
  // y + 31.36.
  for (const float at : {y + 0.24f * t + 0.62f * t / 3, y + 0.24f * t + 2 * 0.62f * t / 3}) {
    shapes::draw_line(x + 0.34f * t, at, x + 1.66f * t, at, std::max(u, 0.6f), {0.478f, 0.306f, 0.157f, 0.6f});
  }
  shapes::fill_rect(x + 0.34f * t, y + 0.86f * t, 1.32f * t, 0.07f * t, TABLE_BROWN);
  outline_rect(x + 0.34f * t, y + 0.24f * t, x + 1.66f * t, y + 0.93f * t, std::max(1.4f * u, 0.8f));
  mug(x + 0.68f * t, y + 0.38f * t, t);
  mug(x + 1.28f * t, y + 0.3f * t, t);
  shapes::fill_ellipse(c.x, c.y - 0.48f * t, 0.13f * t, 0.05f * t, PLATE);
  shapes::fill_ellipse(c.x, c.y - 0.5f * t, 0.08f * t, 0.035f * t, BREAD);
  draw_stool(c.x - 0.3f * t, c.y + 0.62f * t, t);
  draw_stool(c.x + 0.3f * t, c.y + 0.62f * t, t);
}

void bar(bool along_row, std::uint16_t length, float x, float y, float t) {
  const float u = t / 48, l = static_cast<float>(length);
  const float left = along_row ? x + 0.05f * t : x + 0.16f * t;
  const float right = along_row ? x + (l - 0.05f) * t : x + 0.84f * t;
  const float top = along_row ? y + 0.16f * t : y + 0.05f * t;
  const float bottom = along_row ? y + 0.84f * t : y + (l - 0.05f) * t;
  const float w = right - left, h = bottom - top;
  shapes::fill_rect(left, bottom - 0.5f * t, w, 0.5f * t, BAR_FRONT);
  shapes::fill_rect(left + 0.08f * t, bottom - 0.42f * t, w - 0.16f * t, 0.34f * t, BAR_PANEL);
  // The counter is the floor rectangle lifted by 0.5 t, the height of the front, so its lower edge
  // meets the front's upper edge. Along a row it reaches 0.34 t above y.
  shapes::fill_rect(left, top - 0.5f * t, w, h, BAR_TOP);
  if (along_row) {
    shapes::fill_rect(left, top - 0.5f * t, w, 0.3f * h, BAR_SHINE);
  } else {
    shapes::fill_rect(left, top - 0.5f * t, 0.3f * w, h, BAR_SHINE);
  }
  outline_rect(left, top - 0.5f * t, right, bottom, std::max(1.4f * u, 0.8f));
  // A mug on every other tile, from the first.
  for (std::uint32_t k = 0; k < length; k += 2) {
    // A length of 5 gives k = 0, 2, 4. The counter is wider than length, so k += 2 cannot wrap
    // even at 65535.
    const float kf = static_cast<float>(k);
    if (along_row) {
      // Taking off 0.08 t, the mug's height, stands its base 0.6 of the way down the counter.
      mug(x + (kf + 0.5f) * t, top - 0.5f * t + 0.6f * h - 0.08f * t, t);
    } else {
      mug(left + w / 2, top - 0.5f * t + (kf + 0.6f) * t - 0.08f * t, t);
    }
  }
}

}  // namespace

void draw_stool(float cx, float cy, float t) {
  const float leg = std::max(0.03f * t, 0.8f);
  shapes::draw_line(cx - 0.07f * t, cy - 0.22f * t, cx - 0.091f * t, cy, leg, TABLE_BROWN);
  shapes::draw_line(cx, cy - 0.22f * t, cx, cy, leg, TABLE_BROWN);
  shapes::draw_line(cx + 0.07f * t, cy - 0.22f * t, cx + 0.091f * t, cy, leg, TABLE_BROWN);
  // Painted after the legs to hide their tops, which end 0.22 t above cy, inside the seat's 0.18 t
  // to 0.30 t.
  shapes::fill_ellipse(cx, cy - 0.24f * t, 0.13f * t, 0.06f * t, LIGHT_WOOD);
  shapes::draw_ellipse_outline(cx, cy - 0.24f * t, 0.13f * t, 0.06f * t, std::max(1.1f * t / 48, 0.6f), INK);
}

void draw_tavern_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float,
                       DecorFootprint footprint) {
  if (kind != 1) return table(x, y, tile);
  // An odd rotation runs the bar along the row, so its length is the footprint's width; an even
  // one runs it down the column.
  const bool along_row = placed.rotation % 2 == 1;
  bar(along_row, along_row ? footprint.w : footprint.h, x, y, tile);
}

}  // namespace dm::client
