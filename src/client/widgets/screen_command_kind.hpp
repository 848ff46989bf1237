#pragma once
// The game screen's small state-only commands: the status bar's boxes, the
// side bar's tabs, the skills, quests and friends tabs, log lines with a
// player, a dragged item over a tab, the scripted actions and the session's
// start. The panels make them; the frame carries them out.
#include <cstdint>

#include "client/session/player_name.hpp"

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

}  // namespace dm::client
