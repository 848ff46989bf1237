/*
 * Measures, shortens and draws labels letter by letter. Text is first upper-cased and folded, then
 * fit_caps_label picks what fits, and draw_text_fitted aligns that and draws it. Measuring and
 * drawing step through the letters with the same widths and gap, so the two must change together
 * or the alignment drifts.
 */
#include "client/art/fitted_text.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "client/text/amount.hpp"
#include "client/text/case_mapping.hpp"

namespace dm::client {

namespace {

constexpr float LETTER_GAP = 1.2f;

std::string caps_of(std::string_view text) { return std::string(fold_to_repertoire(to_upper_case(text)).view()); }

// Byte offsets where each character starts.
std::vector<std::size_t> starts_of(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size();) {
    starts.push_back(at);
    next_code_point(text, at);
  }
  return starts;
}

// UTF-8 is decoded forwards here, so the starts are listed first and then walked from the back.
// Text that is all white space becomes empty.
std::string_view trim_end_white_space(std::string_view text) {
  const std::vector<std::size_t> starts = starts_of(text);
  std::size_t end = text.size();
  for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
    std::size_t at = *it;
    if (!base::is_white_space(next_code_point(text, at))) break;
    end = *it;
  }
  return text.substr(0, end);
}

}  // namespace

float fitted_text_width(std::string_view text, std::uint16_t size) {
  float width = 0;
  bool first = true;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t from = at;
    next_code_point(text, at);
    // The gap comes before each letter but the first: three letters 8 wide take 24 + 2.4 = 26.4,
    // and empty text takes 0.
    if (!first) width += LETTER_GAP;
    width += text_width(text.substr(from, at - from), size, true);
    first = false;
  }
  return width;
}

float folded_text_width(std::string_view text, std::uint16_t size) { return fitted_text_width(caps_of(text), size); }

CapsLabel fit_caps_label(std::string_view text, std::uint16_t size, float width) {
  const std::string caps = caps_of(text);
  // A label at most 0.01 too wide still counts as fitting, so rounding in the sum does not cut it.
  const float limit = width + 0.01f;
  CapsLabel fitted{caps, fitted_text_width(caps, size)};
  if (fitted.width > limit) {
    fitted = {};
    // For "ABC" the candidates are "…", "A…" and "AB…". The last one within the limit stays in
    // `fitted`.
    for (std::size_t b : starts_of(caps)) {
      std::string candidate(trim_end_white_space(std::string_view(caps).substr(0, b)));
      base::append_utf8(candidate, U'\u2026');
      const float candidate_width = fitted_text_width(candidate, size);
      if (candidate_width > limit) break;
      fitted = {std::move(candidate), candidate_width};
    }
  }
  return fitted;
}

float draw_text_fitted(const shapes::Rect& box, std::string_view text, std::uint16_t size,
                       const shapes::Colour& colour, TextAlign align) {
  const LineMetrics line = text_line_metrics(size, true);
  const auto [shown, shown_width] = fit_caps_label(text, size, box.w);

  float x = box.x;
  if (align == TextAlign::Centre) {
    x = box.x + (box.w - shown_width) / 2;
  } else if (align != TextAlign::Left) {
    x = box.x + box.w - shown_width;
  }
  x = std::round(x);
  // The descent is negative, so ascent - descent is the line's full height. In a box 20 high,
  // ascent 11 and descent -3 put the baseline 3 + 11 = 14 below the top.
  const float baseline = std::round(box.y + (box.h - (line.ascent - line.descent)) / 2 + line.ascent);

  float pen = x;
  for (std::size_t at = 0; at < shown.size();) {
    const std::size_t from = at;
    next_code_point(shown, at);
    const std::string_view letter = std::string_view(shown).substr(from, at - from);
    draw_text_at(letter, pen, baseline, size, true, colour);
    pen += text_width(letter, size, true) + LETTER_GAP;
  }
  // The pen has also moved past a gap after the last letter, so the end is taken from the measured
  // width.
  return x + shown_width;
}

}  // namespace dm::client
