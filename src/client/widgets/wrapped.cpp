/*
 * Wraps text by words first, then cuts a line that is still too wide into pieces, between code
 * points and never inside a UTF-8 sequence.
 */
#include "client/widgets/wrapped.hpp"

#include "client/art/text.hpp"
#include "client/widgets/wrap.hpp"

namespace dm::client {

std::vector<std::string> wrap_message(std::string_view text, float max_width) {
  std::vector<std::string> out;
  const TextMeasure fresh = start_text_measure(14, false);
  for (std::string& line : wrap_text(text, 14, false, max_width)) {
    if (text_width(line, 14, false) <= max_width) {
      out.push_back(std::move(line));
      continue;
    }
    // The piece is measured as it grows, one character at a time, never
    // from its start again.
    const std::string_view whole = line;
    std::size_t piece_start = 0, last_start = 0, chars = 0;
    TextMeasure piece = fresh;
    for (std::size_t at = 0; at < whole.size();) {
      last_start = at;
      const char32_t character = next_code_point(whole, at);
      ++chars;
      piece.add(character);
      // A piece keeps at least one character, so one wider than the line goes out alone and no
      // empty piece is made. The character that overflowed starts the next piece.
      if (chars >= 2 && piece.width() > max_width) {
        out.emplace_back(whole.substr(piece_start, last_start - piece_start));
        piece_start = last_start;
        chars = 1;
        piece = fresh;
        piece.add(character);
      }
    }
    out.emplace_back(whole.substr(piece_start));
  }
  return out;
}

}  // namespace dm::client
