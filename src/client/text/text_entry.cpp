/*
 * Trims in one forward pass, remembering where the first visible character begins and the last one
 * ends. The result views the caller's bytes, so it must not outlive them.
 */
#include "client/text/text_entry.hpp"

#include "base/utf8.hpp"

namespace dm::client {

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = 0;  // past the last character that is not white space
  bool seen = false;
  for (std::size_t at = 0; at < text.size();) {
    const base::Utf8Step step = base::utf8_step(text, at);
    if (!base::is_white_space(step.code)) {
      if (!seen) begin = at;
      seen = true;
      end = at + step.length;
    }
    at += step.length;
  }
  return seen ? text.substr(begin, end - begin) : std::string_view{};
}

}  // namespace dm::client
