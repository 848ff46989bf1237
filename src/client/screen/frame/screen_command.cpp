/*
 * Carries out one ScreenCommand on the session through a switch on its kind. Most cases only
 * change fields of SessionState and end in an empty result. Toggling the run, stopping and
 * clicking a worn slot return directly what the caller has to send, while removing a friend puts
 * its request on the conversations' queue. The helpers above the switch hold the longer steps:
 * stopping, opening a conversation and finding a friend.
 */
#include "client/screen/frame/screen_command.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "client/session/motion/trade_offers.hpp"
#include "client/screen/frame/worn_click.hpp"
#include "client/session/asks.hpp"
#include "client/session/closers.hpp"
#include "client/session/conversations.hpp"
#include "client/screen/frame/screen_parts.hpp"
#include "game/content/tables.hpp"

namespace dm::client {

namespace {

using Kind = ScreenCommandKind;

// A fight counts only while its monster is in the world header's list; a `fighting` of 0 means
// there is none. The world must be present, which stop_acting checks first.
bool fights_listed_monster(const SessionState& state) {
  if (state.fights.fighting == 0) return false;
  const auto& monsters = state.world->header.monsters;
  return std::any_of(monsters.begin(), monsters.end(),
                     [&](const HeaderMonster& m) { return m.id == state.fights.fought_monster; });
}

std::optional<protocol::ClientMessage> stop_acting(SessionState& state) {
  if (!is_playing_in_world(state)) return std::nullopt;
  const WorldHeader& header = state.world->header;
  // Worked out before anything is closed, so the closers below cannot change the answer.
  const bool busy = !header.pending_steps.empty() || header.activity.kind == 1 || header.activity.kind == 2 ||
                    fights_listed_monster(state);
  const bool trading = state.trade_window.has_value() || state.pending_trade_opening.due;
  if (!busy && !trading) return std::nullopt;
  close_trade_window(state);
  state.pending_order_arrival = PendingOrderArrival{};
  close_open_dialog(state);
  // With only a trade open, closing it was the whole job: no Stop is sent and no line is logged.
  if (!busy) return std::nullopt;
  state.fights.stop_count += 1;
  state.fights.fighting = 0;
  const protocol::ClientAction stop = protocol::client_action::Stop{};
  act_target_mark(state, stop);
  push_log_line(state.log, LogLine{"You stop.", std::nullopt, LogLineKind::Information});
  return protocol::client_message::Act{stop, std::nullopt};
}

// Shows the conversation with the named player, marks it read and puts the typing focus on the
// message field, taking it from the name field.
void open_conversation_with(SessionState& state, const PlayerName& name) {
  Conversations& c = state.conversations;
  touch_conversation(c, name).unread = false;
  // Compared before `shown` is overwritten: a draft meant for someone else is dropped, while
  // reopening the same conversation keeps a half-typed message.
  if (c.shown != name) {
    c.message.text.clear();
    c.message.caret = 0;
  }
  c.shown = name;
  c.panel_open = true;
  c.panel_folded = false;
  c.message_focus = true;
  c.scroll = 0.0f;
  c.name_focus = false;
}

// The result points into state.friends and is good only until that list changes.
const Friend* friend_named(const SessionState& state, const PlayerName& name) {
  const std::string_view text = name_bytes(name);
  for (const Friend& f : state.friends)
    if (name_matches(f.name, text)) return &f;
  return nullptr;
}

}  // namespace

// The name check goes by the order of the kinds: one that carries a name must stand at
// MessageFriend or later, or its length is not tested. Cases that break out of the switch return
// no request.
std::optional<protocol::ClientMessage> apply_screen_command(SessionState& state, const ScreenCommand& command) {
  // Names come from the server's lists: one longer than a name can be is
  // nobody's, and the command carrying it does nothing.
  if (command.kind >= Kind::MessageFriend && command.name.length > PLAYER_NAME_BYTES) return std::nullopt;
  switch (command.kind) {
    case Kind::ToggleRunning:
      if (!is_playing_in_world(state)) return std::nullopt;
      // Asks for the opposite of the header's running flag; the flag itself is not changed here.
      return protocol::client_message::Act{protocol::client_action::SetRunning{!state.world->header.running},
                                           std::nullopt};
    case Kind::StopActing: return stop_acting(state);
    case Kind::ToggleChatScope: state.chat_scope = other_chat_scope(state.chat_scope); break;
    case Kind::ShowTab:
      state.side_tab = static_cast<SideTab>(command.byte);
      // A change of tab takes the focus from both text fields, closes the sort menu and drops an
      // unanswered friend removal. An item held for use survives only on tab 0.
      state.conversations.name_focus = false;
      state.quest_search.focus = false;
      state.pending_friend_removal.reset();
      state.quest_search.sort_menu_open = false;
      if (command.byte != 0) state.selected_pack_slot.reset();
      break;
    case Kind::OpenSkillSheet:
      // A skill byte past the table is the server's or a script's, never ours to trust.
      if (const std::optional<game::Skill> skill = game::skill_from_byte(command.byte))
        state.skill_sheet = build_skill_sheet(*skill);
      break;
    case Kind::CloseSkillSheet: state.skill_sheet.reset(); break;
    case Kind::OpenQuestSheet:
      state.open_quest_sheet = command.quest;
      state.quest_sheet_scroll.reset();
      state.quest_search.focus = false;
      state.quest_search.sort_menu_open = false;
      ask_quest_once(state, command.quest);
      break;
    case Kind::CloseQuestSheet: state.open_quest_sheet.reset(); break;
    case Kind::ToggleSortMenu: state.quest_search.sort_menu_open = !state.quest_search.sort_menu_open; break;
    case Kind::ChooseSort:
      state.quest_search.sort_mode = static_cast<QuestSortMode>(command.byte);
      state.quest_search.sort_menu_open = false;
      state.quest_search.scroll = 0.0f;
      break;
    case Kind::ToggleQuestGroup: {
      auto& folded = state.quest_search.folded_groups;
      // The sort mode is part of the key, so folding group 2 under one sort leaves group 2 of
      // another sort open.
      const std::pair<QuestSortMode, std::uint64_t> key{state.quest_search.sort_mode, command.wide};
      if (const auto at = std::find(folded.begin(), folded.end(), key); at != folded.end()) folded.erase(at);
      else folded.push_back(key);
      break;
    }
    case Kind::ChooseSheetSection:
      // A section past the end is ignored, and choosing the one already shown keeps its scroll
      // position.
      if (state.skill_sheet && command.wide < state.skill_sheet->tabs.size() &&
          command.wide != state.skill_sheet->selected_tab) {
        state.skill_sheet->selected_tab = command.wide;
        state.skill_sheet->scroll = 0.0f;
        state.skill_sheet->wheel_remainder = 0.0f;
        state.skill_sheet->level_into_view = false;
      }
      break;
    case Kind::ClickWornSlot: return click_pack_slot(state, command.byte);
    case Kind::SubmitFriendField: {
      // The exchange takes the text and empties the field in one step; the caret must return to 0
      // with it, or it would point past the end of the text.
      std::string name = std::exchange(state.conversations.name.text, {});
      state.conversations.name.caret = 0;
      queue_add_friend(state, std::move(name));
      break;
    }
    case Kind::MessageFriend: {
      const Friend* f = friend_named(state, command.name);
      // A friend still pending, or a name not on the list, opens nothing.
      if (f && f->state != FriendState::Pending) open_conversation_with(state, command.name);
      break;
    }
    case Kind::ConfirmRemoveFriend: {
      state.pending_friend_removal.reset();
      const auto removed = std::erase_if(state.friends, [&](const Friend& f) { return f.name == command.name; });
      // Confirming a name that is no longer on the list sends no request and logs nothing.
      if (removed > 0) {
        const std::string name = player_name_text(command.name);
        state.conversations.requests.push_back(protocol::social_request::RemoveFriend{name});
        push_log_line(state.log, LogLine{fmt::format("{} is no longer on your friends list.", name), std::nullopt,
                                         LogLineKind::Information});
      }
      break;
    }
    case Kind::CancelRemoveFriend: state.pending_friend_removal.reset(); break;
    // Unlike MessageFriend, this does not ask for the player to be on the friends list.
    case Kind::OpenConversationWith: open_conversation_with(state, command.name); break;
    case Kind::AddFriendByName:
      // A pending friend is on the list too, so no second request is queued for one.
      if (!friend_named(state, command.name)) queue_add_friend(state, player_name_text(command.name));
      break;
  }
  return std::nullopt;
}

}  // namespace dm::client
