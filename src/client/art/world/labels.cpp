/*
 * Draws a name pill over each visible person and, when that person has chat text, a speech bubble
 * above the pill. draw_name_labels walks the scene items, places both from the person's screen
 * position and snaps the shapes to device pixels. Very long names take a separate path: their
 * measured line comes from the name itself or from a per-thread list, which each call prunes at
 * its end. measure_names_for_labels installs the measurer that makes the first of these possible.
 */
#include "client/art/world/labels.hpp"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <variant>

#include "client/art/text.hpp"
#include "client/art/world/scene_items.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"

namespace dm::client {
namespace {

using shapes::Colour;

constexpr Colour PILL{0.055f, 0.059f, 0.071f, 0.72f};
constexpr Colour SAID{0.133333f, 0.125490f, 0.109804f, 1.0f};
constexpr Colour BUBBLE{0.968627f, 0.952941f, 0.917647f, 1.0f};
constexpr std::uint16_t SIZE = 13;
constexpr std::size_t SAID_LIMIT = 80;

Colour name_colour(game::PersonKind kind) {
  switch (kind) {
    case game::PersonKind::OwnPlayer:
      return {0.725490f, 0.831373f, 1.0f, 1.0f};
    case game::PersonKind::Dressed:
      return {0.964706f, 0.839216f, 0.419608f, 1.0f};
    case game::PersonKind::OtherPlayer:
      break;
  }
  return {0.937255f, 0.815686f, 0.968627f, 1.0f};
}

// Falls back to 1 unless an explicit, positive scale is set, so to_pixel can divide by the result.
float interface_scale() {
  const auto* fixed = std::get_if<shapes::Explicit>(&shapes::access_ui_scale());
  return fixed != nullptr && fixed->scale > 0.0f ? fixed->scale : 1.0f;
}

// Rounds in device pixels, then converts back: with u = 1.5, v = 101 becomes 151.5, rounds to 152
// and returns 101.33.
float to_pixel(float v, float u) { return std::round(u * v) / u; }

// A name longer than any a player picks is measured once: where the name is
// made, when the program names the measurer (a name from the server then
// arrives measured), or else here while it stays in view, so that a frame
// reads only the part of it on the screen. A name shared from the session is
// known by its identity without reading it.
struct KeptName {
  game::FigureName name;
  MeasuredLine line;
  // Cleared at the start of a draw and set by kept_name; an entry still unset at the end is
  // dropped.
  bool seen = false;
};
constexpr std::size_t KEPT_FROM = 256;

struct LabelMeasure final : game::NameMeasure {
  explicit LabelMeasure(MeasuredLine measured) : line(std::move(measured)) {}
  MeasuredLine line;
};

// Uses the same threshold, size and weight as the drawing path, so a line measured here can stand
// in for one measured by kept_name.
std::unique_ptr<const game::NameMeasure> measure_label(std::string_view name) {
  if (name.size() <= KEPT_FROM) return nullptr;
  return std::make_unique<const LabelMeasure>(measure_line(name, SIZE, true));
}

// One list per thread, so it needs no lock.
thread_local std::vector<KeptName> kept_names;

// Tries the cheapest source first: the measure carried by the name, then identity, then the text,
// and measures only if all three fail. The reference may point into kept_names, where a later
// push_back can move it, so use it before the next call.
const MeasuredLine& kept_name(const game::FigureName& name) {
  if (const auto* made = dynamic_cast<const LabelMeasure*>(name.measure())) return made->line;
  for (KeptName& kept : kept_names) {
    if (kept.name.identity() == name.identity()) {
      kept.seen = true;
      return kept.line;
    }
  }
  for (KeptName& kept : kept_names) {
    if (kept.name == name.text()) {
      kept.name = name;  // known by this identity from now on
      kept.seen = true;
      return kept.line;
    }
  }
  kept_names.push_back({name, measure_line(name.text(), SIZE, true), true});
  return kept_names.back().line;
}

}  // namespace

void measure_names_for_labels() { game::measure_names_with(&measure_label); }

std::string speech_text(std::string_view said) {
  std::size_t at = 0;
  // Steps by whole code points, so the cut can't split a UTF-8 sequence. A text of exactly 80 ends
  // the walk at its end and gets no ellipsis.
  for (std::size_t n = 0; n < SAID_LIMIT && at < said.size(); ++n) next_code_point(said, at);
  if (at >= said.size()) return std::string(said);
  return std::string(said.substr(0, at)) + "\xE2\x80\xA6";
}

void draw_name_labels(std::span<const SceneItem> items, std::span<const game::Roamer> persons, const SceneView& view) {
  const float t = view.tile_size, u = interface_scale();
  const float screen_right = shapes::current_view().logical_width();
  for (KeptName& kept : kept_names) kept.seen = false;
  for (const SceneItem& item : items) {
    if (item.tag != SceneItemTag::Person || item.thing >= persons.size()) continue;
    const game::Roamer& person = persons[item.thing];
    if (person.fading != 0 || person.name.empty()) continue;
    const float f = figure_scale(person.kind, person.outfit);
    // The pointer is used only within this pass of the loop, before another kept_name call can
    // grow the list.
    const MeasuredLine* long_name = person.name.size() > KEPT_FROM ? &kept_name(person.name) : nullptr;
    const float w = long_name != nullptr ? long_name->width : text_width(person.name, SIZE, true);
    const float cx = screen_x(view, person.x);
    const float ny = screen_y(view, person.y) - 0.66f * f * t + 4.0f;
    const float bx = std::round(cx - 0.5f * w), by = std::round(ny);
    const shapes::Rect box = measure_text_line(bx, by, w, SIZE, true);
    const float xp = to_pixel(bx, u), yp = to_pixel(by, u);
    shapes::fill_rounded_rect({xp - 6.0f, yp - 13.0f, w + 12.0f, 18.0f}, 9.0f, PILL);
    if (long_name != nullptr) {
      draw_measured_line_in_box(box, *long_name, name_colour(person.kind), TextAlign::Centre, 0, screen_right);
    } else {
      draw_text_in_box(box, person.name, TextStyle{name_colour(person.kind), SIZE, true}, TextAlign::Centre);
    }
    if (!person.chat) continue;
    const std::string text = speech_text(*person.chat);
    const float tw = text_width(text, SIZE, false);
    const LineMetrics m = text_line_metrics(SIZE, false);
    // Distance from the bubble's top edge down to the text baseline.
    const float l = m.ascent + (m.descent - m.ascent + 20.0f) / 2.0f;
    // Puts the bubble's top about 32 above the pill's. The bubble is 22 tall and its tail reaches
    // 6 further, which leaves about 4 between the tip and the pill.
    const float sx = std::round(cx - 0.5f * tw), sy = std::round((yp - 13.0f) - 32.0f + l);
    const shapes::Rect said_box = measure_text_line(sx, sy, tw, SIZE, false);
    const float xs = to_pixel(sx, u), ys = to_pixel(sy, u);
    shapes::fill_rounded_rect({xs - 8.0f, ys - l, tw + 16.0f, 22.0f}, 7.0f, BUBBLE);
    const shapes::Point c{xs - 8.0f + (tw + 16.0f) / 2.0f, ys - l + 22.0f};
    shapes::fill_triangle(c.x - 5.0f, c.y - 1.0f, c.x, c.y + 6.0f, c.x + 5.0f, c.y - 1.0f, BUBBLE);
    draw_text_in_box(said_box, text, TextStyle{SAID, SIZE, false}, TextAlign::Centre);
  }
  // Must follow the loop: names that left the view, or whose person was skipped as fading, were
  // not marked and go now.
  std::erase_if(kept_names, [](const KeptName& kept) { return !kept.seen; });
}

}  // namespace dm::client
