#include "client/widgets/wrapped.hpp"

#include "client/art/text.hpp"
#include "client/widgets/wrap.hpp"

namespace dm::client {

std::vector<std::string> wrap_message(std::string_view text, float max_width) {
  std::vector<std::string> out;
  for (std::string& line : wrap_text(text, 14, false, max_width)) {
    if (text_width(line, 14, false) <= max_width) {
      out.push_back(std::move(line));
      continue;
    }
    const std::string_view whole = line;
    std::size_t piece_start = 0, last_start = 0, chars = 0;
    for (std::size_t at = 0; at < whole.size();) {
      last_start = at;
      next_code_point(whole, at);
      ++chars;
      const std::string_view piece = whole.substr(piece_start, at - piece_start);
      if (chars >= 2 && text_width(piece, 14, false) > max_width) {
        out.emplace_back(whole.substr(piece_start, last_start - piece_start));
        piece_start = last_start;
        chars = 1;
      }
    }
    out.emplace_back(whole.substr(piece_start));
  }
  return out;
}

}  // namespace dm::client
