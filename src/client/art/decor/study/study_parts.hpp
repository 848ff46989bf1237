#pragma once
// The study's palette, binding ramps and crystal sets, and the frame its
// kinds are laid out in: the footprint's bottom centre and the hanging
// anchor above its tile.
#include <array>
#include <span>
#include <vector>

#include "client/art/decor/study/study.hpp"
#include "client/art/pictures.hpp"

namespace dm::client::study_art {

using shapes::Colour;
using shapes::Point;

inline constexpr Colour TIMBER = rgb(122, 78, 42);
inline constexpr Colour TIMBER_LIT = rgb(150, 101, 58);
inline constexpr Colour WOOD_DARK = rgb(74, 44, 22);
inline constexpr Colour BRASS = rgb(176, 138, 56);
inline constexpr Colour BRASS_LIT = rgb(212, 176, 88);
inline constexpr Colour BRASS_DARK = rgb(106, 80, 32);
inline constexpr Colour GUNMETAL = rgb(71, 78, 87);
inline constexpr Colour GUNMETAL_LIT = rgb(115, 124, 135);
inline constexpr Colour GUNMETAL_DARK = rgb(34, 38, 43);
inline constexpr Colour EMBER = rgb(184, 64, 14);
inline constexpr Colour FLAME = rgb(242, 134, 46);
inline constexpr Colour FLAME_CORE = rgb(255, 241, 184);
inline constexpr Colour VELLUM = rgb(230, 210, 164);
inline constexpr Colour VELLUM_LIT = rgb(244, 230, 196);
inline constexpr Colour PAGE = rgb(246, 238, 220);
inline constexpr Colour PAGE_SHADE = rgb(232, 220, 188);
inline constexpr Colour SCRIPT = rgb(156, 132, 88);
inline constexpr Colour COVER = rgb(61, 43, 92);
inline constexpr Colour COVER_LIT = rgb(86, 64, 126);
inline constexpr Colour STAR = rgb(30, 21, 48);
inline constexpr Colour CHART_BLUE = rgb(31, 63, 143);
inline constexpr Colour LINEN = rgb(203, 189, 156);
inline constexpr Colour LINEN_LIT = rgb(230, 219, 192);
inline constexpr Colour QUILT = rgb(57, 98, 166);
inline constexpr Colour NAVY = rgb(52, 64, 122);
inline constexpr Colour NAVY_DARK = rgb(27, 33, 64);
inline constexpr Colour WINE = rgb(122, 43, 48);
inline constexpr Colour HAY = rgb(195, 156, 74);
inline constexpr Colour HAY_LIT = rgb(220, 185, 102);
inline constexpr Colour BURLAP = rgb(122, 108, 85);
inline constexpr Colour CHALK{0.93f, 0.92f, 0.86f, 0.75f};
inline constexpr Colour COPPER = rgb(201, 104, 44);
inline constexpr Colour VERDIGRIS = rgb(60, 181, 163);
inline constexpr Colour LAVENDER = rgb(168, 156, 240);
inline constexpr Colour ORB = rgb(79, 143, 240);
inline constexpr Colour EYE = rgb(248, 242, 226);
inline constexpr Colour SHEEN = rgb(255, 255, 255, 0.12f);

constexpr Colour fire_glow(float a) { return rgb(255, 194, 74, a); }
constexpr Colour steam(float a) { return rgb(162, 156, 147, a); }
constexpr Colour glow_blue(float a) { return rgb(156, 198, 255, a); }
constexpr Colour ink(float a) { return rgb(23, 21, 15, a); }

// The base and lit tone of a book binding.
struct Binding {
  Colour base, lit;
};
inline constexpr std::array<Binding, 7> BINDINGS{{
    {rgb(122, 43, 48), rgb(155, 64, 68)},
    {rgb(59, 124, 116), rgb(88, 160, 150)},
    {rgb(88, 71, 102), rgb(113, 96, 127)},
    {rgb(61, 43, 92), rgb(86, 64, 126)},
    {rgb(168, 116, 46), rgb(198, 148, 74)},
    {rgb(122, 43, 48), rgb(155, 64, 68)},
    {rgb(88, 71, 102), rgb(113, 96, 127)},
}};

using CrystalSet = std::array<Colour, 4>;
inline constexpr CrystalSet CRYSTAL_BLUE{rgb(31, 63, 143), rgb(79, 143, 240), rgb(156, 198, 255), rgb(255, 255, 255)};
inline constexpr CrystalSet CRYSTAL_VIOLET{rgb(74, 58, 140), rgb(168, 156, 240), rgb(220, 212, 255),
                                           rgb(255, 255, 255)};
inline constexpr CrystalSet CRYSTAL_TEAL{rgb(29, 106, 98), rgb(60, 181, 163), rgb(127, 230, 212), rgb(218, 255, 248)};
inline constexpr CrystalSet CRYSTAL_AMBER{rgb(124, 54, 18), rgb(201, 104, 44), rgb(242, 168, 98),
                                          rgb(247, 201, 154)};

// One piece's frame: tile size, bottom centre, hanging anchor, ink width,
// tile phase and time.
struct StudyFrame {
  float x = 0, y = 0, t = 0;
  float cx = 0, by = 0, hx = 0, hy = 0, iw = 0, phi = 0, time = 0;
  // Offsets in tiles from the bottom centre, or from the hanging anchor.
  Point at(float dx, float dy) const { return {cx + dx * t, by + dy * t}; }
  Point hung(float dx, float dy) const { return {hx + dx * t, hy + dy * t}; }
};

// The recipes, in pixels.
void flat_rect(float x0, float y0, float w, float h, const Colour& colour);
void line(Point a, Point b, float width, const Colour& colour);
std::vector<Point> sagging_curve(Point p0, Point p1, Point p2);
// 25 points round c from its right-hand end through its lower half.
std::array<Point, 25> ring(Point c, float rx, float ry);
// The rectangle left..right, top..bottom as an inked polygon.
void inked_box(float left, float top, float right, float bottom, const Colour& colour, float iw);
// A shard centred on c along the unit axis, in the study's scale.
void study_crystal(Point c, Point axis, float a, float b, const CrystalSet& set, float tile);

void draw_orrery(const StudyFrame& f);
void draw_star_chart(const StudyFrame& f);
void draw_specimen_case(const StudyFrame& f);
void draw_shard_crate(const StudyFrame& f);
void draw_rune_circle(const StudyFrame& f);
void draw_training_dummy(const StudyFrame& f);
void draw_tea_stove(const StudyFrame& f);
void draw_crow_perch(const StudyFrame& f);
// +1 facing right, -1 left, for the time and tile phase.
float crow_facing(float time, float phi);

}  // namespace dm::client::study_art
