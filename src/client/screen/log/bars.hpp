#pragma once
// The status bar across the top (clock, "Run", "Stop", the status line and
// the server tick, or the connection's state) and the log panel with its
// chat scope and chat line. Both draw only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/widgets/screen_regions.hpp"
#include "client/session/session_state.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// A rounded label of height 20 in a tint of its colour.
void draw_hud_label(std::string_view text, float x, float y, const shapes::Colour& colour, bool bold);

void draw_status_bar(const SessionState& state, const ScreenRegions& regions, std::string_view clock_text,
                     std::string_view side_text, shapes::Point pointer);

// Whether the chat line is drawn with the keyboard: nothing else that the
// drawing can see holds it, an open amount picker among them.
[[nodiscard]] bool chat_line_drawn_focused(const SessionState& state, bool amount_picker_open);

void draw_log_panel(const SessionState& state, const ScreenRegions& regions, bool amount_picker_open,
                    shapes::Point pointer);

// The log's rows as drawn: from `top`, 18 high, `rows` of them; the shown
// messages fill the bottom rows, each from its first row on.
struct ShownLogMessage {
  std::size_t message = 0;  // index into the log, oldest first
  std::size_t first_row = 0;
  std::vector<std::string> lines;
};
struct LogRows {
  float top = 0;
  std::size_t rows = 0;
  std::vector<ShownLogMessage> shown;
};
[[nodiscard]] LogRows log_rows(const SessionState& state, const ScreenRegions& regions);

// The log line (its index, oldest first) shown on the row under the point,
// edges included; none over the log's empty rows or beside the log.
[[nodiscard]] std::optional<std::size_t> log_line_at(const SessionState& state, const ScreenRegions& regions,
                                                     shapes::Point pointer);

}  // namespace dm::client
