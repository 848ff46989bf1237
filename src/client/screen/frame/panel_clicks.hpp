#pragma once
// What a left press does on the map panel, the conversations panel, the
// make dialog, the grave window, the quest-complete window and the
// Landlord's sheet when that panel is the top one under the pointer: a
// change of the session, a queued request, the start of a gesture, or the
// one Act of the frame.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "client/screen/map/map_results.hpp"
#include "client/screen/conversations/conversations_layout.hpp"
#include "client/screen/grave/grave.hpp"
#include "client/screen/landlord/landlord_layout.hpp"
#include "client/screen/make/make_layout.hpp"
#include "client/screen/map/map_layout.hpp"
#include "client/screen/quests/quest_complete.hpp"
#include "client/screen/frame/screen_layout.hpp"
#include "client/screen/frame/screen_ui.hpp"
#include "client/widgets/panel_passes.hpp"
#include "client/session/session_state.hpp"
#include "game/state/map.hpp"
#include "protocol/messages/client_message.hpp"
#include "shapes/list.hpp"

namespace dm::client {

// Whether the panel took the press, and the request it makes, if any.
struct PanelPress {
  bool consumed = false;
  std::optional<protocol::ClientMessage> act;
};

// ---- the map panel ----

// The tiles covering every known chunk of the level; none when none is.
std::optional<shapes::Rect> known_map_bounds(const SessionState& state, game::Level level);

void focus_map_search(SessionState& state);

PanelPress click_map_panel(SessionState& state, ScreenUi& ui, const MapLayout& map, float x, float y, double now);

// ---- the conversations panel ----

enum class ConversationsHitTag : std::uint8_t {
  Close = 0,
  Collapse = 1,
  SecondButton = 2,
  Tab = 3,
  TabClose = 4,
  Editor = 5,
  Messages = 6,
  Grip = 7,
  Inside = 8,
  Outside = 9,
};
struct ConversationsHit {
  ConversationsHitTag tag = ConversationsHitTag::Outside;
  std::size_t index = 0;  // the tab
  friend bool operator==(const ConversationsHit&, const ConversationsHit&) = default;
};
ConversationsHit hit_conversations(const ConversationsLayout& layout, float x, float y);

// The character of the wrapped editor text nearest a press in the editor.
std::uint64_t conversation_caret_at(const Conversations& talks, const ConversationsLayout& layout, float x, float y);

PanelPress click_conversations(SessionState& state, ScreenUi& ui, const ConversationsLayout& block, float x, float y);

// ---- the make dialog, the grave, the quest-complete window, the sheet ----

// The make dialog's chosen quantity as a count: 1, 5 or 10, or none for as
// many as possible.
[[nodiscard]] std::optional<std::uint32_t> make_count(std::uint8_t choice);

PanelPress click_make_dialog(SessionState& state, const MakeLayout& block, float x, float y);
PanelPress click_grave(SessionState& state, const GraveLayout& grave, float x, float y);

enum class QuestCompleteHit : std::uint8_t { Close = 0, TitleBar = 1, Inside = 2, Outside = 3 };
QuestCompleteHit hit_quest_complete(const QuestCompleteLayout& layout, float x, float y);
PanelPress click_quest_complete(SessionState& state, const QuestCompleteLayout& block, float x, float y);

bool hit_landlord_sheet_close(const LandlordSheetLayout& layout, float x, float y);
PanelPress click_landlord_sheet(SessionState& state, const LandlordSheetLayout& sheet, float x, float y);

// The press steps of these panels, as the panel table names them: each run
// only while its panel is open, its press kept with the panel, taken or not.
namespace press_step {
ClickOutcome map(const PanelPressAt& at, ScreenUi& ui, const ScreenLayout& layout);
ClickOutcome conversations(const PanelPressAt& at, ScreenUi& ui, const ScreenLayout& layout);
ClickOutcome make_dialog(const PanelPressAt& at, ScreenUi& ui, const ScreenLayout& layout);
ClickOutcome grave(const PanelPressAt& at, ScreenUi& ui, const ScreenLayout& layout);
ClickOutcome quest_complete(const PanelPressAt& at, ScreenUi& ui, const ScreenLayout& layout);
ClickOutcome landlord_sheet(const PanelPressAt& at, ScreenUi& ui, const ScreenLayout& layout);
}  // namespace press_step

}  // namespace dm::client
