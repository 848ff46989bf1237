#pragma once
// Left presses on the side panel's views and on the log's lines, turned
// into screen commands; a press on a worn slot of the equipment view.
#include <cstdint>
#include <optional>

#include "client/screen/frame/screen_ui.hpp"
#include "client/screen/frame/screen_regions.hpp"
#include "client/session/session_state.hpp"
#include "client/screen/frame/screen_command.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// The side panel's command under the pointer; an earlier command (the side
// bar's) passes unchanged.
[[nodiscard]] std::optional<ScreenCommand> side_panel_command(std::optional<ScreenCommand> earlier,
                                                              const SessionState& state, const ScreenRegions& regions,
                                                              shapes::Point pointer);

// A log line with a player under the pointer; an earlier command passes.
[[nodiscard]] std::optional<ScreenCommand> log_line_command(std::optional<ScreenCommand> earlier,
                                                            const SessionState& state, const ScreenRegions& regions,
                                                            shapes::Point pointer);

// The press on worn slot `slot`: pressed, on its item; none (state None)
// for an empty slot.
[[nodiscard]] ItemPress press_worn_slot(const SessionState& state, shapes::Point pointer, std::uint8_t slot);

// The quest list's row under the pointer: a group header or a quest.
struct QuestRowHit {
  bool header = false;
  std::uint64_t group = 0;   // a header's group key
  std::uint16_t quest = 0;   // a quest row's quest
  friend bool operator==(const QuestRowHit&, const QuestRowHit&) = default;
};
[[nodiscard]] std::optional<QuestRowHit> quest_row_at(const SessionState& state, const ScreenRegions& regions,
                                                      shapes::Point pointer);

}  // namespace dm::client
