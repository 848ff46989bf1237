/*
 * Wraps, measures and draws the Town Book's multi-line text. The text is decoded to code points
 * first, and line ranges and the caret are all indexes into those, not bytes. wrap_editor_text
 * makes the ranges, editor_view picks the ones around the caret, and draw_text_editor runs both
 * anew on each call. A press can be mapped back by caret_in_wrapped_text, which needs lines
 * wrapped from the same text at the same size to agree with what is drawn.
 */
#include "client/widgets/editor.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/numeric.hpp"
#include "base/utf8.hpp"
#include "client/text/amount.hpp"
#include "client/art/text.hpp"
#include "client/widgets/palette.hpp"
#include "client/widgets/text_field.hpp"
#include "shapes/frame.hpp"
#include "shapes/prims.hpp"

namespace dm::client {

namespace {


float width_of(std::u32string_view chars, std::uint16_t size) {
  return text_width(chars_to_string(chars), size, false);
}

// Walks forward and remembers the end of the last character that is not white space, so a
// multi-byte character is never cut; text of white space alone gives an empty view.
std::string_view trim_end(std::string_view text) {
  std::size_t end = text.size();
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = base::next_utf8_lossy(text, at);
    if (!base::is_white_space(c)) end = at;
  }
  return text.substr(0, end);
}

}  // namespace

std::u32string collect_chars(std::string_view text) { return base::decode_utf8_lossy(text); }

std::string chars_to_string(std::span<const char32_t> chars) {
  std::string out;
  out.reserve(chars.size());
  for (char32_t c : chars) base::append_utf8(out, c);
  return out;
}

EditorLines wrap_editor_text(std::string_view text, std::uint16_t size, float max_width) {
  const std::u32string chars = collect_chars(text);
  const std::u32string_view all = chars;
  const std::size_t n = chars.size();
  if (n == 0) return {{0, 0}};
  // The last character whose kerning pulls the pen back: past it a line's
  // pen only moves right, so a line whose start already overflows cannot
  // fit whole.
  std::size_t last_pull_back = 0;
  // Measures each neighbouring pair with the pen set back to 0 between the two, so what remains is
  // the second character's own step with the kerning. A step of 7 with kerning of -9 leaves -2,
  // and k is noted.
  for (std::size_t k = 1; k < n; ++k) {
    TextMeasure pair = start_text_measure(size, false);
    pair.add(chars[k - 1]);
    pair.pen.pen = 0;
    pair.add(chars[k]);
    if (pair.pen.pen < 0) last_pull_back = k;
  }
  EditorLines lines;
  for (std::size_t s = 0;;) {
    // The line grows one character at a time until it overflows.
    TextMeasure line = start_text_measure(size, false);
    // The first character goes in without a width check, so each line takes at least one and the
    // loop moves on even when max_width is tiny.
    line.add(chars[s]);
    std::optional<std::size_t> space;
    std::size_t k = s + 1;
    for (; k < n; ++k) {
      // Noted before the width test, so a space that itself overflows still ends its own line
      // instead of starting the next.
      if (chars[k] == U' ') space = k;
      line.add(chars[k]);
      if (line.width() > max_width) break;
    }
    bool rest_fits = k == n;
    // An overflow at k need not be final: a later pull back could bring the whole rest within the
    // width. The full measurement is made only when such a character lies beyond k.
    if (!rest_fits && line.reach <= max_width && last_pull_back > k) rest_fits = width_of(all.substr(s), size) <= max_width;
    if (rest_fits) {
      lines.emplace_back(s, n);
      break;
    }
    // In "one two" with the overflow at index 5, the space at 3 gives end 4: lines (0, 4) and (4,
    // 7). Without a space the line ends before character k, which opens the next one.
    const std::size_t end = space ? *space + 1 : k;
    lines.emplace_back(s, end);
    if (end == n) {
      // A trailing space broke the line: the caret gets a line after it.
      lines.emplace_back(n, n);
      break;
    }
    s = end;
  }
  return lines;
}

std::uint64_t caret_in_wrapped_text(std::string_view text, const EditorLines& lines, std::size_t line, float x,
                                    std::uint16_t size) {
  if (lines.empty()) return 0;
  const std::u32string chars = collect_chars(text);
  const std::u32string_view all = chars;
  // A line past the end takes the last one, and both ends are held to the text's length, so ranges
  // from a longer text cannot reach outside it.
  const auto [start, stop] = lines[std::min(line, lines.size() - 1)];
  const std::size_t from = std::min(start, chars.size());
  std::size_t last = std::min(stop, chars.size());
  // Past a line's end stands the next line's first character.
  if (last > from && last < chars.size()) --last;
  std::size_t best = from;
  float best_distance = std::fabs(x);
  for (std::size_t k = from + 1; k <= last; ++k) {
    // Measures the whole stretch from the line's start each time, so kerning between its
    // characters counts.
    const float distance = std::fabs(width_of(all.substr(from, k - from), size) - x);
    if (distance < best_distance) {
      best = k;
      best_distance = distance;
    }
  }
  return best;
}

EditorView editor_view(const EditorLines& lines, std::uint64_t caret, float box_height) {
  // A box 100 high has (100 - 12) / 18 = 4.9, so 5 lines; a very low box still shows one.
  const auto visible = std::max<std::int64_t>(base::saturate_cast<std::int64_t>(std::round((box_height - 12) / 18)), 1);
  EditorView view;
  // The last line starting at or before the caret wins, so a caret on the boundary of two lines
  // stands at the start of the later one.
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].first <= caret) view.caret_line = i;
  const std::size_t position = view.caret_line + 1;
  const auto v = static_cast<std::size_t>(visible);
  view.first = position > v ? position - v : 0;
  view.count = std::min(v, lines.size() - view.first);
  return view;
}

void draw_text_editor(const shapes::Rect& box, std::string_view text, std::uint64_t caret, bool focused,
                      std::string_view placeholder, std::uint16_t size) {
  draw_field_frame(box, focused);
  if (!focused && text.empty()) {
    const shapes::Rect line = measure_text_line(box.x + 10, box.y + 19, box.w - 20, size, false);
    draw_text_in_box(line, placeholder, {palette::DIM_TEXT, size, false}, TextAlign::Left);
    return;
  }
  const std::u32string chars = collect_chars(text);
  const std::u32string_view all = chars;
  // The 20 are the 10-unit margins left and right, the same as in the line boxes below; changing
  // one without the other would break lines at the wrong width.
  const EditorLines lines = wrap_editor_text(text, size, box.w - 20);
  const EditorView view = editor_view(lines, caret, box.h);
  for (std::size_t j = 0; j < view.count; ++j) {
    const auto [start, end] = lines[view.first + j];
    const std::string shown = chars_to_string(all.substr(start, end - start));
    const float baseline = box.y + 19 + 18.0f * static_cast<float>(j);
    const shapes::Rect line = measure_text_line(box.x + 10, baseline, box.w - 20, size, false);
    // The space a line was broken after stays in its range for the caret but is not drawn.
    draw_text_in_box(line, trim_end(shown), {palette::LIGHT_TEXT, size, false}, TextAlign::Left);
  }
  if (!focused || !caret_visible(shapes::access_frame_clock().time)) return;
  const std::size_t from = lines[view.caret_line].first;
  // A caret past the text's end is drawn at the end.
  const std::size_t to = static_cast<std::size_t>(std::min<std::uint64_t>(caret, chars.size()));
  // Measured on the untrimmed text, so the caret moves on when trailing spaces are typed.
  const float cw = width_of(all.substr(from, to - from), size);
  const float r = static_cast<float>(view.caret_line - view.first);
  const float x = box.x + 10 + cw + 1.5f;
  shapes::draw_line(x, box.y + 8 + 18 * r, x, box.y + 22 + 18 * r, 1.5f, palette::LIGHT_TEXT);
}

}  // namespace dm::client
