#pragma once
// The game screen's small state-only commands: the status bar's boxes, the
// side bar's tabs, the skills, quests and friends tabs, log lines with a
// player, a dragged item over a tab, the scripted actions and the session's
// start. Only the run toggle and the stop give a request.
#include <cstdint>
#include <optional>

#include "client/session/player_name.hpp"
#include "client/session/session_state.hpp"
#include "protocol/messages/client_message.hpp"

namespace dm::client {

enum class ScreenCommandKind : std::uint8_t {
  ToggleRunning = 0,
  StopActing = 1,
  ToggleChatScope = 2,
  ShowTab = 3,           // byte: the side tab 0..4
  OpenSkillSheet = 4,    // byte: the skill 0..13
  CloseSkillSheet = 5,
  OpenQuestSheet = 6,    // quest
  CloseQuestSheet = 7,
  ToggleSortMenu = 8,
  ChooseSort = 9,        // byte: the sort mode
  ToggleQuestGroup = 10,  // wide: the group key
  ChooseSheetSection = 11,  // wide: the section
  ClickWornSlot = 12,    // byte: the worn part
  SubmitFriendField = 13,
  MessageFriend = 14,    // name
  ConfirmRemoveFriend = 15,
  CancelRemoveFriend = 16,
  OpenConversationWith = 17,
  AddFriendByName = 18,
};

// A kind and the one payload it carries.
struct ScreenCommand {
  ScreenCommandKind kind = ScreenCommandKind::ToggleRunning;
  std::uint8_t byte = 0;
  std::uint16_t quest = 0;
  std::uint64_t wide = 0;
  PlayerName name;
  friend bool operator==(const ScreenCommand&, const ScreenCommand&) = default;
};

// Carries the command out on the session; the request to send, if any.
[[nodiscard]] std::optional<protocol::ClientMessage> apply_screen_command(SessionState& state,
                                                                         const ScreenCommand& command);

}  // namespace dm::client
