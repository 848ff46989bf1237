#pragma once
// The side panel's shown tab handed to the panel it shows: the pack, worn
// items, skills and friends to side/, the quest list and sheet to quests/.
#include <cstdint>
#include <optional>

#include "client/screen/frame/screen_command.hpp"
#include "client/widgets/screen_regions.hpp"
#include "client/session/session_state.hpp"
#include "shapes/list.hpp"

namespace dm::client {

struct SidePanelLook;

// The side panel's command under the pointer; an earlier command (the side
// bar's) passes unchanged.
[[nodiscard]] std::optional<ScreenCommand> side_panel_command(std::optional<ScreenCommand> earlier,
                                                              const SessionState& state, const ScreenRegions& regions,
                                                              shapes::Point pointer);

// The quest list's row under the pointer: a group header or a quest.
struct QuestRowHit {
  bool header = false;
  std::uint64_t group = 0;   // a header's group key
  std::uint16_t quest = 0;   // a quest row's quest
  friend bool operator==(const QuestRowHit&, const QuestRowHit&) = default;
};
[[nodiscard]] std::optional<QuestRowHit> quest_row_at(const SessionState& state, const ScreenRegions& regions,
                                                      shapes::Point pointer);

// The view of the shown tab, in the regions' side panel.
void draw_side_panel(const ScreenRegions& regions, const SessionState& state, const SidePanelLook& look);

}  // namespace dm::client
