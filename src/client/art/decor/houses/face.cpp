/*
 * Holds the fixed looks of the six house kinds and draws the parts of a house front: stone
 * courses, corner stones, end posts, the door and the smoke. Nothing is kept between calls; sizes
 * are fractions of the tile size t, measured up from the ground line g while y grows downward.
 * Shapes drawn later cover earlier ones, so the order inside a function matters. Stones vary only
 * through hashes of the seeds, so the same input gives the same face in every frame.
 */
#include "client/art/decor/houses/face.hpp"

#include <algorithm>
#include <cmath>

#include "base/angles.hpp"
#include "base/numeric.hpp"
#include "client/art/decor/decor_parts.hpp"
#include "client/art/geometry.hpp"
#include "client/art/hash.hpp"
#include "client/art/picture_parts.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

using base::PI;
using decor_parts::DARK_WOOD;
// Used for corner stones, the posts of stone houses and their door surrounds. houses.cpp writes
// the same value out for stone eaves and window trim, so the two must change together to keep
// matching.
constexpr Colour FACE_PALE_STONE{0.667f, 0.635f, 0.576f, 1};
using parts::WHITE;

constexpr std::array<Colour, 4> WALL_GREY{
    Colour{0.702f, 0.635f, 0.498f, 1}, {0.910f, 0.863f, 0.753f, 1}, {0.949f, 0.914f, 0.831f, 1},
    {0.984f, 0.965f, 0.918f, 1}};

// The styles keep spans into these arrays, which therefore need static lifetime. A lit column
// shows only if the style also lists it as a window, and a window in the door's column is never
// drawn because the door is tried first.
constexpr std::uint16_t W_1_4[] = {1, 4};
constexpr std::uint16_t W_1_5[] = {1, 5};
constexpr std::uint16_t W_0_4[] = {0, 4};
constexpr std::uint16_t W_3_5[] = {3, 5};
constexpr std::uint16_t L_0[] = {0};
constexpr std::uint16_t L_1[] = {1};
constexpr std::uint16_t L_4[] = {4};
constexpr std::uint16_t L_5[] = {5};

// Values follow the field order of HouseStyle: after the two column lists come the chimney's
// column and row, the flower offset and the door column. Here the offset is 1 and the door stands
// in column 2.
const HouseStyle STONE_6X4{WALL_GREY, {0.247f, 0.416f, 0.588f, 1}, W_1_4, L_4, 4.5f, 0.9f, 1, 2, RoofKind::Tiles,
                           false};
const HouseStyle TIMBER_6X4{WALL_GREY, {0.310f, 0.478f, 0.271f, 1}, W_1_5, L_1, 1.5f, 0.9f, 0, 3, RoofKind::Thatch,
                            true};
const HouseStyle THATCH_5X6{{Colour{0.690f, 0.541f, 0.306f, 1}, {0.894f, 0.780f, 0.561f, 1}, {0.937f, 0.847f, 0.675f, 1},
                             {0.973f, 0.922f, 0.804f, 1}},
                            {0.604f, 0.267f, 0.212f, 1},
                            W_0_4,
                            L_0,
                            3.5f,
                            0.9f,
                            2,
                            2,
                            RoofKind::Thatch,
                            true};
const HouseStyle TILES_7X5{{Colour{0.690f, 0.533f, 0.486f, 1}, {0.910f, 0.796f, 0.749f, 1}, {0.945f, 0.863f, 0.824f, 1},
                            {0.980f, 0.933f, 0.910f, 1}},
                           {0.353f, 0.490f, 0.541f, 1},
                           W_3_5,
                           L_5,
                           5.5f,
                           0.9f,
                           4,
                           1,
                           RoofKind::Tiles,
                           true};
// The empty lit list leaves both windows, in columns 1 and 4, dark.
const HouseStyle SHINGLE_6X6{WALL_GREY, {0.478f, 0.416f, 0.227f, 1}, W_1_4, {}, 2.5f, 0.9f, 3, 3, RoofKind::Shingles,
                             false};
const HouseStyle THATCH_7X5{WALL_GREY, {0.247f, 0.416f, 0.588f, 1}, W_1_5, L_5, 4.5f, 0.9f, 5, 3, RoofKind::Thatch,
                            true};

// Indexed by kind, so the order here decides which house a kind gets.
const std::array<const HouseStyle*, 6> STYLES{&STONE_6X4, &TIMBER_6X4, &THATCH_5X6, &TILES_7X5, &SHINGLE_6X6, &THATCH_7X5};

constexpr std::array<Colour, 5> STONES{Colour{0.561f, 0.522f, 0.455f, 1}, {0.639f, 0.596f, 0.525f, 1},
                                       {0.494f, 0.455f, 0.400f, 1}, {0.690f, 0.643f, 0.557f, 1},
                                       {0.588f, 0.541f, 0.478f, 1}};

using parts::with_alpha;

using decor_parts::fract;

// A box with its corners cut by k, as a fan of six triangles from its first corner.
void fill_chamfered(float left, float top, float right, float bottom, float k, const Colour& colour) {
  // k may be at most half the shorter side, or the cut corners would cross; the callers limit it.
  // The outline is convex, which is what lets a fan from p[0] fill it.
  const std::array<Point, 8> p{Point{left + k, top}, {right - k, top},    {right, top + k}, {right, bottom - k},
                               {right - k, bottom},  {left + k, bottom}, {left, bottom - k}, {left, top + k}};
  for (std::size_t i = 1; i + 1 < p.size(); ++i) {
    shapes::fill_triangle(p[0].x, p[0].y, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, colour);
  }
}

}  // namespace

const HouseStyle& house_style(DecorKind kind) { return *STYLES[std::min<std::size_t>(kind, STYLES.size() - 1)]; }

bool column_listed(std::uint16_t c, std::span<const std::uint16_t> list) {
  return std::find(list.begin(), list.end(), c) != list.end();
}

// Fills the face with the joint colour first, then lays separate stones on it, so the gaps between
// stones show as mortar.
void draw_house_face(float t, float xa, float xb, float g, float h, std::uint32_t sx, std::uint32_t sy) {
  const float hf = h * t, top = g - hf;
  shapes::fill_rect(xa, top, xb - xa, hf, {0.416f, 0.384f, 0.333f, 1});
  // On small tiles the stones would be too fine to see, so one flat colour stands for stone and
  // mortar together.
  if (t < 14) {
    shapes::fill_rect(xa, top, xb - xa, hf, {0.541f, 0.510f, 0.455f, 1});
    return;
  }
  const float u = t / 48;
  // Courses are about 0.2 tile high, stretched to fill the face exactly: h = 0.95 gives 4.75, so 5
  // rows of 0.19 t, and h = 0.228 gives a single row. The minimum of 1 keeps the division below
  // valid for very low faces.
  const std::int32_t n = std::max(base::saturate_cast<std::int32_t>(std::round(h / 0.2f)), 1);
  const float ch = hf / static_cast<float>(n), e = 0.025f * t;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::uint32_t row = static_cast<std::uint32_t>(i);
    const float ci = top + static_cast<float>(i) * ch;
    // Each row starts up to 0.2 t left of the face, by its own hash, so that upright joints don't
    // line up from row to row. The overhang is clipped at xa below.
    float xs = xa - 0.2f * t * unit_hash(((7 * sy + row) * 0x27D4EB2Fu) ^ (sx * 0x165667B1u) ^ 0x1F563FB3u);
    // Stones are at least 0.2 t wide, so nine cover 1.8 t, enough for a one-tile face plus the
    // overhang. A much wider face could run out of stones before xb.
    for (std::uint32_t j = 0; j < 9 && xs < xb; ++j) {
      const std::uint32_t key = (sx * 0xC909A539u + j * 0x165667B1u) ^ ((5 * sy + row) * 0x27D4EB2Fu);
      const float w = (0.2f + 0.2f * unit_hash(key ^ 0x75540734u)) * t;
      const float left = std::max(xs, xa) + e, right = std::min(xs + w, xb) - e;
      const float sw = right - left, st = ci + e, sb = ci + ch - e, sh = sb - st;
      // Drops slivers left by clipping at the ends, and also negative widths, as when a stone lies
      // wholly left of xa. xs still advances, so the stones after it keep their places.
      if (sw > 0.05f * t) {
        // The limit of 4 keeps the index inside STONES even if the product reaches 5.
        const auto index = std::min<std::size_t>(base::saturate_cast<std::size_t>(5 * unit_hash(key ^ 0xCB51CEB5u)), 4);
        const float k = std::min({0.5f * sw, 0.21f * std::min(ch, sw), 0.5f * sh});
        fill_chamfered(left, st, right, sb, k, STONES[index]);
        // A faint white patch on the upper left of the stone makes it look raised; its own cut is
        // limited to half its sides too.
        const float hl = left + 0.6f * u, ht = st + 0.6f * u, hw = 0.55f * sw, hh = 0.38f * sh;
        const float hk = std::min({1.2f * u, 0.5f * hw, 0.5f * hh});
        fill_chamfered(hl, ht, hl + hw, ht + hh, hk, with_alpha(WHITE, 0.157f));
      }
      xs += w;
    }
  }
}

// The pitch of 0.2375 t is a quarter of the 0.95 t wall, so four stones fill its height. Long and
// short stones alternate, 0.24 t and 0.14 t, starting with a long one at the top.
void draw_house_quoins(float t, float ex, float g, float side) {
  const float top = g - 0.95f * t;
  for (int i = 0; i < 4; ++i) {
    const float by = top + 0.015f * t + 0.2375f * static_cast<float>(i) * t;
    const float w = (i % 2 == 0 ? 0.24f : 0.14f) * t;
    // At the right end the width is subtracted, so both lengths share the outer edge and differ on
    // the inner side.
    const float bx = side > 0 ? ex + 0.01f * t : ex - 0.01f * t - w;
    shapes::fill_rounded_rect({bx, by, w, 0.2075f * t}, t / 24, FACE_PALE_STONE);
    shapes::fill_rect(bx, by, w, 0.03f * t, with_alpha(WHITE, 0.25f));
  }
}

// The post straddles the line at the left of column c, so passing the house width as c puts it on
// the right end. A stone foot takes the lowest 0.95 t and the shaft runs from there up to 2.05 t.
void draw_house_post(const HouseFrame& f, std::uint16_t c, float g) {
  const float t = f.t, u = t / 48, lw = std::max(1.3f * u, 0.8f);
  const float cx = f.x + static_cast<float>(c) * t;
  draw_house_face(t, cx - 0.1f * t, cx + 0.1f * t, g, 0.95f, f.tx + c, f.ty + f.h - 1);
  shapes::draw_line(cx - 0.1f * t, g, cx + 0.1f * t, g, lw, with_alpha(INK, 0.8f));
  const Colour post = f.style.timber ? Colour{0.404f, 0.275f, 0.188f, 1} : FACE_PALE_STONE;
  shapes::fill_rect(cx - 0.1f * t, g - 2.05f * t, 0.2f * t, 1.1f * t, post);
  shapes::fill_rect(cx - 0.1f * t, g - 2.05f * t, 0.09f * t, 1.1f * t, with_alpha(WHITE, 0.14f));
  shapes::fill_rect(cx + 0.03f * t, g - 2.05f * t, 0.07f * t, 1.1f * t, with_alpha(INK, 0.12f));
  shapes::draw_line(cx - 0.1f * t, g - 2.05f * t, cx - 0.1f * t, g, lw, INK);
  shapes::draw_line(cx + 0.1f * t, g - 2.05f * t, cx + 0.1f * t, g, lw, INK);
}

std::array<Point, 14> door_arch_points(float cx, float sy, float hw, float gy) {
  std::array<Point, 14> p{};
  p[0] = {cx - hw, gy};
  p[1] = {cx - hw, sy};
  // Eleven points in steps of 18 degrees run from the left springing over the top to the right
  // one. At 270 degrees the sine is -1, so the crown lies at sy - hw.
  for (int k = 0; k <= 10; ++k) {
    const float a = (180.0f + 18.0f * static_cast<float>(k)) * PI / 180;
    p[static_cast<std::size_t>(2 + k)] = {cx + hw * std::cos(a), sy + hw * std::sin(a)};
  }
  p[13] = {cx + hw, gy};
  return p;
}

// Works from the back forward: surround, leaf, shine, planks, ironwork, leaf outline and step. The
// surround and leaf share a springing line, so their crowns stand at 0.81 t and 0.74 t above g.
void draw_house_door(const HouseStyle& style, float t, float m, float g) {
  const float u = t / 48, lw = std::max(1.3f * u, 0.8f), lt = std::max(u, 0.6f);
  const float x0 = m - 0.5f * t, sy = g - 0.48f * t;
  const auto surround = door_arch_points(m, sy, 0.33f * t, g);
  fill_polygon(surround, style.timber ? DARK_WOOD : FACE_PALE_STONE);
  shapes::stroke_closed_polyline(surround, std::max(u, 0.6f), with_alpha(INK, 0.6f));
  const auto leaf = door_arch_points(m, sy, 0.26f * t, g);
  fill_polygon(leaf, {0.478f, 0.290f, 0.149f, 1});
  // Lightens the left 35 percent of the leaf: the arc covers 63 of its 180 degrees, and the foot
  // ends 0.182 t into a leaf 0.52 t wide.
  std::array<Point, 8> shine{};
  shine[0] = {m - 0.26f * t, g};
  shine[1] = {m - 0.26f * t, sy};
  for (int k = 0; k < 5; ++k) {
    const float a = (180.0f + 15.75f * static_cast<float>(k)) * PI / 180;
    shine[static_cast<std::size_t>(2 + k)] = {m + 0.26f * t * std::cos(a), sy + 0.26f * t * std::sin(a)};
  }
  shine[7] = {m - 0.078f * t, g};
  fill_polygon(shine, {0.580f, 0.376f, 0.227f, 0.55f});
  // The two seams split the leaf, 0.24 t to 0.76 t from x0, into three equal planks.
  for (const float px : {x0 + 0.4133f * t, x0 + 0.5867f * t}) {
    shapes::draw_line(px, g - 0.68f * t, px, g, lt, {0.290f, 0.165f, 0.078f, 1});
  }
  const Colour strap{0.133f, 0.149f, 0.169f, 1};
  for (const float hy : {g - 0.518f * t, g - 0.2072f * t}) {
    shapes::draw_line(x0 + 0.24f * t, hy, x0 + 0.604f * t, hy, std::max(0.04f * t, 1.2f), strap);
    shapes::fill_circle(x0 + 0.604f * t, hy, std::max(0.025f * t, 1.0f), strap);
  }
  // The 25th point repeats the first, which closes the ring although it is stroked as an open
  // line.
  std::array<Point, 25> ring{};
  for (std::size_t k = 0; k < ring.size(); ++k) {
    const float a = 2 * PI * static_cast<float>(k) / 24;
    ring[k] = {x0 + 0.6352f * t + 0.035f * t * std::cos(a), g - 0.3552f * t + 0.035f * t * std::sin(a)};
  }
  shapes::stroke_polyline(ring, lw, {0.451f, 0.486f, 0.529f, 1});
  shapes::stroke_closed_polyline(leaf, lw, INK);
  // Drawn last so that it hides the foot of the door; it reaches from 0.02 t above g to 0.06 t
  // below.
  const shapes::Rect step{x0 + 0.14f * t, g - 0.02f * t, 0.72f * t, 0.08f * t};
  shapes::fill_rounded_rect(step, t / 24, {0.580f, 0.553f, 0.518f, 1});
  const std::array<Point, 4> corners{Point{step.x, step.y}, {step.x + step.w, step.y},
                                     {step.x + step.w, step.y + step.h}, {step.x, step.y + step.h}};
  shapes::stroke_closed_polyline(corners, lt, with_alpha(INK, 0.6f));
}

void draw_chimney_smoke(float cx, float cy, float s, float time, float seed) {
  for (int k = 0; k < 5; ++k) {
    const float fk = static_cast<float>(k);
    const float p = fract(0.28f * time + 0.13f * seed + 0.2f * fk);
    const float px = cx + 0.05f * s * std::sin(0.9f * time + 1.7f * fk + seed) + 0.25f * s * p;
    // Fades in over the first sixth of the rise and out towards the top, so the jump back to the
    // start isn't seen. At p = 0.5 alpha is 0.17.
    const float alpha = 0.34f * (1 - p) * std::min(1.0f, std::max(0.0f, 6 * p));
    shapes::fill_circle(px, cy - s * p, (0.05f + 0.1f * p) * s, {0.635f, 0.612f, 0.576f, alpha});
  }
}

}  // namespace dm::client
