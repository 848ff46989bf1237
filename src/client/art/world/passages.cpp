/*
 * Draws ladders, trapdoors and staircases on a map tile, either flat on the floor or standing up.
 * draw_passage picks the art from the passage's key, builds a Frame from the tile's rectangle and
 * rotation, and hands it to one painter. Painters give coordinates as fractions of the tile, and
 * Frame turns and scales them, so one set of numbers serves four rotations and any zoom. Layers
 * are painted back to front, which makes the order of calls within a painter part of the picture.
 */
#include "client/art/world/passages.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "client/art/draw/passages.hpp"
#include "client/art/pictures.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

enum class PassageArt : std::uint8_t { Ladder, Trapdoor, Staircase, PadlockedTrapdoor };

// An unknown key gives nullopt, and draw_passage then draws nothing.
std::optional<PassageArt> passage_art(std::string_view key) {
  if (key == "ladder") return PassageArt::Ladder;
  if (key == "trapdoor") return PassageArt::Trapdoor;
  if (key == "staircase") return PassageArt::Staircase;
  if (key == "padlocked_trapdoor") return PassageArt::PadlockedTrapdoor;
  return std::nullopt;
}

constexpr Colour DARK_WOOD = rgb(74, 46, 28);
constexpr Colour SEAM_WOOD = rgb(74, 42, 20);
constexpr Colour BOARD = rgb(103, 70, 48);
constexpr Colour LIGHT_BOARD = rgb(148, 96, 58);
constexpr Colour LID_SHADE = rgb(122, 74, 38);
constexpr Colour RAIL_TOP = rgb(185, 135, 76);
constexpr Colour PIT = rgb(11, 10, 9);
constexpr Colour PIT_SHADE = rgb(42, 34, 27);
constexpr Colour IRON = rgb(71, 78, 87);
constexpr Colour RING_IRON = rgb(34, 38, 43);
constexpr Colour OUTLINE = rgb(23, 21, 15);
constexpr Colour STONE = rgb(138, 130, 116);
constexpr Colour STONE_LIGHT = rgb(191, 184, 174);

// Works in 0..255 units and divides at the end; k slides the colour along `step`. A base of 148
// with step -137 and k = 0.525 gives about 76.
Colour sum(std::array<float, 3> base, std::array<float, 3> step, float k, float a = 1.0f) {
  return {(base[0] + k * step[0]) / 255.0f, (base[1] + k * step[1]) / 255.0f, (base[2] + k * step[2]) / 255.0f, a};
}

// The tile's frame: points in tile widths from the centre, turned.
struct Frame {
  Point c;
  // The tile's width in screen units, the factor for both axes.
  float d = 48.0f;
  // d / 48, which scales line widths along with the tile.
  float s = 1.0f;
  // Outline width, already scaled and kept at 0.8 or more by draw_passage.
  float o = 1.4f;
  // Clockwise quarter turns, 0..3.
  unsigned r = 0;

  // Each pass maps (u, v) to (-v, u), an exact quarter turn without trigonometry: (0, -0.4) at the
  // top becomes (0.4, 0) at the right.
  Point at(float u, float v) const {
    for (unsigned i = 0; i < r; ++i) {
      const float t = u;
      u = -v;
      v = t;
    }
    return {c.x + u * d, c.y + v * d};
  }
  // The corners stay in order around the box after turning, but the first is no longer the top
  // left, so callers that need screen extents must take minima and maxima.
  std::array<Point, 4> box(float u0, float u1, float v0, float v1) const {
    return {at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
  }
  void quad(float u0, float u1, float v0, float v1, const Colour& colour) const {
    const auto q = box(u0, u1, v0, v1);
    shapes::ScratchMesh mesh;
    // Splits the quad along the diagonal from corner 0 to corner 2.
    shapes::write_triangle(mesh.mesh(), q[0], q[1], q[2], colour);
    shapes::write_triangle(mesh.mesh(), q[0], q[2], q[3], colour);
    mesh.push();
  }
  void outline(float u0, float u1, float v0, float v1, float width) const {
    shapes::stroke_closed_polyline(box(u0, u1, v0, v1), width, OUTLINE);
  }
  void outlined(float u0, float u1, float v0, float v1, const Colour& colour) const {
    quad(u0, u1, v0, v1, colour);
    outline(u0, u1, v0, v1, o);
  }
  void line(float u0, float v0, float u1, float v1, float width, const Colour& colour) const {
    const std::array<Point, 2> pts{at(u0, v0), at(u1, v1)};
    shapes::stroke_polyline(pts, width, colour);
  }
};

void floor_ladder(const Frame& f) {
  f.quad(-0.4f, 0.4f, -0.4f, 0.4f, DARK_WOOD);
  f.quad(-0.4f, 0.4f, -0.4f, -0.29f, BOARD);
  f.quad(-0.4f, 0.4f, 0.31f, 0.4f, BOARD);
  f.quad(-0.4f, -0.29f, -0.29f, 0.31f, BOARD);
  f.quad(0.29f, 0.4f, -0.29f, 0.31f, BOARD);
  f.outline(-0.4f, 0.4f, -0.4f, 0.4f, f.o);
  f.quad(-0.29f, 0.29f, -0.29f, 0.31f, PIT);
  f.quad(-0.29f, 0.29f, -0.29f, -0.16f, PIT_SHADE);
  constexpr std::array<std::array<float, 4>, 4> rungs{{{0.14f, -0.2f, 0.85f, 1.0f},
                                                       {0.128f, -0.07f, 0.63f, 0.85f},
                                                       {0.116f, 0.06f, 0.41f, 0.7f},
                                                       {0.104f, 0.19f, 0.19f, 0.55f}}};
  // Each row is half width, v, opacity and thickness factor. All but v shrink downward, so the
  // rungs seem to sink into the pit. At s = 1 the top rung is 2.4 thick and the last 1.32.
  for (const auto& [a, b, alpha, k] : rungs) {
    f.line(-a, b, a, b, std::max(2.4f * f.s * k, 1.0f), rgb(156, 106, 56, alpha));
  }
  const float rail = std::max(2.6f * f.s, 1.0f);
  f.line(-0.15f, -0.29f, -0.1275f, 0.22f, rail, rgb(122, 78, 40, 0.9f));
  f.line(0.15f, -0.29f, 0.1275f, 0.22f, rail, rgb(122, 78, 40, 0.9f));
  // Comes after the rungs and rails so that it covers the rail ends at the pit's edge.
  f.outline(-0.29f, 0.29f, -0.29f, 0.31f, f.o);
  for (const float u : {-0.15f, 0.15f}) {
    // Only this anchor turns with the tile. The post is built in screen axes, so it rises up the
    // screen at every rotation.
    const Point a = f.at(u, -0.3f);
    const shapes::Rect top{a.x - 2.2f * f.s, a.y - 0.2f * f.d, 4.4f * f.s, 0.2f * f.d + 2.0f * f.s};
    shapes::fill_rounded_rect(top, 2.0f * f.s, RAIL_TOP);
    shapes::draw_rounded_rect_outline(top, 2.0f * f.s, std::max(f.s, 0.6f), OUTLINE);
  }
}

void floor_trapdoor(const Frame& f) {
  f.quad(-0.34f, 0.34f, -0.06f, 0.44f, SEAM_WOOD);
  f.quad(-0.34f, 0.34f, 0.38f, 0.44f, LIGHT_BOARD);
  f.quad(-0.27f, 0.27f, 0.0f, 0.38f, PIT);
  f.quad(-0.27f, 0.27f, 0.0f, 0.1f, PIT_SHADE);
  constexpr std::array<std::array<float, 3>, 3> rungs{{{0.12f, 0.08f, 0.8f}, {0.108f, 0.18f, 0.55f}, {0.096f, 0.28f, 0.3f}}};
  // As in the open ladder pit, deeper rungs are narrower and fainter.
  for (const auto& [a, b, alpha] : rungs) f.line(-a, b, a, b, std::max(2.2f * f.s, 1.0f), rgb(156, 106, 56, alpha));
  const float rail = std::max(2.4f * f.s, 1.0f);
  f.line(-0.13f, 0.0f, -0.1105f, 0.32f, rail, rgb(122, 78, 40, 0.85f));
  f.line(0.13f, 0.0f, 0.1105f, 0.32f, rail, rgb(122, 78, 40, 0.85f));
  f.outline(-0.34f, 0.34f, -0.06f, 0.44f, f.o);
  f.outline(-0.27f, 0.27f, 0.0f, 0.38f, f.o);
  // The lid lies folded back on the far side of the opening, from -0.46 to -0.08, clear of the
  // frame that starts at -0.06.
  f.quad(-0.33f, 0.33f, -0.46f, -0.08f, LID_SHADE);
  const float seam = std::max(1.1f * f.s, 0.7f);
  f.line(-0.11f, -0.46f, -0.11f, -0.08f, seam, SEAM_WOOD);
  f.line(0.11f, -0.46f, 0.11f, -0.08f, seam, SEAM_WOOD);
  f.quad(-0.33f, -0.11f, -0.46f, -0.08f, rgb(148, 96, 58, 0.45f));
  f.quad(-0.31f, 0.31f, -0.38f, -0.32f, LIGHT_BOARD);
  f.quad(-0.31f, 0.31f, -0.17f, -0.11f, LIGHT_BOARD);
  f.outline(-0.33f, 0.33f, -0.46f, -0.08f, f.o);
  // Bare iron hinges: unlike the closed lid's fittings they have no outline.
  f.quad(-0.25f, -0.15f, -0.1f, -0.03f, IRON);
  f.quad(0.15f, 0.25f, -0.1f, -0.03f, IRON);
  std::array<Point, 25> ring;
  const Point centre = f.at(0.0f, -0.3f);
  for (std::size_t i = 0; i < ring.size(); ++i) {
    // The step is 15 degrees; the modulo brings the last point back onto the first to close the
    // ring.
    const float a = static_cast<float>(i % 24) * 0.2617994f;
    ring[i] = {centre.x + 0.05f * f.d * std::cos(a), centre.y + 0.05f * f.d * std::sin(a)};
  }
  shapes::stroke_polyline(ring, std::max(1.6f * f.s, 1.0f), RING_IRON);
}

void floor_padlocked(const Frame& f) {
  f.quad(-0.45f, 0.45f, -0.4f, 0.46f, PIT_SHADE);
  f.quad(-0.4f, 0.4f, -0.36f, 0.42f, SEAM_WOOD);
  f.quad(-0.34f, 0.34f, -0.3f, 0.36f, LID_SHADE);
  f.quad(-0.34f, -0.12f, -0.3f, 0.36f, rgb(148, 96, 58, 0.45f));
  const float seam = std::max(1.1f * f.s, 0.7f);
  f.line(-0.11f, -0.3f, -0.11f, 0.36f, seam, SEAM_WOOD);
  f.line(0.11f, -0.3f, 0.11f, 0.36f, seam, SEAM_WOOD);
  f.quad(-0.32f, 0.32f, -0.2f, -0.14f, LIGHT_BOARD);
  f.quad(-0.32f, 0.32f, 0.2f, 0.26f, LIGHT_BOARD);
  f.outline(-0.4f, 0.4f, -0.36f, 0.42f, f.o);
  f.outline(-0.34f, 0.34f, -0.3f, 0.36f, f.o);
  f.outlined(-0.28f, -0.16f, -0.4f, -0.16f, IRON);
  f.outlined(0.16f, 0.28f, -0.4f, -0.16f, IRON);
  // Reaches past the lid's edge at 0.36 onto the frame, and lies under the lock drawn next.
  f.outlined(-0.05f, 0.05f, 0.04f, 0.46f, IRON);
  // The centre turns with the tile, but no rotation is passed on for the padlock itself.
  const Point lock = f.at(0.0f, 0.16f);
  draw_padlock(lock.x, lock.y, 0.32f * f.d);
}

void floor_staircase(const Frame& f) {
  for (int k = 0; k < 5; ++k) {
    const float kf = static_cast<float>(k);
    // Steps run from the near edge at 0.44 away from the viewer, 0.17 each: step 1 covers 0.27
    // down to 0.1.
    const float near = 0.44f - 0.17f * kf, far = std::max(0.44f - 0.17f * (kf + 1.0f), -0.44f);
    // Darkness grows with each step and stops at 1, keeping the colour channels from going below
    // the pit's tone.
    const float h = std::min(0.2625f * kf, 1.0f);
    f.quad(-0.33f, 0.33f, far, near, sum({148, 141, 132}, {-137, -131, -123}, h));
    if (k < 4) f.quad(-0.33f, 0.33f, far, far + 0.035f, rgb(23, 21, 15, 0.5f + 0.1f * kf));
  }
  // Painted over the far steps, so it has to follow the loop.
  f.quad(-0.33f, 0.33f, -0.44f, -0.2f, PIT);
  // Each side wall: stone, its lit strip, then its outline over both.
  for (const auto& [u0, u1, lit] : {std::array{-0.46f, -0.33f, -0.41f}, std::array{0.33f, 0.46f, 0.38f}}) {
    f.quad(u0, u1, -0.46f, 0.46f, STONE);
    f.quad(u0, lit, -0.46f, 0.46f, rgb(170, 162, 147, 0.8f));
    f.outline(u0, u1, -0.46f, 0.46f, f.o);
  }
  f.quad(-0.33f, 0.33f, 0.4f, 0.46f, STONE_LIGHT);
  f.outline(-0.46f, 0.46f, -0.46f, 0.46f, f.o);
}

// Builds five blocks of rising height, each from the screen extents of its turned footprint, and
// paints them from back to front. The side pieces go beneath or above the blocks depending on the
// rotation.
void standing_staircase(const Frame& f, const PassagePlace& place) {
  struct Step {
    float x0, x1, y0, y1, h;
    // Kept because sorting loses the step's place, which its shading depends on.
    int k;
  };
  std::array<Step, 5> steps;
  for (int k = 0; k < 5; ++k) {
    const float kf = static_cast<float>(k);
    const auto q = f.box(-0.38f, 0.38f, 0.44f - 0.176f * kf, 0.44f - 0.176f * (kf + 1.0f));
    // Heights grow by 0.11 of a tile, from 0.11 to 0.55. The extents start at one corner and widen
    // over the rest, since turning changes which corner is the lowest.
    Step st{q[0].x, q[0].x, q[0].y, q[0].y, 0.11f * f.d * (kf + 1.0f), k};
    for (const Point& p : q) {
      st.x0 = std::min(st.x0, p.x);
      st.x1 = std::max(st.x1, p.x);
      st.y0 = std::min(st.y0, p.y);
      st.y1 = std::max(st.y1, p.y);
    }
    steps[static_cast<std::size_t>(k)] = st;
  }
  // Smaller lower edges are further back and go first. At odd rotations all five lower edges are
  // equal, and height decides.
  const auto before = [](const Step& a, const Step& b) {
    const auto c = std::strong_order(a.y1, b.y1);
    if (c != 0) return c < 0;
    return std::strong_order(a.h, b.h) < 0;
  };
  // A stable insertion sort: std::stable_sort asks the heap for a buffer
  // even for five steps.
  for (std::size_t i = 1; i < steps.size(); ++i) {
    const Step moving = steps[i];
    std::size_t j = i;
    // Moves only past steps that strictly follow, so equal ones keep their order.
    for (; j > 0 && before(moving, steps[j - 1]); --j) steps[j] = steps[j - 1];
    steps[j] = moving;
  }
  const float width = std::max(1.1f * f.s, 0.7f);
  // At rotation 0 the steps are painted over the sides, at 2 the sides over the steps; the odd
  // rotations have none.
  if (f.r == 0) draw_stair_sides(place, width);
  for (const Step& st : steps) {
    const float kf = static_cast<float>(st.k), w = st.x1 - st.x0;
    // Higher steps are lighter: g runs from 0.45 to 0.8 for the front face, fl from 0.15 to 0.7
    // for the top.
    const float g = 0.45f + 0.35f * kf / 4.0f, fl = 0.15f + 0.55f * kf / 4.0f;
    // The front face hangs from the raised edge to the ground; the tread after it is the footprint
    // shifted up by the height.
    shapes::fill_rect(st.x0, st.y1 - st.h, w, st.h, sum({56, 52, 47}, {52, 50, 48}, g));
    shapes::fill_rect(st.x0, st.y0 - st.h, w, st.y1 - st.y0, sum({108, 102, 95}, {83, 82, 79}, fl));
    shapes::fill_rect(st.x0, st.y0 - st.h, w, std::max(0.03f * f.d, 1.0f), {1.0f, 1.0f, 1.0f, 0.18f});
    // Darkens the whole top step, front and tread together.
    if (st.k == 4) shapes::fill_rect(st.x0, st.y0 - st.h, w, st.h + st.y1 - st.y0, rgb(11, 10, 9, 0.55f));
    shapes::draw_rect_outline(st.x0, st.y0 - st.h, w, st.h + st.y1 - st.y0, width, rgb(23, 21, 15, 0.85f));
  }
  if (f.r == 2) draw_stair_sides(place, width);
}

}  // namespace

void draw_passage(const game::PassageDef& passage, bool standing, std::uint8_t rotation, const shapes::Rect& tile) {
  const std::optional<PassageArt> art = passage_art(passage.key);
  if (!art) return;
  // Reduces the rotation to 0..3, so 5 acts as 1.
  const unsigned r = rotation & 3u;
  const float d = tile.w, s = d / 48.0f;
  // The minimum keeps outlines visible on small tiles: a width of 24 would give 0.7 and gets 0.8.
  const Frame f{{tile.x + tile.w / 2.0f, tile.y + tile.h / 2.0f}, d, s, std::max(1.4f * s, 0.8f), r};
  if (standing) {
    const PassagePlace place = passage_place(f.c.x, f.c.y, d, static_cast<std::uint8_t>(r));
    switch (*art) {
      case PassageArt::Ladder:
      // Standing, this key shares the plain ladder's picture; its padlock is part of the floor
      // view alone.
      case PassageArt::PadlockedTrapdoor:
        draw_ladder(place, false);
        break;
      case PassageArt::Trapdoor:
        draw_ladder(place, true);
        break;
      case PassageArt::Staircase:
        standing_staircase(f, place);
        break;
    }
    return;
  }
  switch (*art) {
    case PassageArt::Ladder:
      floor_ladder(f);
      break;
    case PassageArt::Trapdoor:
      floor_trapdoor(f);
      break;
    case PassageArt::Staircase:
      floor_staircase(f);
      break;
    case PassageArt::PadlockedTrapdoor:
      floor_padlocked(f);
      break;
  }
}

}  // namespace dm::client
