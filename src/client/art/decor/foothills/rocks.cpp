// The foothills' rocks and alpine pieces: boulders, the trail cairn, the
// salt lick, the raptor on its crag, the scree fan and the flowers.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/angles.hpp"
#include "client/art/decor/foothills/foothills_parts.hpp"
#include "client/art/decor/outlying/frame.hpp"
#include "client/art/geometry.hpp"
#include "client/art/monsters/kit.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace foothills_art {
namespace {

using base::PI;
constexpr Colour STONE_DARK = rgb(56, 52, 47);
constexpr Colour STONE = rgb(108, 102, 95);
constexpr Colour STONE_LIT = rgb(148, 141, 132);
constexpr Colour CREASE{0.3317647f, 0.3117647f, 0.2878431f, 1};
constexpr Colour LICHEN = rgb(200, 180, 74);
constexpr Colour LICHEN_ORANGE = rgb(192, 112, 58);
constexpr Colour SALT_HOLLOW = rgb(165, 125, 116);
constexpr Colour SALT = rgb(226, 200, 191);
constexpr Colour SALT_LIT = rgb(242, 227, 220);
constexpr Colour SALT_WHITE = rgb(255, 250, 247);
constexpr Colour FEATHER_DARK = rgb(47, 32, 23);
constexpr Colour FEATHER = rgb(107, 74, 48);
constexpr Colour FEATHER_LIT = rgb(143, 103, 68);
constexpr Colour BREAST = rgb(230, 215, 187);
constexpr Colour BEAK = rgb(231, 182, 44);
constexpr Colour STEM = rgb(34, 61, 29);
constexpr Colour SCREE_DUST = rgb(98, 90, 80);
constexpr Colour SCREE_DARK = rgb(60, 56, 51);
constexpr Colour SCREE_STONE = rgb(122, 115, 106);
constexpr Colour SCREE_LIGHT = rgb(160, 152, 140);

// The order is fixed by draw_boulder, which reads entry 0 as shadow, 1 as body and 2 as the lit
// side.
constexpr BoulderPalette STONE_BOULDER{STONE_DARK, STONE, STONE_LIT};
constexpr BoulderPalette CAIRN_BOULDER{HUT_DARK, HUT, HUT_LIT};

// Turns offsets and radii in tiles into pixels. The seed is separate from f.seed so that one piece
// can hold several boulders of different shape; the returned outline is not needed here.
void boulder_at(const FootFrame& f, Point c, float rx, float ry, const BoulderPalette& palette,
                std::uint32_t seed) {
  const Point p = f.at(c);
  draw_boulder(p.x, p.y, rx * f.t, ry * f.t, palette, seed, f.t);
}

}  // namespace

void draw_boulder_kind(const FootFrame& f) {
  boulder_at(f, {0.5f, 0.62f}, 0.42f, 0.32f, STONE_BOULDER, f.seed);
  circle_at(f, {0.38f, 0.44f}, 0.06f, LICHEN);
  circle_at(f, {0.6f, 0.42f}, 0.04f, LICHEN_ORANGE);
}

// The right boulder is drawn first and partly covered by the main one, and the small left one
// last, in front. Turf and lichen follow, since a boulder's fill would hide them.
void draw_big_boulder(const FootFrame& f) {
  boulder_at(f, {1.55f, 1.5f}, 0.36f, 0.26f, STONE_BOULDER, f.seed + 3);
  boulder_at(f, {0.95f, 1.28f}, 0.78f, 0.58f, STONE_BOULDER, f.seed);
  boulder_at(f, {0.3f, 1.72f}, 0.17f, 0.12f, STONE_BOULDER, f.seed + 5);
  for (const float a : {0.72f, 0.98f}) {
    // curve_at already gives pixels, so its points go straight to the stroke; polyline_at would
    // place them in the frame a second time.
    shapes::stroke_polyline(curve_at(f, {a, 1.3f}, {a + 0.05f, 1.315f}, {a + 0.1f, 1.3f}, 5), 0.35f * f.iw, CREASE);
  }
  ellipse_at(f, {0.65f, 0.86f}, 0.24f, 0.07f, TURF);
  ellipse_at(f, {0.59f, 0.83f}, 0.12f, 0.03f, TURF_LIT);
  circle_at(f, {1.33f, 1.06f}, 0.06f, LICHEN);
  circle_at(f, {1.39f, 1.1f}, 0.035f, LICHEN);
  circle_at(f, {0.45f, 1.33f}, 0.04f, LICHEN_ORANGE);
}

void draw_trail_cairn(const FootFrame& f) {
  struct Stone {
    Point c;
    float rx, ry;
    bool pale;
  };
  // Listed from the bottom up, so each stone overlaps the one below. By their radii, the second
  // reaches down to 0.75 and the first up to 0.72; a new stone needs a similar overlap to look
  // supported.
  constexpr std::array<Stone, 5> STONES{{{{0.5f, 0.82f}, 0.24f, 0.1f, false},
                                         {{0.48f, 0.66f}, 0.19f, 0.09f, true},
                                         {{0.53f, 0.52f}, 0.15f, 0.08f, false},
                                         {{0.49f, 0.39f}, 0.11f, 0.07f, true},
                                         {{0.51f, 0.29f}, 0.07f, 0.05f, false}}};
  for (std::uint32_t i = 0; i < STONES.size(); ++i) {
    const Stone& s = STONES[i];
    boulder_at(f, s.c, s.rx, s.ry, s.pale ? CAIRN_BOULDER : STONE_BOULDER, f.seed + i);
  }
}

void draw_salt_lick(const FootFrame& f) {
  boulder_at(f, {0.5f, 0.8f}, 0.4f, 0.12f, STONE_BOULDER, f.seed);
  inked_at(f, std::array<Point, 6>{{{0.2f, 0.78f}, {0.24f, 0.36f}, {0.4f, 0.24f}, {0.7f, 0.26f}, {0.8f, 0.42f},
                                    {0.8f, 0.78f}}},
           SALT);
  fill_at(f, std::array<Point, 5>{{{0.2f, 0.78f}, {0.24f, 0.36f}, {0.4f, 0.24f}, {0.45f, 0.5f}, {0.42f, 0.78f}}},
          SALT_LIT);
  struct Hollow {
    Point c;
    float rx, ry;
    Point p0, control, p2;
  };
  // The curve's ends are the centre plus and minus rx, and its control lies 7/6 of ry below the
  // centre: 0.38 + 0.084 = 0.464 in the first. Moving a hollow means changing all of these.
  constexpr std::array<Hollow, 3> HOLLOWS{{
      {{0.56f, 0.38f}, 0.12f, 0.072f, {0.44f, 0.38f}, {0.56f, 0.464f}, {0.68f, 0.38f}},
      {{0.36f, 0.56f}, 0.09f, 0.054f, {0.27f, 0.56f}, {0.36f, 0.623f}, {0.45f, 0.56f}},
      {{0.64f, 0.6f}, 0.1f, 0.06f, {0.54f, 0.6f}, {0.64f, 0.67f}, {0.74f, 0.6f}},
  }};
  for (const Hollow& h : HOLLOWS) {
    ellipse_at(f, h.c, h.rx, h.ry, SALT_HOLLOW);
    // The smaller ellipse is shifted to the upper left, leaving a dark crescent at the lower
    // right. The white curve runs within it: in the first hollow it dips to 0.422, between 0.413
    // and 0.452.
    ellipse_at(f, {h.c.x - 0.01f, h.c.y - 0.015f}, 0.7f * h.rx, h.ry * 2 / 3, SALT);
    shapes::stroke_polyline(curve_at(f, h.p0, h.control, h.p2, 6), 0.3f * f.iw, SALT_WHITE);
  }
  // Each glint is a flat and an upright thin diamond crossed on one centre. The columns are 0.18
  // apart before the jitter.
  for (std::uint32_t i = 0; i < 3; ++i) {
    const float cx = 0.3f + 0.18f * static_cast<float>(i) + 0.05f * f.u(i), cy = 0.34f + 0.12f * f.u(i + 5);
    fill_at(f, std::array<Point, 4>{{{cx - 0.03f, cy}, {cx, cy - 0.009f}, {cx + 0.03f, cy}, {cx, cy + 0.009f}}},
            SALT_WHITE);
    fill_at(f, std::array<Point, 4>{{{cx, cy - 0.03f}, {cx + 0.009f, cy}, {cx, cy + 0.03f}, {cx - 0.009f, cy}}},
            SALT_WHITE);
  }
}

// The bird rises above the frame: its head reaches about y = -0.3, so the picture overlaps the row
// above. The tail comes before the body and the wing after it, so that the body hides the tail's
// root and the wing lies on top.
void draw_raptor_crag(const FootFrame& f) {
  inked_at(f, std::array<Point, 6>{{{0.1f, 0.9f}, {0.16f, 0.42f}, {0.36f, 0.2f}, {0.62f, 0.24f}, {0.86f, 0.5f},
                                    {0.92f, 0.9f}}},
           STONE);
  fill_at(f, std::array<Point, 5>{{{0.1f, 0.9f}, {0.16f, 0.42f}, {0.36f, 0.2f}, {0.62f, 0.24f}, {0.45f, 0.9f}}},
          STONE_LIT);
  circle_at(f, {0.7f, 0.6f}, 0.05f, LICHEN);
  inked_at(f, std::array<Point, 3>{{{0.58f, 0.2f}, {0.72f, 0.42f}, {0.64f, 0.44f}}}, FEATHER);
  inked_at(f, std::array<Point, 5>{{{0.38f, 0.2f}, {0.4f, -0.08f}, {0.54f, -0.18f}, {0.64f, 0}, {0.62f, 0.24f}}},
           FEATHER);
  fill_at(f, std::array<Point, 4>{{{0.4f, 0.18f}, {0.41f, -0.06f}, {0.5f, 0}, {0.52f, 0.2f}}}, BREAST);
  for (const float b : {0.14f, 0.08f, 0.02f}) line_at(f, {0.42f, b}, {0.48f, b + 0.01f}, 0.4f * f.iw, FEATHER);
  const std::array<Point, 4> wing{{{0.5f, -0.08f}, {0.65f, -0.02f}, {0.66f, 0.26f}, {0.54f, 0.2f}}};
  inked_at(f, wing, FEATHER);
  // The first three wing points make the dark part, leaving the triangle towards the lower left in
  // the lighter feather colour.
  fill_at(f, std::span<const Point>(wing.data(), 3), FEATHER_DARK);
  inked_disc_at(f, {0.48f, -0.22f}, 0.085f, FEATHER);
  circle_at(f, {0.45f, -0.25f}, 0.04f, FEATHER_LIT);
  outlined_at(f, std::array<Point, 3>{{{0.41f, -0.23f}, {0.33f, -0.19f}, {0.4f, -0.18f}}}, f.iw, BEAK);
  circle_at(f, {0.45f, -0.24f}, 0.022f, BEAK);
  circle_at(f, {0.447f, -0.24f}, 0.011f, INK);
  line_at(f, {0.42f, -0.27f}, {0.48f, -0.265f}, 0.5f * f.iw, FEATHER_DARK);
  line_at(f, {0.45f, 0.2f}, {0.43f, 0.26f}, 0.025f * f.t, BEAK);
  line_at(f, {0.54f, 0.2f}, {0.52f, 0.26f}, 0.025f * f.t, BEAK);
}

// Seven flowers at seeded places, their kind chosen by i % 3: three white, two blue and two pink.
// The stem goes first so that the bloom covers its top.
void draw_alpine_flowers(const FootFrame& f) {
  for (std::uint32_t i = 0; i < 7; ++i) {
    const Point c{0.15f + 0.7f * f.u(i), 0.2f + 0.6f * f.u(i + 10)};
    line_at(f, c, {c.x, c.y + 0.1f}, 0.02f * f.t, STEM);
    switch (i % 3) {
      case 0:
        // Five petals 72 degrees apart. Their centres are about 0.041 apart, less than a petal's
        // width of 0.05, so they overlap; the yellow disc fills the gap in the middle.
        for (int k = 0; k < 5; ++k) {
          const float a = static_cast<float>(72 * k) * PI / 180;
          circle_at(f, {c.x + 0.035f * std::cos(a), c.y + 0.035f * std::sin(a)}, 0.025f, PETAL);
        }
        circle_at(f, c, 0.018f, LICHEN);
        break;
      case 1:
        fill_at(f,
                std::array<Point, 4>{{{c.x - 0.03f, c.y}, {c.x, c.y - 0.06f}, {c.x + 0.03f, c.y}, {c.x, c.y + 0.025f}}},
                GENTIAN);
        break;
      default:
        circle_at(f, c, 0.03f, PINK);
        break;
    }
  }
}

void draw_scree(const FootFrame& f, float w, float h, std::uint8_t rotation) {
  // (a, b) is the downhill direction on screen: down, left, up and right for rotations 0 to 3.
  constexpr std::array<float, 4> AS{0, -1, 0, 1}, BS{1, 0, -1, 0};
  const float a = AS[rotation % 4], b = BS[rotation % 4];
  const Point m{f.x + w * f.t / 2, f.y + h * f.t / 2};
  // Maps s across the slope and d down it to pixels, about the middle of the footprint. d = 0 is a
  // straight head at v = -0.95; at d = 1 the foot bulges from -0.8 at s = 1 to 0.95 at s = 0. The
  // max keeps a negative base out of the fractional power.
  const auto fan = [&](float s, float d) {
    const float v = d * (1.75f * std::pow(std::max(1 - s * s, 0.0f), 0.45f) + 0.15f) - 0.95f;
    return Point{m.x + f.t * (-1.42f * s * b + v * a), m.y + f.t * (1.42f * s * a + v * b)};
  };
  for (std::uint32_t i = 0; i < 80; ++i) {
    // The power above 1 pulls values between 0 and 1 towards 0, so dust gathers at the head of the
    // slope.
    const float d = std::pow(f.u(600 + i), 1.8f), s = 1.9f * f.u(700 + i) - 0.95f;
    const float r = (0.17f - 0.08f * d + 0.05f * f.u(800 + i)) * f.t;
    const Point p = fan(s, d);
    shapes::fill_ellipse(p.x, p.y, r, 0.75f * r, SCREE_DUST);
  }
  for (std::uint32_t i = 0; i < 60; ++i) {
    const float d = std::pow(f.u(900 + i), 1.4f), s = 1.9f * f.u(1000 + i) - 0.95f;
    const Point p = fan(s, d);
    shapes::fill_circle(p.x, p.y, (0.012f + 0.012f * f.u(1100 + i)) * f.t, i % 3 == 0 ? SCREE_LIGHT : SCREE_DARK);
  }
  struct Record {
    float d, s;
    std::uint32_t key;
  };
  std::array<Record, 129> records{};
  for (std::uint32_t j = 0; j < 120; ++j) {
    records[j] = {std::pow(f.u(100 + j), 1.5f), 1.85f * f.u(200 + j) - 0.92f, j};
  }
  // Nine strays with d from 1 up roll out past the foot. Their keys start at 2000, apart from the
  // 0 to 119 of the others.
  for (std::uint32_t k = 0; k < 9; ++k) {
    records[120 + k] = {1 + 0.4f * f.u(1200 + k), 1.7f * f.u(1300 + k) - 0.85f, 2000 + k};
  }
  // Draws stones in order of d, so those further down the slope overlap those above whatever the
  // rotation. Stable sorting keeps equal ones in the order they were made.
  std::stable_sort(records.begin(), records.end(),
                   [](const Record& l, const Record& r) { return float_order_key(l.d) < float_order_key(r.d); });
  std::array<Point, 7> stone{};
  for (const Record& r : records) {
    const Point c = fan(r.s, r.d);
    // Stones grow downhill, the base size going from 0.04 at d = 0 to 0.09 at d = 1; the min stops
    // the strays from growing further.
    const float g = (0.04f + 0.05f * std::min(r.d, 1.0f) + 0.025f * f.u(300 + r.key)) * f.t;
    const float q = 0.7f + 0.25f * f.u(500 + r.key), p = 2 * PI * f.u(400 + r.key);
    const std::uint32_t n = r.key % 2 == 1 ? 7 : 6;
    for (std::uint32_t i = 0; i < n; ++i) {
      const float bi = p + 2 * PI * static_cast<float>(i) / static_cast<float>(n);
      // Ten keys are set aside for each stone, enough for its seven corners at most.
      const float hi = 0.82f + 0.22f * f.u(3000 + 10 * r.key + i);
      stone[i] = {c.x + g * hi * std::cos(bi), c.y + g * hi * q * std::sin(bi)};
    }
    // Cut to n, because a six-cornered stone leaves the seventh slot holding an older stone's
    // corner.
    const std::span<const Point> outline(stone.data(), n);
    shapes::stroke_closed_polyline(outline, 1.4f * f.iw, INK);
    fill_polygon(outline, r.key % 6 == 0 ? SCREE_DARK : SCREE_STONE);
    shapes::fill_ellipse(c.x - 0.2f * g, c.y - 0.28f * g, 0.55f * g, 0.32f * q * g, SCREE_LIGHT);
  }
}

}  // namespace foothills_art

// Radii and centre are in pixels already; tile only sets the ink width. The outline depends on the
// seed alone apart from scale and place, so equal seeds give equal shapes.
std::vector<shapes::Point> draw_boulder(float cx, float cy, float rx, float ry, const BoulderPalette& palette,
                                        std::uint32_t seed, float tile) {
  using shapes::Point;
  const float iw = ink_width(tile);
  std::vector<Point> outline(9);
  for (std::uint32_t k = 0; k < 9; ++k) {
    // Corners stand 40 degrees apart starting at 12, each drawn in or out by its own hash.
    const float a = (static_cast<float>(k) + 0.3f) * 2 * std::numbers::pi_v<float> / 9;
    const float fk = 0.86f + 0.16f * hash01(seed, k);
    outline[k] = {cx + rx * fk * std::cos(a), cy + ry * fk * std::sin(a)};
  }
  // Stroked at twice the ink width before the fill, which then covers the inner half.
  shapes::stroke_closed_polyline(outline, 2 * iw, INK);
  fill_polygon(outline, palette[1]);
  std::vector<Point> lit, shade;
  for (const Point& p : outline) {
    // Distance from the centre towards the upper left, negative on the far side. With both radii
    // 10 and no jitter, the corner at 212 degrees gives about 9.7 and is lit, the one at 12
    // degrees gives -8.4 and is shaded, and the one at 132 degrees gives -0.5 and is neither.
    const float e = -(p.x - cx + p.y - cy) * 0.70710677f;
    if (e > 0.1f * ry) lit.push_back(p);
    if (e < -0.35f * ry) shade.push_back(p);
  }
  // An extra point near the centre draws each patch inwards, so that it covers more than a strip
  // along the rim.
  lit.push_back({cx - 0.1f * rx, cy - 0.1f * ry});
  shade.push_back({cx + 0.1f * rx, cy + 0.3f * ry});
  fill_polygon(lit, palette[2]);
  fill_polygon(shade, palette[0]);
  return outline;
}

}  // namespace dm::client
