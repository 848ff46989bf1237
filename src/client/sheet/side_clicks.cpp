/*
 * Answers clicks without reading the session, the screen regions or the point: the two command
 * functions hand back the earlier command unchanged, and the other two give a default press and no
 * row.
 */
#include "client/sheet/side_clicks.hpp"

namespace dm::client {

std::optional<ScreenCommand> side_panel_command(std::optional<ScreenCommand> earlier, const SessionState&,
                                                const ScreenRegions&, shapes::Point) {
  return earlier;
}

std::optional<ScreenCommand> log_line_command(std::optional<ScreenCommand> earlier, const SessionState&,
                                              const ScreenRegions&, shapes::Point) {
  return earlier;
}

ItemPress press_worn_slot(const SessionState&, shapes::Point, std::uint8_t) { return {}; }

std::optional<QuestRowHit> quest_row_at(const SessionState&, const ScreenRegions&, shapes::Point) {
  return std::nullopt;
}

}  // namespace dm::client
