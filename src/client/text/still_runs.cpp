/*
 * Cuts runs of soft hyphens by copying the stretches between the surplus ones, not character by
 * character.
 */
#include "client/text/still_runs.hpp"

#include "base/utf8.hpp"

namespace dm::client {

bool is_still_character(char32_t c) { return c == U'\u00AD'; }

void append_without_still_runs(std::string& out, std::string_view text) {
  std::size_t kept_from = 0;
  bool after_still = false;
  for (std::size_t at = 0; at < text.size();) {
    const base::Utf8Step step = base::utf8_step(text, at);
    const bool still = step.well_formed && is_still_character(step.code);
    // Only the second and later ones of a run are left out. For "a", two hyphens of two bytes each
    // and "b", bytes 0 to 3 are copied and copying resumes at 5.
    if (still && after_still) {
      out.append(text.substr(kept_from, at - kept_from));
      kept_from = at + step.length;
    }
    after_still = still;
    at += step.length;
  }
  out.append(text.substr(kept_from));
}

std::string without_still_runs(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_without_still_runs(out, text);
  return out;
}

}  // namespace dm::client
