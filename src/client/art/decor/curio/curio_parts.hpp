#pragma once
// The curio shop's palette and the frame its kinds are laid out in: offsets
// in tiles from the footprint's bottom centre.
#include <span>

#include "client/art/decor/curio/curio.hpp"
#include "client/art/pictures.hpp"

namespace dm::client::curio_art {

using shapes::Colour;
using shapes::Point;

inline constexpr Colour WOOD_DARK = rgb(74, 44, 22);
inline constexpr Colour WOOD = rgb(106, 74, 42);
inline constexpr Colour WOOD_LIT = rgb(135, 101, 61);
inline constexpr Colour TIMBER = rgb(122, 78, 42);
inline constexpr Colour TIMBER_LIT = rgb(150, 101, 58);
inline constexpr Colour WEAVE = rgb(58, 38, 20);
inline constexpr Colour CLOCK_SHADOW = rgb(42, 28, 16);
inline constexpr Colour BRASS = rgb(176, 138, 56);
inline constexpr Colour BRASS_LIT = rgb(212, 176, 88);
inline constexpr Colour GLOW = rgb(242, 217, 140);
inline constexpr Colour IRON = rgb(118, 106, 97);
inline constexpr Colour IRON_LIT = rgb(153, 139, 127);
inline constexpr Colour IRON_DARK = rgb(59, 47, 41);
inline constexpr Colour IVORY = rgb(233, 225, 204);
inline constexpr Colour PARCHMENT = rgb(220, 203, 156);
inline constexpr Colour PARCHMENT_LIT = rgb(239, 227, 191);
inline constexpr Colour SHEET = rgb(228, 220, 198);
inline constexpr Colour SHEET_LIT = rgb(242, 236, 219);
inline constexpr Colour SHEET_FOLD = rgb(156, 146, 121);
inline constexpr Colour GEM = rgb(60, 181, 163);
inline constexpr Colour CASKET = rgb(148, 71, 46);
inline constexpr Colour CASKET_LIT = rgb(189, 103, 67);
inline constexpr Colour GLASS{0.85f, 0.95f, 1.0f, 0.22f};
inline constexpr Colour GLASS_EDGE{0.9f, 0.97f, 1.0f, 0.7f};
inline constexpr Colour GLINT = rgb(255, 255, 255, 0.6f);

inline constexpr CurioFamily TEAL{rgb(31, 74, 70), rgb(59, 124, 116), rgb(88, 160, 150)};
inline constexpr CurioFamily PURPLE{rgb(51, 40, 60), rgb(88, 71, 102), rgb(113, 96, 127)};
inline constexpr CurioFamily OCHRE{rgb(95, 61, 23), rgb(168, 116, 46), rgb(198, 148, 74)};
inline constexpr CurioFamily ROSE{rgb(90, 34, 34), rgb(150, 68, 61), rgb(180, 98, 88)};
inline constexpr CurioFamily RED{rgb(71, 20, 26), rgb(122, 43, 48), rgb(155, 64, 68)};

// The bottom centre (cx, by), the tile size and the ink width of one piece.
struct CurioFrame {
  float cx = 0;
  float by = 0;
  float t = 0;
  float w = 0;
  Point at(float dx, float dy) const { return {cx + dx * t, by + dy * t}; }
};

// Inked and filled box between two offsets.
void inked_box(const CurioFrame& f, float l, float t, float r, float b, const Colour& colour);
// A rectangle at an offset, w and h in tiles, as one mesh.
void rect(const CurioFrame& f, float dx, float dy, float w, float h, const Colour& colour);
// A plain bar between offsets, width in pixels, as one mesh.
void bar(const CurioFrame& f, float x1, float y1, float x2, float y2, float width, const Colour& colour);
// A polyline through offsets, width in pixels.
void polyline(const CurioFrame& f, std::span<const Point> offsets, float width, const Colour& colour);
void seg(const CurioFrame& f, float x1, float y1, float x2, float y2, float width, const Colour& colour);
// `stick`, `panel` and `lit_oval` at offsets; thickness and radii in tiles.
void stick_at(const CurioFrame& f, float x1, float y1, float x2, float y2, float d, const Colour& main,
              const Colour& lit);
void panel_at(const CurioFrame& f, float l, float t, float r, float b, const Colour& main, const Colour& lit);
void oval_at(const CurioFrame& f, float dx, float dy, float rx, float ry, const Colour& main, const Colour& lit);
void disc_at(const CurioFrame& f, float dx, float dy, float r_px, const Colour& colour);
void ellipse_at(const CurioFrame& f, float dx, float dy, float rx_px, float ry_px, const Colour& colour);
// n + 1 samples of the quadratic curve a → c through the control b, in offsets.
void bezier_into(Point a, Point b, Point c, int n, std::span<Point> out);

void draw_tall_clock(const CurioFrame& f, float time);
void draw_rug_basket(const CurioFrame& f);
void draw_junk_heap(const CurioFrame& f);
void draw_sheeted_chair(const CurioFrame& f);
void draw_antique_sign(const CurioFrame& f);
void draw_pictures(const CurioFrame& f, float lift);

}  // namespace dm::client::curio_art
