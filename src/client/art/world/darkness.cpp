/*
 * Darkens the world view and then lays light over it. Unless the contents are dark, draw_darkness
 * returns at once; otherwise it covers the viewport with a flat tint and a vignette, then draws a
 * daylight shaft for each standing trapdoor, and last the torch posts. The order matters, since
 * light drawn before the tint would be dimmed along with the scene. Dust positions are worked out
 * once per call and shared by the shafts, and the movement computed here comes from the clock
 * alone, with no state kept between calls.
 */
#include "client/art/world/darkness.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.hpp"
#include "client/art/decor/classify.hpp"
#include "client/art/draw/flames.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

using base::PI;
constexpr Colour DIM{0.0235294f, 0.0313725f, 0.0705882f, 0.24f};
// The same colour as VIGNETTE_OUT at alpha 0, so the fade between the two changes only the opacity
// and not the hue.
constexpr Colour VIGNETTE_IN{0.0235294f, 0.0313725f, 0.0705882f, 0.0f};
constexpr Colour VIGNETTE_OUT{0.0235294f, 0.0313725f, 0.0705882f, 0.5f};
constexpr Colour SHAFT_NEAR{1.0f, 0.886275f, 0.658824f, 0.42f};
constexpr Colour SHAFT_FAR{1.0f, 0.886275f, 0.658824f, 0.06f};
constexpr Colour POOL{1.0f, 0.886275f, 0.658824f, 0.16f};
constexpr Colour OPENING_RIM{1.0f, 0.886275f, 0.658824f, 0.9f};
constexpr Colour CRADLE{0.133333f, 0.149020f, 0.168627f, 1.0f};
constexpr std::array<float, 6> MOTE_X{0.018482f, 0.280063f, -0.221450f, 0.154758f, -0.004572f, 0.295509f};

struct Mote {
  float rise = 0.0f;
  float alpha = 0.0f;
  float sway = 0.0f;
};

// One set of motes for every shaft, so the dust moves in step in all.
std::array<Mote, 6> dust_motes(float clock) {
  std::array<Mote, 6> motes;
  for (std::size_t i = 0; i < motes.size(); ++i) {
    const float fi = static_cast<float>(i);
    // The motes are spaced a sixth of a cycle apart, and one cycle lasts 1 / 0.12, about 8.3 clock
    // units.
    float phase = std::fmod(clock * 0.12f + fi / 6.0f, 1.0f);
    // fmod keeps the sign of its first argument, so a negative clock would otherwise give a phase
    // below 0.
    if (phase < 0.0f) phase += 1.0f;
    // The alpha is 0 at both ends of the cycle and 0.5 halfway, which hides the jump from the end
    // of the path back to its start.
    motes[i] = {phase * 1.3f, std::sin(PI * phase) * 0.5f, std::sin(clock * 0.7f + fi) * 0.05f};
  }
  return motes;
}

void daylight(const ScenePassage& passage, const SceneView& view, const std::array<Mote, 6>& motes) {
  const float l = tile_left(view, passage.tile.x), top = tile_top(view, passage.tile.y);
  const float w = tile_left(view, std::int64_t{passage.tile.x} + 1) - l;
  const float h = tile_top(view, std::int64_t{passage.tile.y} + 1) - top;
  const float cx = l + w / 2.0f, cy = top + h / 2.0f;
  const unsigned r = passage.rotation & 3u;
  // The rotation moves the upper opening within the tile: 1 shifts it right, 3 left, and 2 lowers
  // it by a further 0.16 tile widths.
  const float dx = r == 1 ? 0.36f : r == 3 ? -0.36f : 0.0f;
  const float dy = r == 2 ? 0.38f : 0.22f;
  // For rotation 0 the top lies at cy - 1.28 w. The shaft widens from 0.6 w there to a full w at
  // cy + 0.42 w.
  const float y_top = cy + dy * w - 1.5f * w, x_top = cx + dx * w;
  fill_gradient_quad({Point{x_top - 0.3f * w, y_top}, Point{x_top + 0.3f * w, y_top}, Point{cx + 0.5f * w, cy + 0.42f * w},
                      Point{cx - 0.5f * w, cy + 0.42f * w}},
                     {SHAFT_NEAR, SHAFT_NEAR, SHAFT_FAR, SHAFT_FAR});
  shapes::fill_ellipse(cx, cy + 0.3f * w, 0.5f * w, 0.18f * w, POOL);
  const Point tl{x_top - 0.3f * w, y_top - 0.06f * w}, tr{x_top + 0.3f * w, y_top - 0.06f * w};
  const Point br{x_top + 0.26f * w, y_top + 0.05f * w}, bl{x_top - 0.26f * w, y_top + 0.05f * w};
  shapes::ShapeMesh mesh;
  shapes::write_triangle(mesh, tl, tr, br, OPENING_RIM);
  shapes::write_triangle(mesh, tl, br, bl, OPENING_RIM);
  shapes::push_mesh(mesh);
  // Below a tile width of about 26 the scaled radius would drop under 0.6, so it is held there to
  // keep the dust visible.
  const float radius = std::max(1.1f * w / 48.0f, 0.6f);
  for (std::size_t i = 0; i < motes.size(); ++i) {
    // Screen y grows downward, so a larger rise puts the mote lower: it travels from 0.2 w to 1.5
    // w below the top of the shaft.
    shapes::fill_circle(cx + MOTE_X[i] * w + motes[i].sway * w, y_top + 0.2f * w + motes[i].rise * w, radius,
                        {1.0f, 0.964706f, 0.862745f, motes[i].alpha});
  }
}

void torch(const game::PlacedDecor& piece, const SceneView& view, float clock) {
  const float t = view.tile_size, s = t / 48.0f;
  const Point a{tile_left(view, piece.tile.x) + 0.5f * t, tile_top(view, piece.tile.y) + 0.76f * t};
  const float glow = torch_flicker(piece.tile.x, piece.tile.y, clock);
  draw_radial_gradient(a.x, a.y - 0.7f * t, 0.0f, 2.4f * t, {1.0f, 0.701961f, 0.278431f, glow},
                       {1.0f, 0.701961f, 0.278431f, 0.0f});
  // Weighting x by 3 separates the flames of posts that share a glow: tiles (10, 7) and (11, 6)
  // both sum to 17, but their seeds are 37 and 39.
  const std::uint32_t seed = (3u * piece.tile.x + piece.tile.y) % 997u;
  draw_flame(a.x, a.y - 1.05f * t - 0.06f * t, 0.2f * t, 0.3f * t, clock, static_cast<float>(seed), 0.1f);
  const float b = a.y - 1.05f * t;
  const float side = std::max(1.3f * s, 0.8f);
  const std::array<Point, 2> left{Point{a.x - 0.1f * t, b - 0.18f * t}, Point{a.x - 0.06f * t, b}};
  const std::array<Point, 2> right{Point{a.x + 0.1f * t, b - 0.18f * t}, Point{a.x + 0.06f * t, b}};
  // The cradle is stroked after the flame so that its bars lie in front of it.
  shapes::stroke_polyline(left, side, CRADLE);
  shapes::stroke_polyline(right, side, CRADLE);
  shapes::ShapeMesh mesh;
  shapes::write_line(mesh, {a.x - 0.06f * t, b}, {a.x + 0.06f * t, b}, std::max(1.6f * s, 1.0f), CRADLE);
  shapes::write_line(mesh, {a.x - 0.1f * t, b - 0.18f * t}, {a.x + 0.1f * t, b - 0.18f * t}, std::max(1.2f * s, 0.8f),
                     CRADLE);
  shapes::push_mesh(mesh);
}

}  // namespace

float torch_flicker(std::uint16_t x, std::uint16_t y, float clock) {
  const float n = static_cast<float>((std::uint32_t{x} + y) % 997u);
  // The two sines and the 0.5 together stay between 0 and 1, so the alpha stays between 0.2 and
  // 0.25.
  return (std::sin(n + 3.1f * clock) * 0.25f + 0.5f + std::sin(2.0f * n + 7.3f * clock) * 0.25f) * 0.05f + 0.2f;
}

void draw_darkness(const SceneContents& contents, const SceneView& view, std::span<const game::PlacedDecor> decor) {
  if (!contents.darkness) return;
  const shapes::Rect& v = view.viewport;
  shapes::fill_rect(v.x, v.y, v.w, v.h, DIM);
  // The outer radius is half the viewport's diagonal, so full strength falls on the corners. A
  // view of 800 by 600 fades from radius 180 to 500.
  draw_radial_gradient(v.x + v.w / 2.0f, v.y + v.h / 2.0f, 0.3f * std::min(v.w, v.h),
                       std::sqrt(v.w * v.w + v.h * v.h) / 2.0f, VIGNETTE_IN, VIGNETTE_OUT);
  if (!contents.passages.empty()) {
    const std::array<Mote, 6> motes = dust_motes(contents.clock);
    for (const ScenePassage& passage : contents.passages) {
      if (passage.standing && passage.passage != nullptr && passage.passage->key == "trapdoor") {
        daylight(passage, view, motes);
      }
    }
  }
  for (const game::PlacedDecor& piece : decor) {
    if (piece.decor == nullptr) continue;
    const DecorClass kind = classify_decor(*piece.decor);
    if (kind.category == DecorCategory::Square && kind.kind == 4) torch(piece, view, contents.clock);
  }
}

}  // namespace dm::client
