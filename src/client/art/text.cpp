#include "client/art/text.hpp"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "base/invariant.hpp"
#include "client/art/glyphs.hpp"
#include "shapes/frame.hpp"
#include "shapes/recording.hpp"

namespace dm::client {
namespace {

constexpr char32_t ELLIPSIS = 0x2026;

using base::append_utf8;

char32_t folded(char32_t c) { return in_repertoire(c) ? c : U'?'; }

const FontSizeTable* table_for(const CompiledFont& font, std::uint16_t size) {
  for (std::size_t k = 0; k < FONT_SIZES.size(); ++k) {
    if (FONT_SIZES[k] == size && k < font.sizes.size()) return &font.sizes[k];
  }
  return nullptr;
}

float snap(float v) {
  const shapes::ViewScale& view = shapes::access_ui_scale();
  if (const auto* fixed = std::get_if<shapes::Explicit>(&view); fixed && fixed->scale > 0) {
    return std::round(v * fixed->scale) / fixed->scale;
  }
  return std::round(v);
}

float slot_scale() {
  const shapes::ViewScale& view = shapes::access_ui_scale();
  if (const auto* fixed = std::get_if<shapes::Explicit>(&view); fixed && fixed->scale > 0) return fixed->scale;
  return 1.0f;
}

}  // namespace

namespace {
thread_local std::uint64_t characters_read = 0;
}  // namespace

char32_t next_code_point(std::string_view text, std::size_t& at) {
  ++characters_read;
  return base::next_utf8_lossy(text, at);
}

std::uint64_t text_characters_read() { return characters_read; }

bool in_repertoire(char32_t c) { return glyph_charset_index(c).has_value(); }

FoldedText fold_to_repertoire(std::string_view text) {
  std::size_t at = 0;
  for (std::size_t start = 0; at < text.size(); start = at) {
    if (!in_repertoire(next_code_point(text, at))) {
      at = start;
      break;
    }
  }
  if (at >= text.size()) return FoldedText(text);
  std::string out(text.substr(0, at));
  while (at < text.size()) append_utf8(out, folded(next_code_point(text, at)));
  return FoldedText(std::move(out));
}

TextPen start_text_pen(std::uint16_t size, bool bold) {
  const CompiledFont& font = compiled_font(bold);
  return TextPen{&font, std::nullopt, 0.0f, size, table_for(font, size)};
}

GlyphStep glyph_metrics(TextPen& pen, char32_t character) {
  const CompiledFont& font = *pen.font;
  const float s = static_cast<float>(pen.size) / font.units_per_em();
  float kerning = 0;
  if (pen.previous && font.has_kerning_table()) {
    if (const auto k = font.kerning(font.glyph_index(*pen.previous), font.glyph_index(character))) kerning = *k * s;
  }
  AdvanceEdge metrics;
  std::optional<std::size_t> extra;
  if (pen.table && character < 256) {
    metrics = pen.table->codes[character];
  } else if (pen.table && (extra = extra_character_index(character))) {
    metrics = pen.table->extras[*extra];
  } else {
    const GlyphBox box = font.glyph_box(font.glyph_index(character), static_cast<float>(pen.size));
    metrics = {box.advance, static_cast<float>(box.xmin + box.width)};
  }
  const GlyphStep step{character, pen.pen, kerning, metrics.advance, metrics.right_edge};
  pen.pen += kerning + metrics.advance;
  pen.previous = character;
  return step;
}

LineMetrics text_line_metrics(std::uint16_t size, bool bold) {
  const CompiledFont& font = compiled_font(bold);
  if (const FontSizeTable* table = table_for(font, size)) return table->line;
  const auto line = font.horizontal_line_metrics();
  if (!line) base::stop_program("the fonts compiled in have horizontal metrics");
  const float s = static_cast<float>(size) / font.units_per_em();
  return {line->ascent * s, line->descent * s};
}

// Folded text measured on the fly, without building the folded copy.
float text_width(std::string_view text, std::uint16_t size, bool bold) {
  TextMeasure measure = start_text_measure(size, bold);
  measure.add_text(text);
  return measure.width();
}

TextMeasure start_text_measure(std::uint16_t size, bool bold) {
  TextMeasure measure;
  measure.pen = start_text_pen(size, bold);
  return measure;
}

void TextMeasure::add(char32_t character) {
  const GlyphStep step = glyph_metrics(pen, folded(character));
  const float edge = step.pen_before + step.kerning + step.right_edge;
  if (edge > reach) reach = edge;
}

void TextMeasure::add_text(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) add(next_code_point(text, at));
}

float TextMeasure::width() const { return std::max(reach, pen.pen); }

shapes::Rect measure_text_line(float x, float baseline, float width, std::uint16_t size, bool bold) {
  const LineMetrics line = text_line_metrics(size, bold);
  return {x, baseline - line.ascent, std::fmax(width, 0.0f), line.ascent - line.descent};
}

namespace {

// A text laid out in a box without writing out the shortened copy: the
// layout's text is the whole folded input, of which the first `shown_bytes`
// are shown, followed by the ellipsis when `ellipsis` is set. Drawing from it
// measures and draws in place; only a caller that wants the shortened text
// as one string has it made.
struct FittedText {
  TextLayout layout;
  std::size_t shown_bytes = 0;
  bool ellipsis = false;
};

// What bounds how far a line's pen goes at a size: the least a character of
// the repertoire moves it (its smallest advance above 0 plus the font's most
// negative kerning), and which characters do not move it at all. No bound
// (a step of 0) when a character could move the pen back.
struct LineBound {
  float step = 0;
  std::bitset<GLYPH_CHARSET_SIZE> still;  // by charset index: an advance of 0
};

LineBound bound_at(std::uint16_t size, bool bold) {
  static const std::array<float, 2> least_kerning = [] {
    std::array<float, 2> least{0, 0};
    for (const bool b : {false, true}) {
      const CompiledFont& font = compiled_font(b);
      if (!font.has_kerning_table()) continue;
      std::int16_t low = 0;
      for (const char32_t left : glyph_charset())
        for (const char32_t right : glyph_charset())
          if (const auto k = font.kerning(font.glyph_index(left), font.glyph_index(right))) low = std::min(low, *k);
      least[b ? 1 : 0] = static_cast<float>(low) / font.units_per_em();
    }
    return least;
  }();
  LineBound bound;
  float advance = std::numeric_limits<float>::infinity();
  const auto charset = glyph_charset();
  for (std::size_t i = 0; i < charset.size(); ++i) {
    TextPen pen = start_text_pen(size, bold);
    const float a = glyph_metrics(pen, charset[i]).advance;
    if (a > 0) {
      advance = std::min(advance, a);
    } else {
      bound.still.set(i);
    }
  }
  const float kerning = least_kerning[bold ? 1 : 0] * static_cast<float>(size);
  const bool back = kerning < 0 && bound.still.any();
  bound.step = back || !std::isfinite(advance) ? 0.0f : std::max(advance + kerning, 0.0f);
  return bound;
}

const LineBound& line_bound(std::uint16_t size, bool bold) {
  thread_local std::array<std::optional<LineBound>, 2 * 64> bounds;
  thread_local LineBound other;
  if (size >= 64) return other = bound_at(size, bold);
  std::optional<LineBound>& kept = bounds[2 * size + (bold ? 1 : 0)];
  if (!kept) kept = bound_at(size, bold);
  return *kept;
}

// How many more characters that do not move the pen than ones that do a
// line reads before it stops. A text kept for drawing has each run of them
// cut to one (still_runs.hpp): the stop cuts none of those.
constexpr std::size_t STILL_SLACK = 64;

// The start of a text that decides how it fits in a line of `limit` units:
// every line of as many moving characters as it holds, less one, is wider
// than the limit, so no more of it can show and the rest need not be read.
std::string_view part_that_can_show(std::string_view text, float limit, const LineBound& bound) {
  // A short text costs less read whole than the bound costs to find.
  if (text.size() <= 256) return text;
  if (bound.step <= 0) return text;
  // A little under the step, against the rounding of the pen's sums.
  const float characters = std::floor(std::max(limit, 0.0f) / (bound.step * 0.99f)) + 2;
  if (!(characters < static_cast<float>(text.size()))) return text;
  const auto moving = static_cast<std::size_t>(characters);
  // Characters that do not move the pen give the width nothing to stop at:
  // the reading stops once they outnumber the moving ones read by
  // STILL_SLACK, so a text made of them alone is read no further than that.
  std::size_t at = 0, still = 0;
  for (std::size_t n = moving; n > 0 && at < text.size();) {
    const auto index = glyph_charset_index(folded(next_code_point(text, at)));
    if (!index || !bound.still.test(*index)) --n;
    else if (++still > moving - n + STILL_SLACK) break;
  }
  return text.substr(0, at);
}

// Where a line of `shown_width` stands in the box.
void place_in_box(TextLayout& layout, const shapes::Rect& rect, float shown_width, std::uint16_t size, bool bold,
                  TextAlign align) {
  float x = rect.x;
  if (align == TextAlign::Centre) {
    x = rect.x + (rect.w - shown_width) * 0.5f;
  } else if (align != TextAlign::Left) {
    x = rect.x + rect.w - shown_width;
  }
  x = std::round(x);
  const LineMetrics line = text_line_metrics(size, bold);
  const float line_height = line.ascent - line.descent;
  const float baseline = std::round((rect.h - line_height) * 0.5f + rect.y + line.ascent);

  layout.x = x;
  layout.top = baseline - line.ascent;
  layout.width = shown_width;
  layout.line_height = line_height;
  layout.pen_x = x;
  layout.baseline = baseline;
}

FittedText fit_text_in_box(const shapes::Rect& rect, std::string_view text, std::uint16_t size, bool bold,
                           TextAlign align) {
  FittedText fitted;
  TextLayout& layout = fitted.layout;
  const float limit = rect.w + 0.01f;
  layout.text = fold_to_repertoire(part_that_can_show(text, limit, line_bound(size, bold)));
  const std::string_view whole = layout.text.view();
  const float w = text_width(whole, size, bold);

  float shown_width = w;
  if (w <= limit) {
    fitted.shown_bytes = whole.size();
  } else if (whole.empty()) {
    shown_width = 0;
  } else {
    // The longest prefix that, trimmed of its trailing spaces (the space and
    // the no-break space) and followed by "…", still fits: each prefix
    // measured with the ellipsis after it, as the joined text would be, on
    // one measure grown as the trimmed prefix grows.
    shown_width = 0;
    TextMeasure trimmed = start_text_measure(size, bold);
    std::size_t measured_to = 0, trimmed_to = 0;
    for (std::size_t at = 0;;) {
      while (measured_to < trimmed_to) trimmed.add(next_code_point(whole, measured_to));
      TextMeasure measure = trimmed;
      measure.add(ELLIPSIS);
      const float cw = measure.width();
      if (cw > limit) break;
      fitted.shown_bytes = trimmed_to;
      fitted.ellipsis = true;
      shown_width = cw;
      if (at >= whole.size()) break;
      const char32_t c = next_code_point(whole, at);
      if (at >= whole.size()) break;
      if (c != U' ' && c != U'\u00A0') trimmed_to = at;
    }
  }

  place_in_box(layout, rect, shown_width, size, bold, align);
  layout.shortened = w > limit;
  return fitted;
}

// The shown part of a fitted text, and the ellipsis after it when it was
// shortened (folded as the joined text would be, in a string short enough to
// be held in place).
struct ShownText {
  std::string_view head;
  std::string tail;
};
ShownText shown_text(const FittedText& fitted) {
  ShownText shown{fitted.layout.text.view().substr(0, fitted.shown_bytes), {}};
  if (fitted.ellipsis) append_utf8(shown.tail, folded(ELLIPSIS));
  return shown;
}

// Draws already folded text in pieces as one run: one pen across them, so the
// kerning between pieces is that of the joined text.
// From `pen` (the fresh pen, or one a measure left at the start of the
// first piece) until a character starts past `stop` units from x.
void draw_text_pieces(std::span<const std::string_view> pieces, float x, float baseline, std::uint16_t size,
                      bool bold, const shapes::Colour& colour, TextPen pen,
                      float stop = std::numeric_limits<float>::infinity(), bool bounded = false) {
  if (shapes::recording_slot().has_value()) {
    shapes::textured_quad_seen() = true;
    return;
  }
  const GlyphAtlasState& state = glyph_atlas_state();
  if (!state) return;
  const InstalledAtlas& atlas = (*state)[bold ? 1 : 0];

  std::size_t k = 0;
  for (std::size_t i = 1; i < FONT_SIZES.size(); ++i) {
    if (std::abs(int{FONT_SIZES[i]} - int{size}) < std::abs(int{FONT_SIZES[k]} - int{size})) k = i;
  }
  const float px = glyph_pixel_size(FONT_SIZES[k], atlas.scale);
  const float to_logical = static_cast<float>(size) / px;
  const float tex_w = static_cast<float>(atlas.width), tex_h = static_cast<float>(atlas.height);
  const auto rgba = shapes::to_rgba8(colour);

  // A bounded run stops, as part_that_can_show does, once the characters
  // that do not move the pen outnumber those that do by STILL_SLACK.
  std::size_t moving = 0, still = 0;
  for (const std::string_view text : pieces) {
    for (std::size_t at = 0; at < text.size();) {
      const GlyphStep step = glyph_metrics(pen, next_code_point(text, at));
      if (step.pen_before > stop) return;
      if (bounded) {
        if (step.advance > 0) ++moving;
        else if (++still > moving + STILL_SLACK) return;
      }
      const auto index = glyph_charset_index(step.character);
      if (!index) continue;
      const std::size_t entry = k * GLYPH_CHARSET_SIZE + *index;
      if (entry >= atlas.placements.size()) continue;
      const GlyphPlacement& g = atlas.placements[entry];
      if (g.width == 0 || g.height == 0) continue;
      const float left = x + step.pen_before + step.kerning + static_cast<float>(g.xmin) * to_logical;
      const float top = baseline - (g.height + static_cast<float>(g.ymin)) * to_logical;
      const float w = g.width * to_logical, h = g.height * to_logical;
      const float u0 = g.x / tex_w, v0 = g.y / tex_h, u1 = (g.x + g.width) / tex_w, v1 = (g.y + g.height) / tex_h;
      const auto vertex = [&](float vx, float vy, float u, float v) {
        return shapes::ShapeVertex{vx, vy, 0.0f, u, v, rgba[0], rgba[1], rgba[2], rgba[3]};
      };
      shapes::draw_textured_quad(atlas.texture, {vertex(left, top, u0, v0), vertex(left + w, top, u1, v0),
                                                 vertex(left + w, top + h, u1, v1), vertex(left, top + h, u0, v1)});
    }
  }
}

}  // namespace

TextLayout layout_text_in_box(const shapes::Rect& rect, std::string_view text, std::uint16_t size, bool bold,
                              TextAlign align) {
  FittedText fitted = fit_text_in_box(rect, text, size, bold, align);
  if (fitted.shown_bytes == fitted.layout.text.view().size() && !fitted.ellipsis) return std::move(fitted.layout);
  TextLayout layout = std::move(fitted.layout);
  if (fitted.ellipsis) {
    std::string shortened(layout.text.view().substr(0, fitted.shown_bytes));
    append_utf8(shortened, ELLIPSIS);
    layout.text = FoldedText(std::move(shortened));
  } else {
    layout.text = FoldedText(std::string_view());
  }
  return layout;
}

float draw_text_in_box(const shapes::Rect& rect, std::string_view text, const TextStyle& style, TextAlign align) {
  const FittedText fitted = fit_text_in_box(rect, text, style.size, style.bold, align);
  const ShownText shown = shown_text(fitted);
  const std::array<std::string_view, 2> pieces{shown.head, shown.tail};
  const TextLayout& layout = fitted.layout;
  draw_text_pieces(pieces, snap(layout.pen_x), snap(layout.baseline), style.size, style.bold, style.colour,
                   start_text_pen(style.size, style.bold));
  return layout.x + layout.width;
}

std::string_view text_that_can_show(std::string_view text, float width, std::uint16_t size) {
  if (text.size() <= 256) return text;
  // The least step of both fonts at this size and every larger tabled one.
  LineBound least = line_bound(size, false);
  for (const bool bold : {false, true}) {
    for (const std::uint16_t at : FONT_SIZES) {
      if (at < size) continue;
      const LineBound& bound = line_bound(at, bold);
      least.step = std::min(least.step, bound.step);
      least.still |= bound.still;
    }
    const LineBound& own = line_bound(size, bold);
    least.step = std::min(least.step, own.step);
    least.still |= own.still;
  }
  return part_that_can_show(text, width + 0.01f, least);
}

MeasuredLine measure_line(std::string_view text, std::uint16_t size, bool bold) {
  constexpr std::size_t MARK_EVERY = 64;
  MeasuredLine line;
  line.folded = std::string(fold_to_repertoire(text).view());
  line.size = size;
  line.bold = bold;
  TextMeasure measure = start_text_measure(size, bold);
  for (std::size_t at = 0, n = 0; at < line.folded.size(); ++n) {
    if (n % MARK_EVERY == 0) line.marks.push_back({at, measure.pen});
    measure.add(next_code_point(line.folded, at));
  }
  if (line.marks.empty()) line.marks.push_back({0, measure.pen});
  line.width = measure.width();
  return line;
}

float draw_measured_line_in_box(const shapes::Rect& rect, const MeasuredLine& line, const shapes::Colour& colour,
                                TextAlign align, float left, float right) {
  const TextStyle style{colour, line.size, line.bold};
  if (line.width > rect.w + 0.01f) return draw_text_in_box(rect, line.folded, style, align);
  TextLayout layout;
  place_in_box(layout, rect, line.width, line.size, line.bold, align);
  const float x = snap(layout.pen_x);
  // A glyph reaches at most this far either side of its pen.
  const float reach = 2.0f * static_cast<float>(line.size);
  // The pen only moves right when no step can move it left, so the marks
  // are in order and the drawing may stop past `right`.
  const bool rightward = line_bound(line.size, line.bold).step > 0;
  auto mark = line.marks.begin();
  if (rightward) {
    mark = std::upper_bound(line.marks.begin(), line.marks.end(), left - x - reach,
                            [](float at, const MeasuredLine::Mark& m) { return at < m.pen.pen; });
    if (mark != line.marks.begin()) --mark;
  }
  const std::string_view from = std::string_view(line.folded).substr(mark->at);
  draw_text_pieces(std::span<const std::string_view>(&from, 1), x, snap(layout.baseline), line.size, line.bold,
                   colour, mark->pen,
                   rightward ? right - x + reach : std::numeric_limits<float>::infinity(), rightward);
  return layout.x + layout.width;
}

void draw_text_at(std::string_view text, float x, float baseline, std::uint16_t size, bool bold,
                  const shapes::Colour& colour) {
  const FoldedText folded_text = fold_to_repertoire(text);
  draw_text_run(folded_text.view(), snap(x), snap(baseline), size, bold, colour);
}

void draw_text_run(std::string_view text, float x, float baseline, std::uint16_t size, bool bold,
                   const shapes::Colour& colour) {
  draw_text_pieces(std::span<const std::string_view>(&text, 1), x, baseline, size, bold, colour,
                   start_text_pen(size, bold));
}

void draw_outlined_text(const shapes::Rect& rect, std::string_view text, const TextStyle& style,
                        const shapes::Colour& outline, float outline_width) {
  const bool bold = style.bold;
  const FittedText fitted = fit_text_in_box(rect, text, style.size, bold, TextAlign::Centre);
  const float x = snap(fitted.layout.pen_x), baseline = snap(fitted.layout.baseline);
  const ShownText shown = shown_text(fitted);
  const std::array<std::string_view, 2> pieces{shown.head, shown.tail};
  const float s = slot_scale();
  const float o = std::max(std::round(outline_width * s), 1.0f) / s;
  const std::array<std::array<float, 2>, 8> offsets{{{-o, 0}, {o, 0}, {0, -o}, {0, o}, {-o, -o}, {o, o}, {o, -o}, {-o, o}}};
  const TextPen pen = start_text_pen(style.size, bold);
  for (const auto& d : offsets) draw_text_pieces(pieces, x + d[0], baseline + d[1], style.size, bold, outline, pen);
  draw_text_pieces(pieces, x, baseline, style.size, bold, style.colour, pen);
}

}  // namespace dm::client
