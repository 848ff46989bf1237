#include "client/art/text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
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

char32_t next_code_point(std::string_view text, std::size_t& at) { return base::next_utf8_lossy(text, at); }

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

TextLayout layout_text_in_box(const shapes::Rect& rect, std::string_view text, std::uint16_t size, bool bold,
                              TextAlign align) {
  FoldedText folded_text = fold_to_repertoire(text);
  const std::string_view whole = folded_text.view();
  const float w = text_width(whole, size, bold);
  const float limit = rect.w + 0.01f;

  TextLayout layout;
  float shown_width = w;
  if (w <= limit) {
    layout.text = std::move(folded_text);
  } else if (whole.empty()) {
    shown_width = 0;
  } else {
    // The longest prefix that, trimmed and followed by "…", still fits:
    // each prefix measured with the ellipsis after it, as the joined text
    // would be, and only the chosen one written out.
    std::string_view chosen;
    float chosen_width = 0;
    bool have = false;
    for (std::size_t end = 0, at = 0;; end = at) {
      std::string_view prefix = whole.substr(0, end);
      // Drop trailing white space (the space and the no-break space, U+00A0 being C2 A0).
      for (;;) {
        if (prefix.ends_with(' ')) {
          prefix.remove_suffix(1);
        } else if (prefix.ends_with("\xC2\xA0")) {
          prefix.remove_suffix(2);
        } else {
          break;
        }
      }
      TextMeasure measure = start_text_measure(size, bold);
      measure.add_text(prefix);
      measure.add(ELLIPSIS);
      const float cw = measure.width();
      if (cw > limit) break;
      chosen = prefix;
      chosen_width = cw;
      have = true;
      if (at >= whole.size()) break;
      next_code_point(whole, at);
      if (at >= whole.size()) break;
    }
    if (have) {
      std::string shortened(chosen);
      append_utf8(shortened, ELLIPSIS);
      layout.text = FoldedText(std::move(shortened));
      shown_width = chosen_width;
    } else {
      shown_width = 0;
    }
  }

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
  layout.shortened = w > limit;
  return layout;
}

float draw_text_in_box(const shapes::Rect& rect, std::string_view text, const TextStyle& style, TextAlign align) {
  const TextLayout layout = layout_text_in_box(rect, text, style.size, style.bold != 0, align);
  draw_text_at(layout.text.view(), layout.pen_x, layout.baseline, style.size, style.bold != 0, style.colour);
  return layout.x + layout.width;
}

void draw_text_at(std::string_view text, float x, float baseline, std::uint16_t size, bool bold,
                  const shapes::Colour& colour) {
  const FoldedText folded_text = fold_to_repertoire(text);
  draw_text_run(folded_text.view(), snap(x), snap(baseline), size, bold, colour);
}

void draw_text_run(std::string_view text, float x, float baseline, std::uint16_t size, bool bold,
                   const shapes::Colour& colour) {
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

  TextPen pen = start_text_pen(size, bold);
  for (std::size_t at = 0; at < text.size();) {
    const GlyphStep step = glyph_metrics(pen, next_code_point(text, at));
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

void draw_outlined_text(const shapes::Rect& rect, std::string_view text, const TextStyle& style,
                        const shapes::Colour& outline, float outline_width) {
  const bool bold = style.bold != 0;
  const TextLayout layout = layout_text_in_box(rect, text, style.size, bold, TextAlign::Centre);
  const float x = snap(layout.pen_x), baseline = snap(layout.baseline);
  const FoldedText shown = fold_to_repertoire(layout.text.view());
  const float s = slot_scale();
  const float o = std::max(std::round(outline_width * s), 1.0f) / s;
  const std::array<std::array<float, 2>, 8> offsets{{{-o, 0}, {o, 0}, {0, -o}, {0, o}, {-o, -o}, {o, o}, {o, -o}, {-o, o}}};
  for (const auto& d : offsets) draw_text_run(shown.view(), x + d[0], baseline + d[1], style.size, bold, outline);
  draw_text_run(shown.view(), x, baseline, style.size, bold, style.colour);
}

}  // namespace dm::client
