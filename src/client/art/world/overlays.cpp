/*
 * Paints short-lived marks and gauges from plain numbers, keeping no animation state: each caller
 * passes ages or elapsed times, and the curves here turn them into sizes, offsets and opacities.
 * Shapes are layered back to front, so the order of the fill calls decides what shows. Badges and
 * skill marks centre their icons through a table of measured bounds, which is built on first use
 * by drawing each icon into a private recording and reading back its vertices.
 */
#include "client/art/world/overlays.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/angles.hpp"
#include "client/text/amount.hpp"
#include "client/art/hash.hpp"
#include "client/art/pictures.hpp"
#include "client/art/skills/skill_icons.hpp"
#include "client/art/text.hpp"
#include "client/art/world/crossed_swords.hpp"
#include "shapes/prims.hpp"
#include "shapes/recording.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;
using shapes::Point;

using base::PI;
using base::TWO_PI;

constexpr Colour BADGE_RIM = rgb(11, 12, 15);
constexpr Colour GOLD = rgb(242, 201, 76);
constexpr Colour GREEN = rgb(90, 160, 74);
constexpr Colour PALE_GREEN = rgb(169, 236, 138);
constexpr Colour SLATE = rgb(44, 49, 58);
constexpr Colour TRACK = rgb(18, 20, 24);
constexpr Colour DISC = rgb(38, 42, 49);
constexpr Colour GLINT = rgb(255, 227, 138);
constexpr Colour CORE = rgb(255, 247, 214);
constexpr Colour DUEL_RED = rgb(255, 107, 94);
constexpr Colour BLOOD = rgb(200, 52, 58);
constexpr Colour DARK_BLOOD = rgb(110, 20, 24);

Colour alpha(Colour c, float a) {
  c.a = a;
  return c;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A skill icon whose visible shapes are centred on c with the given radius;
// `cap` bounds its size.
void draw_centred_icon(std::uint8_t skill, Point c, float cap, float radius) {
  const SkillIconBounds& bounds = skill_icon_bounds();
  // A skill outside the table has no bounds, so it is drawn at the full cap without correction.
  if (skill >= bounds.size()) {
    draw_skill_icon(skill, c.x, c.y, cap);
    return;
  }
  const SkillIconBound& b = bounds[skill];
  // The floor keeps an icon with no visible vertices from dividing by zero; its fit becomes huge
  // and the cap decides.
  const float fit = radius / std::max(b.radius, 1.1920929e-7f);
  // std::min would return a NaN cap, so that case is taken out first; NaN thus means no cap. With
  // cap 28, radius 10.15 and a bound of 0.5, the fit is 20.3 and wins.
  const float size = std::isnan(cap) ? fit : std::min(cap, fit);
  draw_skill_icon(skill, c.x - size * b.x, c.y - size * b.y, size);
}

void fill_disc(Point c, float r, const Colour& colour) { shapes::fill_regular_polygon(c.x, c.y, 72, r, colour); }

struct Sword {
  Point at;
  float size;
  float cos_r;
  float sin_r;
  // Scales, then rotates about `at`. Local v grows from the tip at -0.56 to the pommel at 0.5;
  // since screen y grows downward, a positive sin_r leans the tip to the right.
  Point map(float u, float v) const {
    u *= size;
    v *= size;
    return {at.x + u * cos_r - v * sin_r, at.y + u * sin_r + v * cos_r};
  }
  template <std::size_t N>
  std::array<Point, N> polygon(const std::array<Point, N>& local) const {
    std::array<Point, N> out;
    for (std::size_t i = 0; i < N; ++i) out[i] = map(local[i].x, local[i].y);
    return out;
  }
};

// Fans out from the mean of the corners, which lies inside a convex polygon such as the ones
// passed here.
template <std::size_t N>
void fill_from_centroid(const std::array<Point, N>& polygon, const Colour& colour) {
  Point c;
  for (const Point& p : polygon) c = {c.x + p.x, c.y + p.y};
  shapes::fill_polygon_fan(c.x / static_cast<float>(N), c.y / static_cast<float>(N), polygon, colour);
}

void draw_sword(const Sword& s, float e) {
  const auto blade = s.polygon<5>({Point{-0.1f, 0.22f}, {-0.1f, -0.42f}, {0.0f, -0.56f}, {0.1f, -0.42f}, {0.1f, 0.22f}});
  fill_from_centroid(blade, rgb(194, 200, 207));
  shapes::stroke_closed_polyline(blade, e, INK);
  fill_from_centroid(s.polygon<4>({Point{-0.05f, -0.4f}, {-0.015f, -0.4f}, {-0.015f, 0.18f}, {-0.05f, 0.18f}}),
                     rgb(232, 235, 238));
  fill_from_centroid(s.polygon<4>({Point{-0.05f, 0.27f}, {0.05f, 0.27f}, {0.05f, 0.47f}, {-0.05f, 0.47f}}), rgb(74, 44, 20));
  // Drawn after the blade and grip because it covers the joint between them.
  const auto guard = s.polygon<4>({Point{-0.24f, 0.2f}, {0.24f, 0.2f}, {0.24f, 0.29f}, {-0.24f, 0.29f}});
  fill_from_centroid(guard, rgb(201, 154, 34));
  shapes::stroke_closed_polyline(guard, 0.8f * e, INK);
  const Point pommel = s.map(0.0f, 0.5f);
  // The larger dark circle goes first, leaving a rim of e / 2 around the gold one.
  shapes::fill_circle(pommel.x, pommel.y, 0.07f * s.size + e / 2.0f, INK);
  shapes::fill_circle(pommel.x, pommel.y, 0.07f * s.size, GOLD);
}

}  // namespace

// Draws each icon at the origin at size 56 and divides the results by 56, so the table holds for
// other sizes. The caller's transform and recording are set aside and put back for each icon,
// which lets this run in the middle of a frame.
SkillIconBounds record_icon_meshes() {
  SkillIconBounds table;
  for (std::uint8_t skill = 0; skill < table.size(); ++skill) {
    // A recording of its own, untransformed, so nothing reaches the frame.
    std::optional<shapes::RecordTransform> transform = std::exchange(shapes::record_transform_slot(), std::nullopt);
    shapes::ShapeRecording outer = shapes::swap_recording(std::vector<shapes::ShapeMesh>{});
    draw_skill_icon(skill, 0.0f, 0.0f, 56.0f);
    shapes::ShapeRecording made = shapes::swap_recording(std::move(outer));
    shapes::record_transform_slot() = transform;
    float x0 = std::numeric_limits<float>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    bool seen = false;
    const std::vector<shapes::ShapeMesh> none;
    const std::vector<shapes::ShapeMesh>& meshes = made ? *made : none;
    for (const shapes::ShapeMesh& mesh : meshes) {
      for (const shapes::ShapeVertex& v : mesh.vertices) {
        // Fully transparent vertices would widen the box beyond what the eye sees.
        if (v.a == 0) continue;
        seen = true;
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
      }
    }
    SkillIconBound& b = table[skill];
    b.skill = skill;
    // An icon with nothing visible keeps zero centre and radius.
    if (!seen) continue;
    const float cx = (x0 + x1) / 2.0f, cy = (y0 + y1) / 2.0f;
    float r = 0.0f;
    // Needs a second pass, since the radius is measured from the box centre, known only after the
    // first.
    for (const shapes::ShapeMesh& mesh : meshes) {
      for (const shapes::ShapeVertex& v : mesh.vertices) {
        if (v.a != 0) r = std::max(r, std::hypot(v.x - cx, v.y - cy));
      }
    }
    b.x = cx / 56.0f;
    b.y = cy / 56.0f;
    b.radius = r / 56.0f;
  }
  return table;
}

// The static is initialised once, even with several threads calling. Drawing an icon must not call
// back into this function, because re-entering the initialisation is undefined.
const SkillIconBounds& skill_icon_bounds() {
  static const SkillIconBounds table = record_icon_meshes();
  return table;
}

void draw_progress_sweep(const BadgeContext& badge, float start, float end, float inset, float thickness,
                         const Colour& colour) {
  // Written as a negated test so that a NaN, an empty arc and an end before the start are all
  // refused.
  if (!(end - start > 0.002f)) return;
  const float r = (15.5f - inset) * badge.m;
  std::array<Point, 73> points;
  for (std::size_t k = 0; k < points.size(); ++k) {
    // The quarter turn taken off puts 0 at the top. From 0 to 0.25, k = 0 gives -90 degrees and k
    // = 72 gives 0, the right-hand side.
    const float a = TWO_PI * start - PI / 2.0f + static_cast<float>(k) * TWO_PI * (end - start) / 72.0f;
    points[k] = {badge.c.x + r * std::cos(a), badge.c.y + r * std::sin(a)};
  }
  shapes::stroke_polyline(points, thickness * badge.m, colour);
}

void draw_xp_badge(float x, float y, const XpMark& mark) {
  const bool up = mark.levelled_up == LevelledUp::Lately;
  // The caption waits for the badge to open and goes as soon as leaving starts; it is not scaled
  // with the pop.
  if (mark.age > 0.1f && mark.leaving < 0.0f) {
    const std::string text =
        "+" + (mark.amount <= 9999 ? std::to_string(mark.amount) : format_compact_amount(mark.amount).text);
    const shapes::Rect box = measure_text_line(x - 27.5f, y + 31.5f, 55.0f, 13, true);
    draw_outlined_text(box, text, TextStyle{up ? GOLD : PALE_GREEN, 13, true}, INK, 1.2f);
  }
  const float q = clamp01(mark.leaving / 0.22f);
  // Leaving swells to 1.15 at 35% of 0.22 seconds, then shrinks to 0. While the badge stays, a
  // negative `leaving` clamps q to 0 and the swell is 1.
  const float swell = q < 0.35f ? 1.0f + 0.15f * q / 0.35f : 1.15f * (1.0f - (q - 0.35f) / 0.65f);
  // A damped spring: 0 at age 0, about 1.21 near 0.2 seconds, then settling at 1.
  const float m = std::max(0.0f, (1.0f - std::cos(16.0f * mark.age) * std::exp(-8.0f * mark.age)) * swell);
  if (!(m >= 0.02f)) return;
  const BadgeContext badge{m, {x, y}};
  if (up) shapes::fill_ring(x, y, 17.5f * m, 20.5f * m, alpha(GOLD, 0.25f));
  shapes::fill_ring(x, y, 16.5f * m, 17.5f * m, BADGE_RIM);
  shapes::fill_ring(x, y, 15.5f * m, 16.5f * m, up ? GOLD : SLATE);
  shapes::fill_ring(x, y, 11.6f * m, 15.5f * m, up ? GOLD : TRACK);
  // After a level the whole ring is gold, so no progress is drawn on it.
  if (!up) {
    draw_progress_sweep(badge, 0.0f, mark.progress, 2.1f, 3.1f, GREEN);
    draw_progress_sweep(badge, 0.0f, mark.progress, 1.4f, 1.0f, alpha(PALE_GREEN, 0.6f));
    // Holds 0.9 for the first half second after a gain and reaches 0 at 1.1; at 0.8 it is 0.45.
    const float flash = 0.9f * clamp01(1.0f - (mark.since_gain - 0.5f) / 0.6f);
    draw_progress_sweep(badge, mark.progress_before, mark.progress, 2.1f, 3.1f, {1.0f, 1.0f, 1.0f, flash});
  }
  shapes::fill_ring(x, y, 10.7f * m, 11.6f * m, BADGE_RIM);
  fill_disc({x, y}, 10.7f * m, DISC);
  draw_centred_icon(mark.skill, {x, y}, 28.0f * m, 10.15f * m);
}

void draw_tile_pulse(float x, float y, float size, float elapsed, float duration) {
  const float d = size, t = elapsed, big_t = duration;
  if (!(t >= 0.0f && t < big_t)) return;
  // p opens the column over the first 0.3 seconds and a fades everything over the last 0.6.
  const float p = std::min(1.0f, t / 0.3f), a = std::min(1.0f, (big_t - t) / 0.6f);
  const float h = 1.75f * d * p * p * (3.0f - 2.0f * p);
  const float w = 0.45f * d;
  const Point b{x, y + 0.3f * d};
  // Stacks three equal bands upward from the foot, each fainter than the one below, then an
  // ellipse as the lit ground.
  const auto column = [&](float width, float top_alpha, const Colour& colour) {
    const std::array<float, 3> alphas{top_alpha, 0.7f * top_alpha, 0.4f * top_alpha};
    for (std::size_t i = 0; i < alphas.size(); ++i) {
      const float band_bottom = b.y - h / 3.0f * static_cast<float>(i);
      shapes::fill_rect(b.x - width / 2.0f, band_bottom - h / 3.0f, width, h / 3.0f, alpha(colour, alphas[i]));
    }
    shapes::fill_ellipse(b.x, b.y, width / 2.0f, 0.22f * width, alpha(colour, top_alpha));
  };
  column(w, 0.3f * a, GLINT);
  column(0.45f * w, 0.5f * a, CORE);
  const float flash = std::max(0.0f, 1.0f - t / 1.2f) * 0.8f * a;
  if (flash > 0.0f) {
    std::array<Point, 25> ring;
    const float r = 0.05f * d + w / 2.0f;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      // The modulo makes the last point repeat the first exactly, closing the ring.
      const float ang = static_cast<float>(i % 24) * (PI / 12.0f);
      ring[i] = {b.x + r * std::cos(ang), b.y + r * std::sin(ang)};
    }
    shapes::stroke_polyline(ring, 0.035f * d, alpha(GOLD, flash));
  }
  if (t > big_t - 0.2f) return;
  for (std::uint32_t i = 0; i < 12; ++i) {
    const std::uint32_t seed = i * 0x165667B1u;
    // Each trait of a spark is hashed from its index and a constant, so sparks stay consistent
    // between frames without stored state.
    const auto h_of = [seed](std::uint32_t k) { return unit_hash(seed ^ k); };
    const float period = 0.9f + 0.5f * h_of(0xB3E0E90Eu);
    const float start = period * h_of(0x09DEB08Fu);
    // Until its own start offset has passed, a spark has not been born; afterwards it repeats
    // every period.
    if (start > t) continue;
    float f = std::fmod(t - start, period);
    if (f < 0.0f) f += period;
    const float cx = b.x + (h_of(0x5FDC7810u) - 0.5f) * w * 0.9f;
    const float cy = b.y - (1.375f + 0.625f * h_of(0x5DE3218Du)) * f * d;
    shapes::fill_circle(cx, cy, (0.0325f + 0.02f * h_of(0xB5DA3F91u)) * d, alpha(CORE, (1.0f - f / period) * 0.9f * a));
  }
}

void draw_skill_marks(float x, float y, std::span<const SkillMark> marks) {
  const float n = static_cast<float>(marks.size());
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const SkillMark& mark = marks[i];
    // Stays 0 until the last 0.4 seconds of life. With life 4 and age 3.8, g and h are both 0.5:
    // the mark has risen 4 and is half size.
    const float g = clamp01((mark.age - (mark.life - 0.4f)) / 0.4f);
    const float h = g * g * (3.0f - 2.0f * g);
    // Centres the row whatever its count: three marks sit at -42, 0 and 42.
    const Point c{x + 42.0f * (static_cast<float>(i) - (n - 1.0f) / 2.0f), y - 8.0f * h};
    const float u = mark.age <= 0.0f ? 0.0f : 1.0f - std::cos(15.0f * mark.age) * std::exp(-9.0f * mark.age);
    const float o = (1.0f - h) * u;
    if (o >= 0.02f) {
      shapes::fill_ring(c.x, c.y, 14.2f * o, 15.2f * o, BADGE_RIM);
      shapes::fill_ring(c.x, c.y, 11.4f * o, 14.2f * o, GOLD);
      std::array<Point, 17> arc;
      for (std::size_t k = 0; k < arc.size(); ++k) {
        const float ang = (189.0f + 4.5f * static_cast<float>(k)) * (PI / 180.0f);
        arc[k] = {c.x + 13.2f * o * std::cos(ang), c.y + 13.2f * o * std::sin(ang)};
      }
      shapes::stroke_polyline(arc, 1.2f * o, GLINT);
      shapes::fill_ring(c.x, c.y, 10.7f * o, 11.4f * o, BADGE_RIM);
      fill_disc(c, 10.7f * o, DISC);
      draw_centred_icon(mark.skill, c, 22.0f * o, 8.5f * o);
    }
    // The number appears once the pop has mostly settled and vanishes the moment the mark starts
    // to leave.
    if (mark.age >= 0.25f && h == 0.0f) {
      const std::string digits = std::to_string(mark.number);
      const float r = digits.size() == 1 ? 7.5f : digits.size() == 2 ? 9.0f : 12.0f;
      const Point bc{c.x + 10.14f, c.y + 10.14f};
      shapes::fill_ring(bc.x, bc.y, r, r + 1.4f, BADGE_RIM);
      fill_disc(bc, r, GOLD);
      shapes::Rect box = measure_text_line(bc.x - r, 0.0f, 2.0f * r, 11, true);
      // The line was measured at y 0 only for its height, and is now centred on the bubble.
      box.y = bc.y - box.h / 2.0f;
      draw_text_in_box(box, digits, TextStyle{INK, 11, true}, TextAlign::Centre);
    }
  }
}

void draw_world_banner(float x, float y, std::string_view text, float a) {
  const Colour colour = alpha(text == "Duel!" ? DUEL_RED : GOLD, a);
  // Adds the 1.3 outline on both sides plus 2 to spare, so the text isn't cramped in its box.
  const float w = text_width(text, 26, true) + 2.6f + 2.0f;
  const shapes::Rect box = measure_text_line(x - w / 2.0f, y, w, 26, true);
  draw_outlined_text(box, text, TextStyle{colour, 26, true}, alpha(INK, a), 1.3f);
}

void draw_crossed_swords(float x, float y, float size) {
  const float e = std::max(0.05f * size, 1.0f);
  const float c = std::cos(PI / 4.0f), s = std::sin(PI / 4.0f);
  draw_sword(Sword{{x, y}, size, c, s}, e);
  draw_sword(Sword{{x, y}, size, c, -s}, e);
}

void draw_round_gauge(float x, float y, std::uint32_t value, std::uint32_t maximum, const Colour& text_colour) {
  constexpr float R = 29.5f;
  shapes::fill_ring(x, y, 31.5f, 32.5f, BADGE_RIM);
  shapes::fill_ring(x, y, 29.5f, 31.5f, SLATE);
  // Also catches a maximum of 0, so the division below never sees it.
  if (value >= maximum) {
    fill_disc({x, y}, R, DARK_BLOOD);
  } else {
    fill_disc({x, y}, R, TRACK);
    if (value > 0) {
      const auto liquid = [&](float level, const Colour& colour) {
        // Finds where the surface cuts the circle, then follows the rim through the bottom to the
        // mirrored point. At a quarter full the level is y + 14.75, a is 30 degrees and the arc
        // runs from 30 to 150.
        const float a = std::asin(std::clamp((level - y) / R, -1.0f, 1.0f));
        std::array<Point, 73> rim;
        Point mid;
        for (std::size_t k = 0; k < rim.size(); ++k) {
          const float b = a + static_cast<float>(k) * (PI - 2.0f * a) / 72.0f;
          rim[k] = {x + R * std::cos(b), y + R * std::sin(b)};
          mid = {mid.x + rim[k].x, mid.y + rim[k].y};
        }
        shapes::fill_polygon_fan(mid.x / 73.0f, mid.y / 73.0f, rim, colour);
      };
      const float level =
          y - R + (1.0f - static_cast<float>(static_cast<double>(value) / static_cast<double>(maximum))) * 59.0f;
      liquid(level, BLOOD);
      // A second fill 3 lower leaves a brighter strip at the surface; it is skipped when that
      // level would fall below the disc.
      if (level + 3.0f < y + R) liquid(level + 3.0f, DARK_BLOOD);
    }
  }
  draw_skill_icon(0, x, y - 8.7f, 24.0f);
  const std::string text = std::to_string(value);
  const shapes::Rect line = measure_text_line(x, y + 17.5f, 0.0f, 15, true);
  const float below = line.y + line.h - y;
  // Half the circle's chord at the text's lower edge, 870.25 being 29.5 squared, so the box stays
  // within the disc there. An edge 20 below the centre gives about 21.7.
  const float k = std::sqrt(std::max(0.0f, 870.25f - below * below));
  draw_outlined_text({x - k, line.y, 2.0f * k, line.h}, text, TextStyle{text_colour, 15, true}, alpha(INK, text_colour.a),
                     1.0f);
}

}  // namespace dm::client
