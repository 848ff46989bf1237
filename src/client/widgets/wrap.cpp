#include "client/widgets/wrap.hpp"

#include "base/utf8.hpp"
#include "client/text/amount.hpp"
#include "client/art/text.hpp"

namespace dm::client {

std::vector<std::string> wrap_text(std::string_view text, std::uint16_t size, bool bold, float max_width) {
  std::vector<std::string> lines;
  std::string line;
  // The line measured so far, so that each candidate measures only its new
  // word: the width of the whole line again would cost its length per word.
  const TextMeasure fresh = start_text_measure(size, bold);
  TextMeasure measured = fresh;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t word_start = at;
    std::size_t next = at;
    if (base::is_white_space(next_code_point(text, next))) {
      at = next;
      continue;
    }
    std::size_t word_end = next;
    at = next;
    while (at < text.size()) {
      next = at;
      if (base::is_white_space(next_code_point(text, next))) break;
      at = next;
      word_end = at;
    }
    const std::string_view word = text.substr(word_start, word_end - word_start);
    TextMeasure candidate = measured;
    if (!line.empty()) candidate.add(U' ');
    candidate.add_text(word);
    if (line.empty()) {
      line = word;
      measured = candidate;
      continue;
    }
    if (candidate.width() > max_width) {
      lines.push_back(std::move(line));
      line = word;
      measured = fresh;
      measured.add_text(word);
    } else {
      line += ' ';
      line += word;
      measured = candidate;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace dm::client
