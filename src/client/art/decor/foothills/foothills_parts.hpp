#pragma once
// The foothills' palette and the frame their kinds are laid out in: points
// in tiles from the footprint's top-left corner, seeded by the piece's tile.
#include <array>
#include <cstdint>
#include <span>

#include "client/art/decor/foothills/alps.hpp"
#include "client/art/hash.hpp"
#include "client/art/pictures.hpp"

namespace dm::client::foothills_art {

using shapes::Colour;
using shapes::Point;

inline constexpr Colour WOOD = rgb(107, 90, 74);
inline constexpr Colour WOOD_LIT = rgb(138, 119, 99);
inline constexpr Colour WOOD_DARK = rgb(51, 42, 34);
inline constexpr Colour ROPE = rgb(154, 130, 87);
inline constexpr Colour ROPE_LIT = rgb(168, 149, 126);
inline constexpr Colour IRON_DARK = rgb(59, 47, 41);
inline constexpr Colour IRON = rgb(118, 106, 97);
inline constexpr Colour IRON_LIT = rgb(153, 139, 127);
inline constexpr Colour PEBBLE_DARK = rgb(63, 58, 53);
inline constexpr Colour PEBBLE = rgb(119, 112, 106);
inline constexpr Colour PEBBLE_LIT = rgb(149, 142, 134);
inline constexpr Colour PEBBLE_PALE = rgb(180, 173, 164);
inline constexpr Colour COPPER = rgb(125, 74, 60);
inline constexpr Colour COPPER_LIT = rgb(184, 131, 111);
inline constexpr Colour OXIDE = rgb(141, 85, 50);
inline constexpr Colour GEM = rgb(127, 230, 212);
inline constexpr Colour RAIL_IRON = rgb(79, 73, 67);
inline constexpr Colour RAIL_SHINE = rgb(201, 194, 184);
inline constexpr Colour PAINT = rgb(180, 83, 47);
inline constexpr Colour PALE = rgb(247, 244, 236);

inline constexpr Colour CANVAS = rgb(200, 187, 152);
inline constexpr Colour CANVAS_SHADE = rgb(125, 113, 88);
inline constexpr Colour CANVAS_LIT = rgb(224, 213, 180);
inline constexpr Colour CANVAS_PALE = rgb(242, 234, 212);
inline constexpr std::array<Colour, 3> RAGS{rgb(140, 90, 60), rgb(93, 110, 125), rgb(155, 138, 78)};
inline constexpr Colour BEDROLL = rgb(74, 46, 28);
inline constexpr Colour PAPER = rgb(220, 203, 156);
inline constexpr Colour SPINE = rgb(141, 122, 80);
inline constexpr Colour SIGN_TEXT = rgb(239, 227, 191);
inline constexpr Colour BRASS_DARK = rgb(106, 80, 32);
inline constexpr Colour BRASS = rgb(176, 138, 56);
inline constexpr Colour BRASS_LIT = rgb(212, 176, 88);
inline constexpr Colour BRASS_PALE = rgb(242, 217, 140);
inline constexpr Colour HUT_DARK = rgb(75, 71, 64);
inline constexpr Colour HUT = rgb(137, 131, 122);
inline constexpr Colour HUT_LIT = rgb(168, 162, 151);
inline constexpr Colour HUT_PALE = rgb(201, 195, 183);
inline constexpr Colour TURF = rgb(61, 103, 44);
inline constexpr Colour TURF_LIT = rgb(86, 132, 57);
inline constexpr Colour PETAL = rgb(241, 239, 230);
inline constexpr Colour GENTIAN = rgb(60, 95, 200);
inline constexpr Colour PINK = rgb(215, 122, 156);

// The frame of one piece: its corner, tile size, ink width and seed.
struct FootFrame {
  float x = 0, y = 0, t = 0, iw = 0;
  std::uint32_t seed = 0;
  Point at(float a, float b) const { return {x + a * t, y + b * t}; }
  Point at(Point p) const { return at(p.x, p.y); }
  float u(std::uint32_t k) const { return hash01(seed, k); }
};

template <std::size_t N>
std::array<Point, N> points_at(const FootFrame& f, const std::array<Point, N>& offsets) {
  std::array<Point, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = f.at(offsets[i]);
  return out;
}

// The recipes of the outlying frame at offsets; widths of sticks and radii in tiles.
void stick_at(const FootFrame& f, Point a, Point b, float w, const Colour& body = WOOD, const Colour& lit = WOOD_LIT);
void oval_at(const FootFrame& f, Point c, float rx, float ry, const Colour& body = PEBBLE,
             const Colour& lit = PEBBLE_LIT);
void inked_disc_at(const FootFrame& f, Point c, float r, const Colour& colour);
void inked_at(const FootFrame& f, std::span<const Point> offsets, const Colour& colour);
void fill_at(const FootFrame& f, std::span<const Point> offsets, const Colour& colour);
// Outline stroked closed `width` pixels wide in ink, then filled.
void outlined_at(const FootFrame& f, std::span<const Point> offsets, float width, const Colour& colour);
void closed_at(const FootFrame& f, std::span<const Point> offsets, float width, const Colour& colour);
void polyline_at(const FootFrame& f, std::span<const Point> offsets, float width, const Colour& colour);
// A capped line between offsets, width in pixels.
void line_at(const FootFrame& f, Point a, Point b, float width, const Colour& colour);
void circle_at(const FootFrame& f, Point c, float r, const Colour& colour);
void ellipse_at(const FootFrame& f, Point c, float rx, float ry, const Colour& colour);
// n + 1 samples of the quadratic curve a → c through the control b, in pixels.
std::vector<Point> curve_at(const FootFrame& f, Point a, Point b, Point c, int n);

// The mine works.
void draw_headframe(const FootFrame& f, float time);
void draw_rails(const FootFrame& f, bool along_y);
void draw_ore_cart(const FootFrame& f);
void draw_wheelbarrow(const FootFrame& f);
// The heap's surface over x, where its chips settle: left slope, flat top, right slope.
float spoil_heap_top(float px);
void draw_spoil_heap(const FootFrame& f);
void draw_barred_gallery(const FootFrame& f);
// The camp.
void draw_canvas_tent(const FootFrame& f);
void draw_assay_counter(const FootFrame& f);
void draw_claim_stake(const FootFrame& f, float time);
// Half the width of the hut's stone course on base line yb, in tiles.
float hut_course_half_width(float yb);
void draw_drystone_hut(const FootFrame& f);
// The rocks and alpine pieces.
void draw_boulder_kind(const FootFrame& f);
void draw_big_boulder(const FootFrame& f);
void draw_trail_cairn(const FootFrame& f);
void draw_salt_lick(const FootFrame& f);
void draw_raptor_crag(const FootFrame& f);
void draw_scree(const FootFrame& f, float w, float h, std::uint8_t rotation);
void draw_alpine_flowers(const FootFrame& f);

}  // namespace dm::client::foothills_art
