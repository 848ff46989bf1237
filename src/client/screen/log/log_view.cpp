#include "client/screen/log/log_view.hpp"

#include <algorithm>
#include <cmath>

#include "base/numeric.hpp"
#include "client/widgets/wrapped.hpp"

namespace dm::client {

namespace {

float wrap_width(const LogBox& box) { return box.width - 24; }

}  // namespace

std::size_t visible_log_lines(const LogBox& box) {
  const float lines = std::floor((box.lower_limit - 4 - (box.top + 26)) / 18);
  return base::saturate_cast<std::size_t>(std::max(lines, 0.0f));
}

std::vector<std::string> wrap_log_message(std::string_view text, float width) {
  std::vector<std::string> lines = wrap_message(text, width);
  if (lines.empty()) lines.emplace_back();
  return lines;
}

std::uint64_t log_line_count(const LogBox& box, std::span<const std::string_view> messages) {
  const std::size_t visible = visible_log_lines(box);
  std::size_t sum = 0, walked = 0;
  while (walked < messages.size() && sum < visible) {
    sum += wrap_log_message(messages[walked], wrap_width(box)).size();
    ++walked;
  }
  return messages.size() - walked;
}

std::vector<LogViewEntry> log_view_lines(const LogBox& box, std::span<const std::string_view> messages,
                                         std::uint64_t scroll) {
  const std::size_t visible = visible_log_lines(box);
  const auto skip = static_cast<std::size_t>(std::min(scroll, log_line_count(box, messages)));
  std::vector<LogViewEntry> entries;
  std::size_t collected = 0;
  for (std::size_t i = messages.size() - skip; i > 0 && collected < visible; --i) {
    std::vector<std::string> lines = wrap_log_message(messages[i - 1], wrap_width(box));
    const std::size_t room = visible - collected;
    // Only its last lines fit at the bottom of its space.
    if (lines.size() > room) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(room));
    collected += lines.size();
    entries.push_back({std::move(lines), i - 1});
  }
  std::reverse(entries.begin(), entries.end());
  return entries;
}

}  // namespace dm::client
