/*
 * Chooses which wrapped lines of the log are on screen. Both forms of input, the kept log and
 * plain texts, go through the same two walks and differ only in the function that supplies a
 * message's rows. count_walk starts at the oldest message to find the scroll limit, and view_walk
 * starts at the newest one in view and fills the box upwards.
 */
#include "client/screen/log/log_view.hpp"

#include <algorithm>
#include <cmath>

#include "base/numeric.hpp"
#include "client/art/text.hpp"
#include "client/widgets/wrapped.hpp"

namespace dm::client {

namespace {

// Leaves 12 on each side, matching the text boxes draw_log_panel sets out; a change to one needs
// the other.
float wrap_width(const LogBox& box) { return box.width - 24; }

// A line's kept rows, wrapped again only when the width or the text is new
// to them.
const WrappedRows& kept_rows(const LogLine& line, float width) {
  // Only the width and the text's length are compared, so this relies on a line's text not being
  // replaced by another of equal length.
  if (!line.rows.cut_at(width, line.text.size()))
    line.rows.keep(wrap_log_message(line.text, width), width, line.text.size());
  return line.rows;
}

// `rows_of(i)` gives message i's rows (oldest first), as a list of texts.
template <class RowsOf>
std::uint64_t count_walk(const LogBox& box, std::size_t messages, const RowsOf& rows_of) {
  // Finds how many of the oldest messages fill the box; the rest may be scrolled away. With 10
  // visible rows and five messages of 3 rows, four are walked and the limit is 1. If everything
  // fits, it is 0.
  const std::size_t visible = visible_log_lines(box);
  std::size_t sum = 0, walked = 0;
  while (walked < messages && sum < visible) {
    sum += rows_of(walked).size();
    ++walked;
  }
  return messages - walked;
}

template <class RowsOf>
std::vector<LogViewEntry> view_walk(const LogBox& box, std::size_t messages, std::uint64_t scroll,
                                    const RowsOf& rows_of) {
  const std::size_t visible = visible_log_lines(box);
  // The limit is at most the number of messages, so a scroll beyond it is cut back and the
  // subtraction below cannot wrap.
  const auto skip = static_cast<std::size_t>(std::min(scroll, count_walk(box, messages, rows_of)));
  std::vector<LogViewEntry> entries;
  std::size_t collected = 0;
  for (std::size_t i = messages - skip; i > 0 && collected < visible; --i) {
    // The reference serves both suppliers: it refers to the kept rows, or extends the life of
    // freshly wrapped ones.
    const auto& rows = rows_of(i - 1);
    // Only its last rows fit at the bottom of its space.
    const std::size_t shown = std::min(rows.size(), visible - collected);
    LogViewEntry entry;
    entry.message = i - 1;
    entry.lines.reserve(shown);
    // A row fits the width but for characters that take none: of those it
    // keeps what a line can show.
    for (std::size_t k = rows.size() - shown; k < rows.size(); ++k)
      entry.lines.emplace_back(text_that_can_show(rows[k], box.width, 14));
    collected += shown;
    entries.push_back(std::move(entry));
  }
  // Entries were gathered from the newest back, while callers expect the oldest first.
  std::reverse(entries.begin(), entries.end());
  return entries;
}

auto fresh_rows(std::span<const std::string_view> messages, float width) {
  return [messages, width](std::size_t i) { return wrap_log_message(messages[i], width); };
}

// The return type is spelled out because a plain lambda would return the kept rows by value and
// copy them on each call.
auto kept_rows_of(const ChatLog& log, float width) {
  return [&log, width](std::size_t i) -> const WrappedRows& { return kept_rows(log.lines[i], width); };
}

}  // namespace

// A top of 100 and a limit of 310 give (306 - 126) / 18 = 10 lines. A box too low for its head
// gives 0, not a negative count.
std::size_t visible_log_lines(const LogBox& box) {
  const float lines = std::floor((box.lower_limit - 4 - (box.top + 26)) / 18);
  return base::saturate_cast<std::size_t>(std::max(lines, 0.0f));
}

std::vector<std::string> wrap_log_message(std::string_view text, float width) {
  std::vector<std::string> lines = wrap_message(text, width);
  // An empty message still takes up a row, so it counts in the walks and in the layout like the
  // others.
  if (lines.empty()) lines.emplace_back();
  return lines;
}

std::uint64_t log_line_count(const LogBox& box, const ChatLog& log) {
  return count_walk(box, log.lines.size(), kept_rows_of(log, wrap_width(box)));
}

std::uint64_t log_line_count(const LogBox& box, std::span<const std::string_view> messages) {
  return count_walk(box, messages.size(), fresh_rows(messages, wrap_width(box)));
}

std::vector<LogViewEntry> log_view_lines(const LogBox& box, const ChatLog& log) {
  return view_walk(box, log.lines.size(), log.scroll, kept_rows_of(log, wrap_width(box)));
}

std::vector<LogViewEntry> log_view_lines(const LogBox& box, std::span<const std::string_view> messages,
                                         std::uint64_t scroll) {
  return view_walk(box, messages.size(), scroll, fresh_rows(messages, wrap_width(box)));
}

}  // namespace dm::client
