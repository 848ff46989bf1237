/*
 * Paints the farm's pieces by number: the entry function measures the footprint, sets up one
 * FarmFrame at its corner and passes control to a single painter. The painters place their parts
 * in tiles and let the frame turn them into pixels, working from back to front because later
 * shapes cover earlier ones. Most shapes go through the frame's outlined recipes, while highlights
 * are filled without ink over a part already painted. Time reaches just the beehives and the
 * windmill.
 */
#include "client/art/decor/outlying/farm.hpp"

#include <array>
#include <cmath>
#include <cstdint>

#include "base/angles.hpp"
#include "base/numeric.hpp"
#include "client/art/decor/outlying/farm_parts.hpp"
#include "client/art/geometry.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;
using base::PI;

}  // namespace

namespace farm_art {
namespace {

// The legs go first so that the box covers their upper ends, and the roof then covers the box's
// top edge. The peak at -0.15 rises above the footprint.
void draw_coop(const FarmFrame& f) {
  f.timber({0.55f, 1.75f}, {0.55f, 1.35f}, 0.08f);
  f.timber({2.45f, 1.75f}, {2.45f, 1.35f}, 0.08f);
  f.polygon(box(f, 0.4f, 0.55f, 2.6f, 1.35f), WOOD);
  const std::array<Point, 3> roof{f(0.25f, 0.55f), f(1.5f, -0.15f), f(2.75f, 0.55f)};
  f.polygon(roof, STRAW);
  // The left half of the roof, reusing its foot and peak and dropping straight down from the peak
  // to the base line.
  const std::array<Point, 3> lit{roof[0], roof[1], f(1.5f, 0.55f)};
  fill_polygon(lit, STRAW_LIGHT);
  f.disc({1.1f, 1.0f}, 0.2f, INK);
  f.timber({1.1f, 1.3f}, {0.1f, 1.75f}, 0.12f);
}

void draw_haystack(const FarmFrame& f) {
  f.plain_ellipse({1.0f, 1.75f}, 0.95f, 0.25f, SHADOW);
  std::array<Point, 17> dome;
  for (int i = 0; i <= 16; ++i) {
    const float a = PI * static_cast<float>(i) / 16;
    // The minus before the cosine starts the dome at the left foot (0.1, 1.75); i = 8 is the crown
    // at (1.0, 0.25) and i = 16 the right foot.
    dome[static_cast<std::size_t>(i)] = f(1.0f - 0.9f * std::cos(a), 1.75f - 1.5f * std::sin(a));
  }
  f.polygon(dome, STRAW);
  // These nine points run from the left foot to the crown, and the polygon closes along the
  // straight line between them. The light therefore fills the bulge outside that line; the order
  // of the dome's points must stay left to right.
  fill_polygon(std::span<const Point>(dome).first(9), STRAW_LIGHT);
  const float width = std::max(0.025f * f.t, 0.8f);
  for (int i = 0; i < 14; ++i) {
    const float a = 0.3f + 0.18f * static_cast<float>(i);
    // Wisps start on a smaller ellipse, 0.8 by 1.35 against the dome's 0.9 by 1.5, to keep off its
    // outline. The angles go from 0.3 to 2.64, short of PI, so none starts at ground level.
    const Point s{1.0f - 0.8f * std::cos(a), 1.75f - 1.35f * std::abs(std::sin(a))};
    f.line(s, {s.x + 0.12f, s.y - 0.08f}, width, STRAW_PALE);
  }
}

void draw_trough(const FarmFrame& f) {
  const std::array<Point, 4> body{f(0.1f, 0.4f), f(1.9f, 0.4f), f(1.8f, 0.8f), f(0.2f, 0.8f)};
  f.polygon(body, WOOD);
  // Centred on the rim and painted last, so the far half of the water shows above the front board.
  f.plain_ellipse({1.0f, 0.4f}, 0.85f, 0.12f, WATER);
}

void draw_scarecrow(const FarmFrame& f) {
  f.timber({0.5f, 0.85f}, {0.5f, -0.65f}, 0.07f);
  f.timber({-0.05f, -0.2f}, {1.05f, -0.2f}, 0.06f);
  const std::array<Point, 4> coat{f(0.2f, -0.3f), f(0.8f, -0.3f), f(0.72f, 0.25f), f(0.28f, 0.25f)};
  f.polygon(coat, COAT_BLUE);
  // inked_disc works in pixels, unlike the frame's methods, so the centre and radius are converted
  // here. The head hides the top of the pole, and the hat must follow it.
  inked_disc(f(0.5f, -0.5f), 0.17f * f.t, SACKING, f.o);
  f.plain_ellipse({0.5f, -0.63f}, 0.32f, 0.07f, STRAW);
  f.plain_ellipse({0.5f, -0.71f}, 0.15f, 0.10f, STRAW_LIGHT);
  // The body's lowest point is at -0.28 + 0.08 = -0.2, which sets it on the crossbar.
  f.plain_ellipse({0.95f, -0.28f}, 0.11f, 0.08f, CROW);
  f.disc({1.03f, -0.35f}, 0.055f, CROW);
}

void draw_beehives(const FarmFrame& f, float time) {
  f.timber({0.08f, 0.65f}, {0.92f, 0.65f}, 0.07f);
  const float band = std::max(0.02f * f.t, 0.7f);
  for (const float cx : {0.3f, 0.7f}) {
    f.lit_ellipse({cx, 0.4f}, 0.18f, 0.24f, SKEP, SKEP_LIGHT);
    // At 0.1 above or below the hive's centre its half width is about 0.164, so bands reaching
    // 0.16 to each side stay inside the outline.
    for (const float b : {0.3f, 0.4f, 0.5f}) f.line({cx - 0.16f, b}, {cx + 0.16f, b}, band, STRAW_DARK);
  }
  for (int k = 0; k < 5; ++k) {
    // The five discs share one path, each 1.3 further along in angle. The factor 1.7 below makes
    // height and sideways motion run at different rates, giving a weaving path instead of a plain
    // loop; at time 0 the first is at (0.9, 0.1).
    const float a = 2 * time + 1.3f * static_cast<float>(k);
    f.disc({0.5f + 0.4f * std::cos(a), 0.8f + 0.25f * std::sin(1.7f * a) - 0.7f}, 0.025f, INK);
  }
}

// Offsets in tiles from the crown's centre (0.5, -0.2), all within its ellipse of 0.62 by 0.52; a
// larger offset would hang an apple in the air.
constexpr std::array<Point, 7> APPLES{Point{0.3684244f, 0.1168255f}, {0.1079250f, 0.2888739f},
                                      {-0.2338441f, 0.2433943f},     {-0.3995238f, 0.0146338f},
                                      {-0.2643539f, -0.2251463f},    {0.0698800f, -0.2953865f},
                                      {0.3514927f, -0.1431947f}};

void draw_fruit_tree(const FarmFrame& f) {
  f.plain_ellipse({0.6f, 0.85f}, 0.5f, 0.16f, SHADOW);
  f.timber({0.5f, 0.85f}, {0.5f, 0.15f}, 0.12f);
  f.lit_ellipse({0.5f, -0.2f}, 0.62f, 0.52f, LEAF, LEAF_LIGHT);
  for (const Point a : APPLES) f.disc({0.5f + a.x, -0.2f + a.y}, 0.06f, APPLE);
}

// Rows of five, four and three, listed from the bottom up so that higher logs are painted over
// lower ones. Each row shifts by 0.15, half the spacing of 0.3, and rises 0.26, which rests every
// log in the hollow between two below.
constexpr std::array<Point, 12> LOGS{Point{0.4f, 0.7f}, {0.7f, 0.7f},   {1.0f, 0.7f},   {1.3f, 0.7f},
                                     {1.6f, 0.7f},      {0.55f, 0.44f}, {0.85f, 0.44f}, {1.15f, 0.44f},
                                     {1.45f, 0.44f},    {0.7f, 0.18f},  {1.0f, 0.18f},  {1.3f, 0.18f}};

void draw_woodpile(const FarmFrame& f) {
  const float width = std::max(0.02f * f.t, 0.7f);
  for (const Point c : LOGS) {
    inked_disc(f(c), 0.14f * f.t, WOOD_LIGHT, f.o);
    std::array<Point, 25> growth;
    for (int k = 0; k <= 24; ++k) {
      const float a = 2 * PI * static_cast<float>(k) / 24;
      growth[static_cast<std::size_t>(k)] = f(c.x + 0.07f * std::cos(a), c.y + 0.07f * std::sin(a));
    }
    shapes::stroke_polyline(growth, width, WOOD_DARK);
  }
  // Painted after the logs, with its base at 0, just above the top row's upper edge at 0.18 - 0.14
  // = 0.04.
  const std::array<Point, 3> roof{f(0.05f, 0), f(1.0f, -0.4f), f(1.95f, 0)};
  f.polygon(roof, SLATE);
  const std::array<Point, 3> lit{roof[0], roof[1], f(1.0f, 0)};
  fill_polygon(lit, SLATE_LIGHT);
}

constexpr Colour SOIL = rgb(106, 74, 46);
constexpr Colour SOIL_LIGHT = rgb(131, 96, 62);
constexpr Colour WHEAT_STALK = rgb(138, 106, 36);
constexpr Colour WHEAT_EAR = rgb(227, 194, 100);
constexpr Colour CABBAGE = rgb(92, 148, 70);
constexpr Colour CABBAGE_LIGHT = rgb(125, 179, 92);
constexpr Colour PUMPKIN = rgb(208, 112, 42);
constexpr Colour PUMPKIN_LIGHT = rgb(229, 138, 62);
constexpr Colour STEM = rgb(46, 90, 44);

}  // namespace

// kind 0 wheat, 1 cabbage, 2 pumpkin.
void draw_crops(const FarmFrame& f, unsigned kind, float w, float h) {
  // Counts from lengths saturate: NaN or a negative size gives no rows.
  const std::uint64_t rows = base::saturate_cast<std::uint64_t>(2 * h);
  // A field 3 tiles wide gets 15 wheat plants or 6 of the others in each row. With no plants the
  // inner loop is skipped, so the division by plants never sees zero, but the soil is still drawn.
  const std::uint64_t plants = base::saturate_cast<std::uint64_t>((kind == 0 ? 5 : 2) * w);
  if (rows == 0) return;
  const float xa = 0.08f, xb = w - 0.08f, span = w - 0.16f;
  const float stalk = std::max(0.03f * f.t, 0.8f);
  for (std::uint64_t r = 0; r < rows; ++r) {
    // Rows are half a tile apart: a height of 2 gives 0.25, 0.75, 1.25 and 1.75. Going downwards
    // lets nearer plants overlap the rows behind them.
    const float yr = (static_cast<float>(r) + 0.5f) * 0.5f;
    f.line({xa, yr + 0.08f}, {xb, yr + 0.08f}, 0.2f * f.t, SOIL);
    f.line({xa, yr + 0.02f}, {xb, yr + 0.02f}, 0.05f * f.t, SOIL_LIGHT);
    for (std::uint64_t j = 0; j < plants; ++j) {
      // Even spacing plus a shift of 0, 0.04 or 0.08 that changes with row and plant to break up
      // straight columns. Two plants in a field 1 tile wide stand at 0.29 and 0.75 in row 0.
      const float xj = xa + (static_cast<float>(j) + 0.5f) * span / static_cast<float>(plants) +
                       0.04f * static_cast<float>((r + j) % 3);
      switch (kind) {
        case 0:
          f.line({xj, yr}, {xj - 0.02f, yr - 0.36f}, stalk, WHEAT_STALK);
          f.plain_ellipse({xj - 0.02f, yr - 0.38f}, 0.04f, 0.09f, WHEAT_EAR);
          break;
        case 1:
          f.lit_ellipse({xj, yr - 0.08f}, 0.16f, 0.13f, CABBAGE, CABBAGE_LIGHT);
          break;
        default:
          // Pumpkins and low leaves alternate like a chessboard, since the parity also changes
          // from row to row.
          if ((r + j) % 2 == 0) {
            f.lit_ellipse({xj, yr - 0.08f}, 0.17f, 0.13f, PUMPKIN, PUMPKIN_LIGHT);
            f.disc({xj, yr - 0.21f}, 0.03f, STEM);
          } else {
            f.plain_ellipse({xj, yr - 0.08f}, 0.16f, 0.08f, CABBAGE);
          }
          break;
      }
    }
  }
}

}  // namespace farm_art

// Position and tile size are in pixels. The rotation matters just for the extent, and a kind
// outside 0 to 12 draws nothing.
void draw_farm_decor(DecorKind kind, game::Shape shape, std::uint8_t rotation, float x, float y, float tile,
                     float time) {
  using namespace farm_art;
  const OutlyingExtent e = outlying_extent(shape, rotation);
  const FarmFrame f{x, y, tile};
  switch (kind) {
    case 0:
      return draw_barn(x, y, e.w, e.h, tile);
    case 1:
      return draw_coop(f);
    case 2:
      return draw_haystack(f);
    case 3:
      return draw_well(f);
    case 4:
      return draw_trough(f);
    case 5:
      return draw_windmill(f, time);
    case 6:
      return draw_scarecrow(f);
    case 7:
      return draw_beehives(f, time);
    case 8:
      return draw_fruit_tree(f);
    case 9:
      return draw_woodpile(f);
    case 10:
    case 11:
    case 12:
      // Maps kinds 10, 11 and 12 to crops 0, 1 and 2, so the three must stay consecutive and in
      // this order.
      return draw_crops(f, kind - 10u, e.w, e.h);
    default:
      return;
  }
}

}  // namespace dm::client
