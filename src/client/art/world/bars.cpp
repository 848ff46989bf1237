/*
 * Draws health bars and hit numbers as immediate shapes in screen units. Each drawing call takes
 * its scale from the view, one being a tile of 48 units, then walks its span in order, so later
 * items cover earlier ones. A creature's name is turned into a kind, which picks from the lift
 * tables how high the bar or number sits above its point. Nothing is kept between calls: a
 * number's fade and growth follow from its age alone.
 */
#include "client/art/world/bars.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "client/art/creature_kinds.hpp"
#include "client/art/draw.hpp"
#include "client/art/fonts.hpp"
#include "client/art/text.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {
namespace {

using shapes::Colour;

// In tiles, indexed by kind, so the order must match the kinds' numbering. Too few values would
// still compile, and the kinds left out would get a lift of 0.
constexpr std::array<float, CREATURE_KIND_COUNT> BAR_LIFT{0.48f, 0.64f, 0.5f, 0.5f, 0.46f, 0.62f, 0.95f,
                                                          1.2f,  1.0f,  0.8f, 0.86f, 0.32f, 0.8f, 0.3f,
                                                          0.53f, 0.32f, 1.19f, 0.78f, 0.4f};
// One entry longer than the table above: the last serves a person or an unknown name.
constexpr std::array<float, CREATURE_KIND_COUNT + 1> NUMBER_LIFT{0.17f, 0.2f,  0.16f, 0.16f, 0.16f, 0.1f, 0.55f,
                                                                 0.75f, 0.55f, 0.3f,  0.22f, 0.05f, 0.3f, 0.02f,
                                                                 0.03f, 0.05f, 0.29f, 0.18f, 0.01f, 0.28f};

constexpr Colour FRAME{0.0901961f, 0.0823529f, 0.0588235f, 1.0f};
constexpr Colour BACK{0.784314f, 0.203922f, 0.227451f, 1.0f};
constexpr Colour FILL{0.309804f, 0.690196f, 0.262745f, 1.0f};
constexpr Colour SHINE{1.0f, 1.0f, 1.0f, 0.35f};

Colour with_alpha(float r, float g, float b, float a) { return {r, g, b, a}; }

CreatureKind kind_of(std::optional<std::string_view> creature) {
  return creature ? creature_kind_by_name(*creature) : NO_CREATURE_KIND;
}

// Units are taken as whole pixels, a scale of 1, unless an explicit positive scale is set.
float interface_scale() {
  const auto* fixed = std::get_if<shapes::Explicit>(&shapes::access_ui_scale());
  return fixed != nullptr && fixed->scale > 0.0f ? fixed->scale : 1.0f;
}

}  // namespace

float health_bar_rise(std::optional<std::string_view> creature, float tile_size) {
  const CreatureKind k = kind_of(creature);
  if (k >= CREATURE_KIND_COUNT) return 0.7f * tile_size + 9.0f;
  return BAR_LIFT[k] * tile_size;
}

float hit_number_lift(std::optional<std::string_view> creature) {
  return NUMBER_LIFT[std::min<std::size_t>(kind_of(creature), CREATURE_KIND_COUNT)];
}

// The strict comparison keeps the earlier size on a tie, so the smaller one wins only while
// FONT_SIZES ascends.
std::uint16_t hit_number_size(float s) {
  const float want = 14.0f * s;
  std::uint16_t best = FONT_SIZES.front();
  for (const std::uint16_t size : FONT_SIZES) {
    if (std::fabs(static_cast<float>(size) - want) < std::fabs(static_cast<float>(best) - want)) best = size;
  }
  return best;
}

// At age 0.8 the quotient is 1 and at 0.9 it is 0.5; the clamp holds it at 1 for younger numbers.
float hit_number_alpha(float age) { return std::min(std::max((1.0f - age) / 0.2f, 0.0f), 1.0f); }

void draw_health_bars(std::span<const HealthBar> bars, const SceneView& view) {
  const float t = view.tile_size, s = t / 48.0f;
  for (const HealthBar& bar : bars) {
    const float bx = screen_x(view, bar.x), by = screen_y(view, bar.y) - health_bar_rise(bar.creature, t);
    const float f = std::clamp(bar.fraction, 0.0f, 1.0f);
    const float fill = std::isnan(f) ? 0.0f : f;  // an unknown fraction shows an empty bar
    // Painted back to front. The frame shows as a border of one scaled unit round the back, and at
    // a tile of 48 it spans 9 to 2 units above the lifted point.
    shapes::fill_rect(bx - 17.0f * s, by - 9.0f * s, 34.0f * s, 7.0f * s, FRAME);
    shapes::fill_rect(bx - 16.0f * s, by - 8.0f * s, 32.0f * s, 5.0f * s, BACK);
    shapes::fill_rect(bx - 16.0f * s, by - 8.0f * s, 32.0f * s * fill, 5.0f * s, FILL);
    shapes::fill_rect(bx - 16.0f * s, by - 8.0f * s, 32.0f * s * fill, 1.2f * s, SHINE);
  }
}

void draw_hit_numbers(std::span<const HitNumber> numbers, const SceneView& view) {
  const float t = view.tile_size, s = t / 48.0f, u = interface_scale();
  const std::uint16_t n = hit_number_size(s);
  const float nf = static_cast<float>(n);
  for (const HitNumber& number : numbers) {
    // Written as a negated range test so that a NaN age is skipped too.
    if (!(number.age >= 0.0f && number.age <= 1.0f)) continue;
    const float px = screen_x(view, number.x), py = screen_y(view, number.y) - hit_number_lift(number.creature) * t;
    const std::string text = std::to_string(number.amount);
    const float w = text_width(text, n, true);
    const LineMetrics m = text_line_metrics(n, true);
    const float line = m.ascent - m.descent;
    const shapes::Rect box{px - (w + 2.0f) / 2.0f, py - line / 2.0f, w + 2.0f, line};
    const TextLayout laid = layout_text_in_box(box, text, n, true, TextAlign::Centre);
    // The splat's centre is snapped to the pixel grid: with a scale of 2, 10.3 becomes round(20.6)
    // / 2 = 10.5.
    const float cx = std::round((laid.x + laid.width / 2.0f) * u) / u;
    const float cy = std::round((laid.top + laid.line_height / 2.0f) * u) / u;
    const float alpha = hit_number_alpha(number.age);
    // The splat starts at 0.75 of its size and reaches full size at age 0.1, where both branches
    // give 1. The text does not grow with it.
    const float pop = number.age < 0.1f ? number.age * 2.5f + 0.75f : 1.0f;
    // The half height is divided by 0.92 because the splat is flattened by that factor below; the
    // radius can then be found as for a circle.
    const float half = w / 2.0f + 1.3f * s, tall = nf * 0.36f / 0.92f;
    // Reaches the corner of the text's half box plus a margin, but at least 11.5 scaled units, so
    // short numbers still get a full splat.
    const float r = std::max(std::sqrt(half * half + tall * tall) + s, 11.5f * s) * pop;
    const bool miss = number.amount == 0;
    const Colour outer = miss ? with_alpha(0.239216f, 0.474510f, 0.850980f, alpha)
                              : with_alpha(0.784314f, 0.203922f, 0.227451f, alpha);
    const Colour inner = miss ? with_alpha(0.423529f, 0.623529f, 0.941176f, alpha)
                              : with_alpha(0.913725f, 0.403922f, 0.372549f, alpha);
    const Colour rim = with_alpha(0.0901961f, 0.0823529f, 0.0588235f, alpha);
    std::array<shapes::Point, 11> splat;
    // The last argument depends only on the amount, so it stays the same through all frames of one
    // number.
    blob_points_into(splat, cx, cy, r, 0.92f * r, number.amount + 5u);
    shapes::fill_polygon_fan(cx, cy, splat, outer);
    shapes::stroke_closed_polyline(splat, 1.5f * s, rim);
    const float hx = cx - 2.5f * s, hy = cy - 3.0f * s;
    std::array<shapes::Point, 7> shine;
    blob_points_into(shine, hx, hy, 0.45f * r, 0.35f * r, 9u);
    shapes::fill_polygon_fan(hx, hy, shine, inner);
    draw_outlined_text({laid.x, laid.top, laid.width, laid.line_height}, text, TextStyle{{1.0f, 1.0f, 1.0f, alpha}, n, true},
                       rim, 1.3f * s);
  }
}

}  // namespace dm::client
