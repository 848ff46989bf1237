#pragma once
// What the wallow's kinds share: the palette, the tile frame that turns
// (u, v) in tiles into screen points, and the recurring strokes.
#include <cstdint>
#include <span>
#include <vector>

#include "client/art/pictures.hpp"
#include "shapes/list.hpp"

namespace dm::client::wallow_art {

using shapes::Colour;
using shapes::Point;

inline constexpr Colour GRASS_RIM{0.2204f, 0.2588f, 0.1396f, 1};
inline constexpr Colour MUD = rgb(122, 97, 70);
inline constexpr Colour MUD_WET = rgb(94, 74, 51);
inline constexpr Colour MUD_DARK = rgb(51, 40, 28);
inline constexpr Colour MUD_RIDGE{0.2843f, 0.2235f, 0.1549f, 1};
inline constexpr Colour MUD_HOLLOW{0.2459f, 0.1863f, 0.1522f, 1};
inline constexpr Colour MUD_GLINT = rgb(150, 121, 90);
inline constexpr Colour REED = rgb(88, 122, 65);
inline constexpr Colour THISTLE = rgb(138, 76, 154);
inline constexpr Colour THISTLE_LIT = rgb(176, 117, 191);
inline constexpr Colour DOWN = rgb(216, 209, 193);
inline constexpr Colour DOWN_LIT = rgb(236, 231, 218);
inline constexpr Colour DOWN_WHITE = rgb(251, 249, 242);
inline constexpr Colour TRACK{0.2169f, 0.1710f, 0.1294f, 1};
inline constexpr Colour DUNG = rgb(104, 76, 49);
inline constexpr Colour DUNG_LIT = rgb(132, 100, 71);
inline constexpr Colour STRAW = rgb(159, 129, 93);
inline constexpr Colour WING{0.7333f, 0.8078f, 0.7980f, 1};
inline constexpr Colour STONE = rgb(108, 102, 95);
inline constexpr Colour MOSS = rgb(77, 112, 51);
inline constexpr Colour MOSS_LIT = rgb(109, 146, 69);
inline constexpr Colour MOSS_PALE = rgb(146, 182, 101);
inline constexpr Colour SCRAPE{0.5176f, 0.4918f, 0.4596f, 1};
inline constexpr Colour GROOVE = rgb(56, 52, 47);
inline constexpr Colour LICHEN = rgb(159, 174, 132);
inline constexpr Colour LICHEN_LIT = rgb(216, 227, 194);
inline constexpr Colour FERN = rgb(42, 64, 32);
inline constexpr Colour PETAL = rgb(242, 219, 122);
inline constexpr Colour PETAL_EYE = rgb(176, 138, 42);
inline constexpr Colour STAIN{0.1184f, 0.1722f, 0.1053f, 1};
inline constexpr Colour CAP = rgb(214, 208, 194);
inline constexpr Colour CAP_LIT = rgb(235, 230, 218);
inline constexpr Colour GILL = rgb(30, 28, 38);
inline constexpr Colour BARK = rgb(92, 75, 51);
inline constexpr Colour BARK_LIT = rgb(122, 101, 71);
inline constexpr Colour GRAIN = rgb(51, 40, 27);
inline constexpr Colour FUNGUS = rgb(176, 106, 44);
inline constexpr Colour WOOD_DARK = rgb(122, 90, 52);
inline constexpr Colour WOOD = rgb(180, 139, 88);
inline constexpr Colour WOOD_LIGHT = rgb(207, 167, 117);
inline constexpr Colour WOOD_PALE = rgb(230, 199, 154);
inline constexpr Colour HOLLOW{0.1451f, 0.1196f, 0.0824f, 1};
inline constexpr Colour HOLLOW_FLOOR{0.8478f, 0.7051f, 0.5169f, 1};
inline constexpr Colour QUILL = rgb(156, 128, 88);
inline constexpr Colour VANE = rgb(154, 149, 140);

// The footprint's corner, the tile size and the ink width of one piece.
struct WallowFrame {
  float x = 0;
  float y = 0;
  float t = 0;
  float iw = 0;
  float time = 0;
  Point at(float u, float v) const { return {x + u * t, y + v * t}; }
  Point at(Point p) const { return at(p.x, p.y); }
};

// n points around c (in tiles) on an ellipse wobbled by a, on screen.
std::vector<Point> wobbly_ellipse(const WallowFrame& f, int n, Point c, float rx, float ry, float a, float p);
// A stroke w + extra wide in ink, then w wide in the colour; ends in tiles.
void inked_stroke(const WallowFrame& f, Point p1, Point p2, float w, float extra, const Colour& colour);
// A two-point polyline between tile points.
void line(const WallowFrame& f, Point p1, Point p2, float width, const Colour& colour);

void draw_mossy_stones(const WallowFrame& f, std::uint8_t rotation);
void draw_inkcap_ring(const WallowFrame& f, std::uint32_t seed);
void draw_empty_log(const WallowFrame& f, std::uint8_t rotation);

}  // namespace dm::client::wallow_art
