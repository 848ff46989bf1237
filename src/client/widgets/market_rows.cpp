/*
 * Draws the market's text rows and input fields straight into the current frame, back to front, so
 * the order of the calls decides what covers what. Both input fields follow one path: field_look
 * paints the frame, the byte caret becomes a character count, caret_scroll_start picks the visible
 * part, and the text and caret are drawn from that same start. The cost box reuses the plain field
 * frame and stacks draw_label_value rows in it.
 */
#include "client/widgets/market_rows.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "client/text/amount.hpp"
#include "client/art/items/item_art.hpp"
#include "client/widgets/caret.hpp"
#include "client/widgets/palette.hpp"
#include "game/content/registry.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"
#include "shapes/strokes.hpp"

namespace dm::client {

namespace {


// The rim is what stays visible of the outer shape once the body is painted inside it: 1.5 wide
// when focused, otherwise 1. The corner radius shrinks by the same inset (8 to 6.5, or 8 to 7),
// which keeps the rim even around the corners. focus_rim has no effect without focus.
void field_look(const shapes::Rect& r, bool focused, const shapes::Colour& focus_rim) {
  if (focused) {
    shapes::fill_rounded_rect(r, 8, palette::with_alpha(focus_rim, 0.8f));
    shapes::fill_rounded_rect({r.x + 1.5f, r.y + 1.5f, r.w - 3, r.h - 3}, 6.5f, palette::PANEL_BODY);
  } else {
    shapes::fill_rounded_rect(r, 8, palette::FIELD_RIM);
    shapes::fill_rounded_rect({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, 7, palette::PANEL_BODY);
    shapes::fill_rect(r.x + 8, r.y + 1, r.w - 16, 2, palette::SHADOW_STRIP);
  }
}

// The caret's place in characters, from a byte offset.
std::uint64_t caret_characters(std::string_view text, std::uint64_t caret) {
  // A caret past the end of the text counts as standing at the end.
  const std::size_t end = static_cast<std::size_t>(std::min<std::uint64_t>(caret, text.size()));
  std::uint64_t n = 0;
  // next_code_point moves `at` on by a whole character. A caret in the middle of one counts it in
  // full: byte 1 of a two-byte character gives 1.
  for (std::size_t at = 0; at < end; ++n) next_code_point(text, at);
  return n;
}

bool caret_shown() { return static_cast<std::int64_t>(std::floor(2 * shapes::access_frame_clock().time)) % 2 == 0; }

void draw_caret(const shapes::Rect& box, const TextStyle& style, std::string_view text, std::uint64_t caret,
                std::size_t start, std::size_t end, const shapes::Rect& field) {
  const float x = caret_x(box, style, text, caret, start, end);
  shapes::fill_rect(x + 2, field.y + 7, 2, field.h - 14, palette::GOLD);
}

}  // namespace

void draw_label_value(float x, float width, float baseline, std::string_view label, std::string_view value,
                      bool emphasis, const shapes::Colour& value_colour) {
  const float left = x + 14;
  const float right = x + width - 14;
  const std::uint16_t value_size = emphasis ? 18 : 14;
  // The value is measured first and may take the whole row; the label gets what is left. With
  // width 200 the room is 172, so a value 60 wide leaves the label at most 172 - 60 - 12 = 100.
  const float value_w = std::min(text_width(value, value_size, true), right - left);
  draw_text_in_box(measure_text_line(right - value_w, baseline, value_w, value_size, true), value,
                   TextStyle{value_colour, value_size, true}, TextAlign::Right);
  const float label_w = std::min(text_width(label, 14, emphasis), right - value_w - 12 - left);
  draw_text_in_box(measure_text_line(left, baseline, label_w, 14, emphasis), label,
                   TextStyle{palette::LIGHT_TEXT, 14, emphasis}, TextAlign::Left);
}

void draw_coin_row(const shapes::Rect& box, const CostBreakdown& breakdown, const shapes::Colour& final_colour) {
  field_look(box, false, palette::GOLD);
  for (std::size_t i = 0; i < breakdown.lines.size(); ++i) {
    const CostLine& line = breakdown.lines[i];
    std::string value;
    shapes::Colour colour = palette::SELL;
    // Zero is tested before the kind, so an added or subtracted line of nothing shows no sign and
    // stays pale.
    if (line.amount == 0) {
      value = fmt::format("{} coins", format_thousands(0));
      colour = palette::PALE_TEXT;
    } else if (line.kind == CostLineKind::Added) {
      value = fmt::format("+{}", coins_text(line.amount));
    } else if (line.kind == CostLineKind::Subtracted) {
      value = fmt::format("\u2212{}", coins_text(line.amount));
    } else {
      value = coins_text(line.amount);
      colour = palette::LIGHT_TEXT;
    }
    draw_label_value(box.x, box.w, box.y + 20 * static_cast<float>(i + 1), line.label, value, false, colour);
  }
  // Follows the 20-unit row pitch. With three lines the baselines lie at 20, 40 and 60 below the
  // box's top, the rule at 70 and the final row at 91, so the caller's box must be tall enough for
  // its line count.
  const float rule_y = box.y + 20 * static_cast<float>(breakdown.lines.size()) + 10;
  shapes::fill_rect(box.x + 10, rule_y, box.w - 20, 1, palette::RULE);
  draw_label_value(box.x, box.w, rule_y + 21, breakdown.final_label, coins_text(breakdown.final_amount), true,
                   final_colour);
}

float draw_item_count(bool show, std::uint64_t amount, float x, float baseline, float right, const TextStyle& style) {
  // If the registry has no coins entry only the picture is left out; the text keeps its place at x
  // + 13.
  if (const game::ItemDef* coins = game::item_by_key("coins")) {
    draw_item(*coins, 1, x + 5, baseline - 0.3f * style.size, 20);
  }
  TextStyle drawn = style;
  std::string text = "\u2014";
  if (show) {
    text = format_compact_amount(amount).text;
  } else {
    drawn.colour = palette::DIM_TEXT;
  }
  return draw_text_in_box(measure_text_line(x + 13, baseline, right - (x + 13), style.size, style.bold), text,
                          drawn, TextAlign::Left);
}

void draw_search_field(const shapes::Rect& field, std::string_view text, std::uint64_t caret,
                       std::string_view placeholder, bool focused) {
  field_look(field, focused, palette::GOLD);
  const shapes::Colour& mark = focused ? palette::GOLD : palette::DIM_TEXT;
  const float cx = field.x + 15;
  const float cy = field.y + field.h / 2 - 1.5f;
  shapes::draw_circle_outline(cx, cy, 5.5f, 1.8f, mark);
  shapes::ScratchMesh scratch;
  shapes::write_line(scratch.mesh(), {cx + 4, cy + 4}, {cx + 8.5f, cy + 8.5f}, 2.2f, mark);
  shapes::write_regular_polygon(scratch.mesh(), cx + 8.5f, cy + 8.5f, 1.1f, 8, 0, mark);
  scratch.push();

  // Leaves 30 on the left for the magnifier and 10 on the right. A field narrower than 40 gets an
  // empty box instead of a negative width.
  const shapes::Rect box{field.x + 30, field.y, std::max(0.0f, field.w - 40), field.h};
  const TextStyle style{palette::LIGHT_TEXT, 14, false};
  const std::uint64_t at = caret_characters(text, caret);
  // Takes the caret in characters but returns `start` as a byte offset, which substr below relies
  // on.
  const auto [start, end] = caret_scroll_start(box, style, text, at);
  if (text.empty()) {
    draw_text_in_box(box, placeholder, TextStyle{palette::DIM_TEXT, 14, false}, TextAlign::Left);
  } else {
    draw_text_in_box(box, text.substr(start), style, TextAlign::Left);
  }
  if (focused && caret_shown()) draw_caret(box, style, text, at, start, end, field);
}

void draw_amount_field(const shapes::Rect& field, const MarketTextField& text, bool focused,
                       std::optional<std::string_view> unit) {
  const bool valid = parse_amount(text.text).has_value();
  // An invalid amount turns the rim to STOP only while focused; without focus just the text shows
  // it.
  field_look(field, focused, valid ? palette::GOLD : palette::STOP);
  const shapes::Rect box{field.x + 10, field.y, std::max(0.0f, field.w - 20), field.h};
  const TextStyle style{valid ? palette::LIGHT_TEXT : palette::STOP, 16, true};
  const std::uint64_t at = caret_characters(text.text, text.caret);
  const auto [start, end] = caret_scroll_start(box, style, text.text, at);
  const std::string_view shown = std::string_view(text.text).substr(start);
  const float text_right = draw_text_in_box(box, shown, style, TextAlign::Left);
  const float shown_w = text_width(shown, 16, true);
  // Text marked as filled never gets a caret, so when it is also empty neither the highlight nor
  // the caret is drawn. The highlight is held to the box's width plus 3 on each side.
  if (focused && text.filled && shown_w > 0) {
    shapes::fill_rounded_rect({box.x - 3, field.y + 7, std::min(shown_w, box.w) + 6, field.h - 14}, 4,
                              palette::with_alpha(palette::GOLD, 0.3f));
  } else if (focused && !text.filled && caret_shown()) {
    draw_caret(box, style, text.text, at, start, end, field);
  }
  if (unit) {
    // The unit gets the space that the amount leaves, from 8 past its right edge. When nothing is
    // left the width is held at 0.
    const float left = text_right + 8;
    draw_text_in_box({left, box.y, std::max(0.0f, box.x + box.w - left), box.h}, *unit, TextStyle{palette::PALE_TEXT, 12, false},
                     TextAlign::Right);
  }
}

}  // namespace dm::client
