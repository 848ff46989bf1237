#pragma once
// The visible part of the chat and event log: messages wrapped to the log
// box, the newest at the bottom, scrolled back by whole messages.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dm::client {

struct LogBox {
  float top = 0;
  float width = 0;
  float lower_limit = 0;  // the bottom of the log's text area
};

// Lines of 18 that fit between the box's head and its lower limit.
std::size_t visible_log_lines(const LogBox& box);

// The largest useful scroll offset in messages (oldest first).
std::uint64_t log_line_count(const LogBox& box, std::span<const std::string_view> messages);

// At least one line, empty for an empty text.
std::vector<std::string> wrap_log_message(std::string_view text, float width);

struct LogViewEntry {
  std::vector<std::string> lines;  // those on screen
  std::size_t message = 0;         // its index, oldest first
};

// Oldest shown first; the newest `scroll` messages are out of view.
std::vector<LogViewEntry> log_view_lines(const LogBox& box, std::span<const std::string_view> messages,
                                         std::uint64_t scroll);

}  // namespace dm::client
