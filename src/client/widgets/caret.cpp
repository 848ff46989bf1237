/*
 * Works out which bytes of a one-line field show and maps between caret positions and x. Carets
 * count characters while ranges count bytes, so each function converts first and cuts the text
 * only between code points. caret_index_at derives the visible start again from the caret passed
 * in, so it must get the caret the field was drawn with, not the new one.
 */
#include "client/widgets/caret.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/invariant.hpp"

namespace dm::client {

namespace {

// Holds 0, then the byte offset after each code point, so it has one entry more than there are
// characters and ends with the text's size.
std::vector<std::size_t> boundaries(std::string_view text) {
  std::vector<std::size_t> out{0};
  for (std::size_t at = 0; at < text.size();) {
    next_code_point(text, at);
    out.push_back(at);
  }
  return out;
}

float caret_width_of(std::string_view text, std::size_t from, std::size_t to, const TextStyle& style) {
  return text_width(text.substr(from, to - from), style.size, style.bold);
}

}  // namespace

std::pair<std::size_t, std::size_t> caret_scroll_start(const shapes::Rect& box, const TextStyle& style,
                                                       std::string_view text, std::uint64_t caret) {
  const std::size_t length = text.size();
  if (caret_width_of(text, 0, length, style) <= box.w) return {0, length};
  const std::size_t c = char_offset(text, caret);
  const std::vector<std::size_t> b = boundaries(text);
  // The smallest boundary whose tail fits; the end itself always does.
  std::size_t lo = 0, hi = b.size() - 1;
  // Halving works because a tail gets narrower as its start moves right.
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (caret_width_of(text, b[mid], length, style) <= box.w) hi = mid; else lo = mid + 1;
  }
  const std::size_t tail = b[lo];
  // With the caret inside the last stretch that fits, the view stays against the text's end and
  // leaves no empty room on the right.
  if (c >= tail) return {tail, length};

  std::size_t ci = 0;
  while (b[ci] < c) ++ci;  // c is a boundary
  // Otherwise the view starts as far left as still keeps the caret in the box. At worst it starts
  // at the caret itself, where the width is zero.
  lo = 0;
  hi = ci;
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (caret_width_of(text, b[mid], c, style) <= box.w) hi = mid; else lo = mid + 1;
  }
  const std::size_t start = b[lo];
  // The largest boundary from c on that still fits after start.
  lo = ci;
  hi = b.size() - 1;
  while (lo < hi) {
    // Rounds up because lo = mid follows: with hi = lo + 1, rounding down would pick lo again and
    // never end.
    const std::size_t mid = (lo + hi + 1) / 2;
    if (caret_width_of(text, start, b[mid], style) <= box.w) lo = mid; else hi = mid - 1;
  }
  return {start, b[lo]};
}

float caret_x(const shapes::Rect& box, const TextStyle& style, std::string_view text, std::uint64_t caret,
              std::size_t start, std::size_t end) {
  base::require(start <= end && end <= text.size(), "a text field's visible range is ordered and inside its text");
  // A caret outside the visible range is held at its nearer edge, which also keeps c - start from
  // wrapping below zero.
  const std::size_t c = std::clamp(char_offset(text, caret), start, end);
  return std::round(box.x) + caret_width_of(text, start, c, style);
}

std::uint64_t caret_index_at(const shapes::Rect& box, const TextStyle& style, std::string_view text,
                             std::uint64_t caret, float x) {
  const std::size_t start = caret_scroll_start(box, style, text, caret).first;
  const float left = std::round(box.x);
  std::uint64_t index = 0;
  // Counts the characters hidden on the left, since the result is counted from the text's start.
  for (std::size_t at = 0; at < start;) {
    next_code_point(text, at);
    ++index;
  }
  std::uint64_t best = index;
  float best_distance = std::abs(left - x);
  for (std::size_t at = start; at < text.size();) {
    next_code_point(text, at);
    ++index;
    const float distance = std::abs(left + caret_width_of(text, start, at, style) - x);
    // Strictly less, so on a tie the earlier boundary stays.
    if (distance < best_distance) {
      best_distance = distance;
      best = index;
    }
  }
  return best;
}

}  // namespace dm::client
