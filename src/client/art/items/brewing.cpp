/*
 * Draws a rounded vessel of barm and a full pint mug, each in fixed wood and froth colours. Curved
 * sides are sampled with quad, mapped to pixels, then filled and inked. froth comes after the
 * vessel so that its bubbles overlap the rim.
 */
#include "client/art/items/brewing.hpp"

#include <array>
#include <span>

#include "client/art/picture_parts.hpp"

namespace dm::client {
namespace {

using namespace parts;
using shapes::Colour;
using shapes::Point;

const Colour STAVE = rgb(138, 90, 46);
const Colour STAVE_LIT = rgb(176, 122, 66);
const Colour STAVE_GLEAM = rgb(214, 164, 104);
const Colour HOOP = rgb(94, 58, 28);
const Colour FROTH = rgb(239, 231, 212);
const Colour FROTH_GLEAM = rgb(251, 246, 234);

struct Bubble {
  Point c;
  float r;
};

// Every ink rim goes down before any froth, so the bubbles merge into one
// outlined head.
void froth(const ArtPlacement& f, std::span<const Bubble> bubbles) {
  for (const Bubble& b : bubbles) disc(f, b.c.x, b.c.y, (b.r + 1.2f) * f.scale, INK);
  for (const Bubble& b : bubbles) {
    disc(f, b.c.x, b.c.y, b.r * f.scale, FROTH);
    // The gleam scales with the bubble, but its offset is fixed. A later bubble covers an earlier
    // one's gleam where they overlap.
    disc(f, b.c.x - 0.6f, b.c.y - 0.8f, 0.45f * b.r * f.scale, FROTH_GLEAM);
  }
}

// A quadratic curve that starts at p0 for t = 0, ends at p2 for t = 1 and is only pulled towards
// c.
Point quad(Point p0, Point c, Point p2, float t) {
  const float u = 1 - t;
  return {u * u * p0.x + 2 * t * u * c.x + t * t * p2.x, u * u * p0.y + 2 * t * u * c.y + t * t * p2.y};
}

constexpr Bubble BARM_FROTH[] = {{{-4, -7}, 3.6f}, {{0.5f, -9}, 4.4f}, {{4.5f, -6.8f}, 3.4f}};
constexpr Bubble PINT_FOAM[] = {{{-4.5f, -9}, 3.4f}, {{-0.5f, -11}, 4}, {{4, -9.6f}, 3.6f}, {{7, -8}, 2.2f}};

}  // namespace

void draw_item_barm(float x, float y, float scale) {
  const ArtPlacement f{x, y, 1, 0, scale};
  const float s = scale;
  std::array<Point, 14> body;
  body[0] = f.map(-6, -4);
  body[1] = f.map(6, -4);
  // The right side fills indices 2 to 7 and bulges to (9, 3.25) at i = 3, halfway to its control
  // point.
  for (int i = 1; i <= 6; ++i) body[1 + i] = f.map(quad({6, -4}, {12, 3}, {6, 11}, static_cast<float>(i) / 6));
  // The left side stops at five sixths because the next point is body[0] again; a further step
  // would also write past index 13.
  for (int i = 0; i <= 5; ++i) body[8 + i] = f.map(quad({-6, 11}, {-12, 3}, {-6, -4}, static_cast<float>(i) / 6));
  fan(f, 0, 4, body, STAVE);
  const Point lit = f.map(-4, 3);
  shapes::fill_ellipse(lit.x, lit.y, 2.6f * s, 5 * s, STAVE_LIT);
  disc(f, -4.5f, 0, 1.2f * s, STAVE_GLEAM);
  shapes::stroke_closed_polyline(body, 1.3f * s, INK);
  const auto band = mapped(f, {Point{-7, -6.5f}, {7, -6.5f}, {7, -3.5f}, {-7, -3.5f}});
  fan(f, 0, -5, band, HOOP);
  shapes::stroke_closed_polyline(band, 1.1f * s, INK);
  froth(f, BARM_FROTH);
}

void draw_item_first_pint(float x, float y, float scale) {
  const ArtPlacement f{x, y, 1, 0, scale};
  const float s = scale;
  std::array<Point, 9> handle;
  for (int i = 0; i <= 8; ++i) handle[i] = f.map(quad({7, -3}, {17, 1}, {6.5f, 8}, static_cast<float>(i) / 8));
  // The handle goes first so that the body hides its two ends. The wider ink stroke leaves a rim
  // of (5.8 - 3.4) / 2 = 1.2 units.
  shapes::stroke_polyline(handle, 5.8f * s, INK);
  shapes::stroke_polyline(handle, 3.4f * s, STAVE_LIT);
  const auto body = mapped(f, {Point{-8, -6.5f}, {8, -6.5f}, {7, 12}, {-7, 12}});
  fan(f, 0, 3, body, STAVE);
  fan(f, -4.5f, 3, mapped(f, {Point{-6.5f, -5.5f}, {-2.5f, -5.5f}, {-2.5f, 11}, {-6, 11}}), STAVE_LIT);
  fan(f, 0, 0.6f, mapped(f, {Point{-7.7f, -0.5f}, {7.7f, -0.5f}, {7.5f, 1.7f}, {-7.5f, 1.7f}}), HOOP);
  fan(f, 0, 8.1f, mapped(f, {Point{-7.7f, 7}, {7.7f, 7}, {7.5f, 9.2f}, {-7.5f, 9.2f}}), HOOP);
  shapes::stroke_closed_polyline(body, 1.3f * s, INK);
  froth(f, PINT_FOAM);
  // Drawn last, this patch hides the ink under the leftmost bubble, so the froth seems to run down
  // the side.
  fan(f, -5.5f, -4.5f, mapped(f, {Point{-7.5f, -6.5f}, {-3.5f, -6.5f}, {-4, -2.5f}, {-7, -2}}), FROTH);
}

}  // namespace dm::client
