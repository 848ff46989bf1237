/*
 * Paints the study's furniture and holds the shape helpers its instruments also use. The entry
 * point at the bottom reduces a placed piece to one frame of anchors, ink width, phase and time,
 * and the kind then selects a painter. Standing pieces measure from the bottom centre of their
 * footprint, hung ones from a raised anchor, both in tiles with negative values upwards. Painters
 * keep nothing between calls: motion comes from the time in the frame, and depth comes purely from
 * the order of the draw calls.
 */
#include "client/art/decor/study/study.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "client/art/decor/outlying/frame.hpp"
#include "client/art/decor/study/study_parts.hpp"
#include "client/art/geometry.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace study_art {

// The rectangle is written into a scratch mesh first and handed on by push, so push has to stay
// last.
void flat_rect(float x0, float y0, float w, float h, const Colour& colour) {
  shapes::ScratchMesh mesh;
  shapes::write_rect(mesh.mesh(), {x0, y0, w, h}, colour);
  mesh.push();
}

void line(Point a, Point b, float width, const Colour& colour) {
  shapes::stroke_polyline(std::array{a, b}, width, colour);
}

// Samples a quadratic Bézier curve at nine even steps. The ends are met exactly, but p1 only
// pulls: the middle point is p0 / 4 + p1 / 2 + p2 / 4, so heights of 0, 8 and 0 give a curve that
// reaches 4.
std::vector<Point> sagging_curve(Point p0, Point p1, Point p2) {
  std::vector<Point> out(9);
  for (std::size_t k = 0; k < out.size(); ++k) {
    const float s = static_cast<float>(k) / 8, r = 1 - s;
    out[k] = {r * r * p0.x + 2 * r * s * p1.x + s * s * p2.x, r * r * p0.y + 2 * r * s * p1.y + s * s * p2.y};
  }
  return out;
}

// Steps of 15 degrees need 24 points for a full turn; the 25th falls on the first again, so an
// open polyline through them looks closed.
std::array<Point, 25> ring(Point c, float rx, float ry) {
  std::array<Point, 25> out{};
  for (std::size_t k = 0; k < out.size(); ++k) {
    const float a = static_cast<float>(k) * 15 * std::numbers::pi_v<float> / 180;
    out[k] = {c.x + rx * std::cos(a), c.y + ry * std::sin(a)};
  }
  return out;
}

void inked_box(float left, float top, float right, float bottom, const Colour& colour, float iw) {
  inked_polygon(std::array{Point{left, top}, Point{right, top}, Point{right, bottom}, Point{left, bottom}}, colour,
                iw);
}

// Crystal sizes a and b are in 48ths of a tile, which unit converts to screen size. The axis is a
// direction, and the callers here pass it with length 1.
void study_crystal(Point c, Point axis, float a, float b, const CrystalSet& set, float tile) {
  const float unit = tile / 48;
  draw_crystal({c.x, c.y, axis.x, axis.y, unit}, {a, b, unit}, set);
}

namespace {

// A w × h sheet turned by theta about its centre, filled without outline.
void loose_sheet(Point c, float hw, float hh, float theta, const Colour& colour) {
  // hw and hh are half sizes. With y growing downwards, a positive theta turns the sheet clockwise
  // on screen.
  const float cs = std::cos(theta), sn = std::sin(theta);
  std::array<Point, 4> corners{};
  const std::array<Point, 4> uv{Point{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  for (std::size_t i = 0; i < 4; ++i) {
    corners[i] = {c.x + (uv[i].x * cs - uv[i].y * sn), c.y + (uv[i].x * sn + uv[i].y * cs)};
  }
  fill_polygon(corners, colour);
}

void draw_lectern(const StudyFrame& f) {
  const float t = f.t;
  stick(f.at(-0.2f, -0.18f), f.at(0.2f, -0.18f), 0.06f * t, TIMBER, TIMBER_LIT, f.iw);
  stick(f.at(0, -0.18f), f.at(0, -0.68f), 0.08f * t, TIMBER, TIMBER_LIT, f.iw);
  inked_polygon(std::array{f.at(-0.34f, -0.66f), f.at(0.34f, -0.66f), f.at(0.3f, -0.9f), f.at(-0.3f, -0.9f)}, TIMBER,
                f.iw);
  // The book stands 0.7 up and is 0.32 * 0.56 = 0.18 tall, so it ends at 0.88, just below the
  // desk's far edge at 0.9.
  draw_decor_book(f.cx, f.by - 0.7f * t, 0.56f, t);
  // p swings between 0 and 1, taking the glow's radius from 0.22 to 0.26 tiles and its strength
  // from 0.12 to 0.2. The glow is painted last so that it tints the book.
  const float p = 0.5f + 0.5f * std::sin(1.3f * f.time);
  shapes::fill_circle(f.cx, f.by - 0.84f * t, (0.22f + 0.04f * p) * t, glow_blue(0.12f + 0.08f * p));
}

void draw_bookshelf(const StudyFrame& f) {
  const float t = f.t, cx = f.cx, by = f.by;
  inked_box(cx - 0.94f * t, by - 1.74f * t, cx + 0.94f * t, by - 0.12f * t, TIMBER, f.iw);
  flat_rect(cx - 0.88f * t, by - 1.68f * t, 1.76f * t, 1.5f * t, WOOD_DARK);
  // Heights of the shelves' upper faces above the floor line, lowest first. Books are at most 0.42
  // tall, so one on the top shelf reaches 1.66 and stays under the back panel's edge at 1.68;
  // raising a shelf or a book needs that sum checked again.
  constexpr std::array<float, 3> TOPS{0.22f, 0.74f, 1.24f};
  // The middle shelf holds fewer books to leave room for the box on its right. Its nine books and
  // their gaps take 0.945 tiles and end at 0.105, while the box begins at 0.39. Fifteen books end
  // at 0.735, inside the case.
  constexpr std::array<std::uint32_t, 3> COUNTS{15, 9, 15};
  for (std::uint32_t s = 0; s < 3; ++s) {
    const float ys = by - TOPS[s] * t;
    flat_rect(cx - 0.9f * t, ys, 1.8f * t, 0.06f * t, TIMBER);
    float xi = cx - 0.84f * t;
    for (std::uint32_t i = 0; i < COUNTS[s]; ++i) {
      // Sizes and bindings follow from the shelf and book numbers alone, so the shelf looks the
      // same in each frame without any stored state.
      const std::uint32_t a = (s + 7 * i) % 3, b = (s + i) % 3;
      const float h = (0.3f + 0.06f * static_cast<float>(a)) * t, w = (0.075f + 0.02f * static_cast<float>(b)) * t;
      const Binding& ramp = BINDINGS[(i + 2 * s) % 7];
      panel(xi, ys - h, xi + w, ys, ramp.base, ramp.lit, f.iw);
      line({xi, ys - 0.7f * h}, {xi + w, ys - 0.7f * h}, 0.6f * f.iw, BRASS);
      xi += w + 0.01f * t;
    }
    // The remaining steps fill the middle shelf alone. The glow goes behind the box, the orbs on
    // its front, and the brass oval over its top edge.
    if (s != 1) continue;
    shapes::fill_circle(cx + 0.54f * t, ys - 0.2f * t, 0.2f * t, glow_blue(0.2f));
    panel(cx + 0.39f * t, ys - 0.34f * t, cx + 0.69f * t, ys, BINDINGS[2].base, BINDINGS[2].lit, f.iw);
    shapes::fill_circle(cx + 0.48f * t, ys - 0.22f * t, 0.045f * t, ORB);
    shapes::fill_circle(cx + 0.59f * t, ys - 0.26f * t, 0.045f * t, ORB);
    shapes::fill_circle(cx + 0.54f * t, ys - 0.255f * t, 0.045f * t, ORB);
    shapes::fill_ellipse(cx + 0.54f * t, ys - 0.34f * t, 0.15f * t, 0.04f * t, BRASS);
  }
}

void draw_writing_desk(const StudyFrame& f) {
  const float t = f.t, cx = f.cx, by = f.by;
  // Legs come first so that the desk's front, which reaches down to 0.52, hides their upper ends
  // at 0.6.
  for (const float side : {-0.8f, 0.8f}) {
    stick(f.at(side, -0.6f), f.at(side, -0.1f), 0.07f * t, TIMBER, TIMBER_LIT, f.iw);
  }
  inked_box(cx - 0.88f * t, by - 0.9f * t, cx + 0.88f * t, by - 0.52f * t, TIMBER, f.iw);
  flat_rect(cx - 0.85f * t, by - 0.87f * t, 1.7f * t, 0.06f * t, TIMBER_LIT);
  loose_sheet(f.at(-0.55f, -0.68f), 0.1f * t, 0.07f * t, -0.25f, VELLUM_LIT);
  loose_sheet(f.at(-0.32f, -0.68f), 0.1f * t, 0.07f * t, -0.05f, VELLUM_LIT);
  loose_sheet(f.at(0.5f, -0.68f), 0.1f * t, 0.07f * t, 0.15f, VELLUM_LIT);
  draw_decor_book(cx - 0.02f * t, by - 0.64f * t, 0.5f, t);
  lit_oval(f.at(0.66f, -0.72f), 0.05f * t, 0.04f * t, VELLUM, VELLUM_LIT, f.iw);
  lit_oval(f.at(0.32f, -0.7f), 0.05f * t, 0.045f * t, COVER, COVER_LIT, f.iw);
  line(f.at(0.32f, -0.7f), f.at(0.4f, -0.92f), 1.4f * f.iw, PAGE);
  draw_candle(cx - 0.72f * t, by - 0.72f * t, t, f.time);
  // The shifted time keeps the two flames from flickering together.
  draw_candle(cx - 0.58f * t, by - 0.66f * t, t, f.time + 1.3f);
}

void draw_book_piles(const StudyFrame& f) {
  const float t = f.t;
  struct Stack {
    float x, bottom;
    std::array<float, 5> widths;
    std::array<std::size_t, 5> ramps;
    // Number of entries in use; the second stack fills three of five, and the loop stops there
    // instead of reading the zeros behind them.
    std::size_t n;
  };
  const std::array<Stack, 2> stacks{{{f.cx - 0.19f * t, f.by - 0.16f * t, {0.36f, 0.33f, 0.30f, 0.36f, 0.33f},
                                      {0, 1, 2, 3, 4}, 5},
                                     {f.cx + 0.2f * t, f.by - 0.12f * t, {0.33f, 0.30f, 0.36f}, {3, 4, 0}, 3}}};
  for (const Stack& s : stacks) {
    for (std::size_t j = 0; j < s.n; ++j) {
      const float w = s.widths[j] * t, fj = static_cast<float>(j);
      const Binding& ramp = BINDINGS[s.ramps[j]];
      // Book 0 lies at the bottom and each one adds 0.07 tiles. The second stack therefore ends at
      // 0.12 + 3 * 0.07 = 0.33, the height at which the open book is placed below; changing its
      // count means moving that book too.
      panel(s.x - w / 2, s.bottom - 0.07f * t * (fj + 1), s.x + w / 2, s.bottom - 0.07f * t * fj, ramp.base,
            ramp.lit, f.iw);
    }
  }
  draw_decor_book(f.cx + 0.2f * t, f.by - 0.33f * t, 0.36f, t);
  loose_sheet(f.at(0.05f, -0.08f), 0.09f * t, 0.06f * t, 0.4f, VELLUM_LIT);
}

void draw_alchemist_bed(const StudyFrame& f) {
  const float t = f.t, cx = f.cx, by = f.by;
  inked_box(cx - 0.42f * t, by - 1.85f * t, cx + 0.42f * t, by - 0.1f * t, TIMBER, f.iw);
  inked_box(cx - 0.45f * t, by - 2.07f * t, cx + 0.45f * t, by - 1.77f * t, TIMBER, f.iw);
  lit_oval(f.at(0, -1.61f), 0.3f * t, 0.12f * t, LINEN, LINEN_LIT, f.iw);
  inked_polygon(std::array{f.at(-0.38f, -1.43f), f.at(0.38f, -1.43f), f.at(0.4f, -0.18f), f.at(-0.4f, -0.18f)},
                QUILT, f.iw);
  constexpr std::array<Colour, 4> PATCHES{QUILT, LINEN, WINE, NAVY};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) {
      // Patches are 0.2 by 0.24 tiles on a grid of 0.24 by 0.28, leaving quilt visible between
      // them. The colour index runs on across rows, so row 0 takes 0, 1, 2 and row 1 takes 3, 0,
      // 1. Patches with colour 0 match the quilt and blend into it.
      flat_rect(cx - 0.34f * t + 0.24f * t * static_cast<float>(c), by - 1.35f * t + 0.28f * t * static_cast<float>(r),
                0.2f * t, 0.24f * t, PATCHES[static_cast<std::size_t>(3 * r + c) % 4]);
    }
  }
  flat_rect(cx - 0.38f * t, by - 1.43f * t, 0.76f * t, 0.06f * t, LINEN_LIT);
}

void draw_robe_pegs(const StudyFrame& f) {
  const float t = f.t;
  // The rail and pegs are painted before the clothes, which then cover the pegs they hang on.
  stick(f.hung(-0.4f, -0.2f), f.hung(0.4f, -0.2f), 0.05f * t, TIMBER, TIMBER_LIT, f.iw);
  for (const float dx : {-0.28f, 0.0f, 0.28f}) {
    const Point p = f.hung(dx, -0.2f);
    shapes::fill_circle(p.x, p.y, 0.025f * t, BRASS);
  }
  inked_polygon(std::array{f.hung(-0.36f, -0.2f), f.hung(-0.2f, -0.2f), f.hung(-0.14f, 0.38f), f.hung(-0.42f, 0.38f)},
                LINEN, f.iw);
  fill_polygon(std::array{f.hung(-0.36f, -0.2f), f.hung(-0.3f, -0.2f), f.hung(-0.34f, 0.38f), f.hung(-0.42f, 0.38f)},
               LINEN_LIT);
  line(f.hung(-0.39f, 0.06f), f.hung(-0.17f, 0.06f), 1.2f * f.iw, BRASS_LIT);
  inked_polygon(std::array{f.hung(-0.1f, -0.12f), f.hung(0.1f, -0.12f), f.hung(0.05f, -0.42f)}, NAVY, f.iw);
  shapes::fill_ellipse(f.hx, f.hy - 0.12f * t, 0.14f * t, 0.035f * t, NAVY_DARK);
  const Point tip = f.hung(0.05f, -0.42f);
  shapes::fill_circle(tip.x, tip.y, 0.03f * t, ink(0.75f));
  const auto scarf = sagging_curve(f.hung(0.28f, -0.2f), f.hung(0.36f, 0.1f), f.hung(0.24f, 0.3f));
  // One curve stroked twice: the wider ink pass leaves a rim of one ink width on each side of the
  // cloth.
  shapes::stroke_polyline(scarf, 0.06f * t + 2 * f.iw, INK);
  shapes::stroke_polyline(scarf, 0.06f * t, WINE);
}

}  // namespace
}  // namespace study_art

void draw_decor_book(float x, float y, float size, float unit) {
  using namespace study_art;
  // g is half the width and h the full height: size 0.5 at unit 48 gives a book 24 wide and 7.68
  // tall.
  const float g = 0.5f * size * unit, h = 0.32f * size * unit, iw = ink_width(unit);
  inked_box(x - g, y - h, x + g, y, COVER, iw);
  // The sign of side mirrors one page into the other. Both start 0.04 * g from the middle and stop
  // short of the cover's edge, so the cover shows as spine and border.
  for (const float side : {-1.0f, 1.0f}) {
    fill_polygon(std::array{Point{x + side * 0.04f * g, y - 0.9f * h}, Point{x + side * 0.92f * g, y - 0.95f * h},
                            Point{x + side * 0.92f * g, y - 0.12f * h}, Point{x + side * 0.04f * g, y - 0.08f * h}},
                 side < 0 ? PAGE : PAGE_SHADE);
    for (const float c : {0.72f, 0.52f, 0.32f}) {
      line({x + side * 0.2f * g, y - c * h}, {x + side * 0.8f * g, y - c * h}, 0.5f * iw, SCRIPT);
    }
  }
}

void draw_candle(float x, float y, float u, float time) {
  using namespace study_art;
  // The two waves add at most 0.5 either way, so f stays between 0 and 1. Their differing rates
  // keep the flicker from looking like a plain pulse.
  const float f = 0.5f + 0.25f * std::sin(3.1f * time + x) + 0.25f * std::sin(7.3f * time + y);
  shapes::fill_circle(x, y - 0.14f * u, 0.14f * u, fire_glow(0.08f + 0.05f * f));
  flat_rect(x - 0.022f * u, y - 0.1f * u, 0.044f * u, 0.1f * u, PAGE);
  // The flame's lower end sits about 0.095 up, slightly below the candle's top at 0.1, so no gap
  // opens as f changes.
  shapes::fill_ellipse(x, y - (0.13f + 0.01f * f) * u, 0.018f * u, (0.035f + 0.008f * f) * u, FLAME);
  shapes::fill_ellipse(x, y - (0.12f + 0.01f * f) * u, 0.009f * u, 0.018f * u, FLAME_CORE);
  shapes::fill_circle(x, y - 0.1f * u, 0.006f * u, INK);
}

void draw_study_decor(DecorKind kind, const game::PlacedDecor& placed, float x, float y, float tile, float time) {
  using namespace study_art;
  // placed.decor is read here before the kind is looked at, so it must be set even for a kind that
  // draws nothing.
  const OutlyingExtent e = outlying_extent(placed.decor->shape, placed.rotation);
  // The values are given by position and must keep the order of StudyFrame's fields. hang counts
  // tenths of a tile: 5 raises the hung anchor by half a tile. The phase comes from the map tile,
  // not the screen, so it holds still when the view moves; tile (2, 3) gives 6.4.
  const StudyFrame f{x,
                     y,
                     tile,
                     x + e.w * tile / 2,
                     y + e.h * tile,
                     x + 0.5f * tile,
                     y - static_cast<float>(placed.decor->hang) * tile / 10,
                     ink_width(tile),
                     1.7f * static_cast<float>(placed.tile.x) + static_cast<float>(placed.tile.y),
                     time};
  switch (kind) {
    case 0:
      return draw_lectern(f);
    case 1:
      return draw_bookshelf(f);
    case 2:
      return draw_writing_desk(f);
    case 3:
      return draw_orrery(f);
    case 4:
      return draw_star_chart(f);
    case 5:
      return draw_specimen_case(f);
    case 6:
      return draw_shard_crate(f);
    case 7:
      return draw_book_piles(f);
    case 8:
      return draw_rune_circle(f);
    case 9:
      return draw_training_dummy(f);
    case 10:
      return draw_alchemist_bed(f);
    case 11:
      return draw_robe_pegs(f);
    case 12:
      return draw_tea_stove(f);
    case 13:
      return draw_crow_perch(f);
    default:
      return;
  }
}

}  // namespace dm::client
