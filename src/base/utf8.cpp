/*
 * Walks a text with the shared decoder step, moving on by the step's length, which is at least 1,
 * so each loop ends. The strict functions give up at the first ill-formed step; the lossy ones put
 * in U+FFFD and go on.
 */
#include "base/utf8.hpp"

namespace dm::base {

bool is_valid_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Step step = utf8_step(text, at);
    if (!step.well_formed) return false;
    at += step.length;
  }
  return true;
}

std::optional<std::u32string> decode_utf8(std::string_view text) {
  std::u32string out;
  // Enough for any text: a step takes at least one byte and yields one character.
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Step step = utf8_step(text, at);
    if (!step.well_formed) return std::nullopt;
    out.push_back(step.code);
    at += step.length;
  }
  return out;
}

std::u32string decode_utf8_lossy(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) out.push_back(next_utf8_lossy(text, at));
  return out;
}

std::string to_valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Step step = utf8_step(text, at);
    if (step.well_formed) {
      out.append(text.substr(at, step.length));
    } else {
      // Three bytes may replace one (a lone FF becomes EF BF BD), so the output can outgrow the
      // reservation.
      append_utf8(out, REPLACEMENT_CHARACTER);
    }
    at += step.length;
  }
  return out;
}

}  // namespace dm::base
