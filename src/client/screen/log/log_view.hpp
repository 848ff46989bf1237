#pragma once
// The visible part of the chat and event log: messages wrapped to the log
// box, the newest at the bottom, scrolled back by whole messages.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/session/session_state.hpp"

namespace dm::client {

struct LogBox {
  float top = 0;
  float width = 0;
  float lower_limit = 0;  // the bottom of the log's text area
};

// Lines of 18 that fit between the box's head and its lower limit.
std::size_t visible_log_lines(const LogBox& box);

// At least one line, empty for an empty text.
std::vector<std::string> wrap_log_message(std::string_view text, float width);

struct LogViewEntry {
  std::vector<std::string> lines;  // those on screen
  std::size_t message = 0;         // its index, oldest first
};

// The largest useful scroll offset in messages (oldest first). The log's own
// lines keep their wrapping across frames and wrap again only at a new
// width; plain texts are wrapped afresh.
std::uint64_t log_line_count(const LogBox& box, const ChatLog& log);
std::uint64_t log_line_count(const LogBox& box, std::span<const std::string_view> messages);

// Oldest shown first; the newest `scroll` messages (the log's own scroll) are
// out of view.
std::vector<LogViewEntry> log_view_lines(const LogBox& box, const ChatLog& log);
std::vector<LogViewEntry> log_view_lines(const LogBox& box, std::span<const std::string_view> messages,
                                         std::uint64_t scroll);

}  // namespace dm::client
