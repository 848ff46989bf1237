/*
 * Turns a press in the side panel into a screen command, or into nothing when the point hits no
 * control. Both functions only read the session state and return a command for the caller to carry
 * out. An open skill sheet or a pending friend removal changes which controls answer.
 */
#include "client/screen/side/side_clicks.hpp"

#include <variant>

#include "client/screen/side/skills_tab.hpp"
#include "client/session/social/friends.hpp"
#include "client/widgets/button.hpp"

namespace dm::client {

namespace {

ScreenCommand command_of(ScreenCommandKind kind) {
  ScreenCommand c;
  c.kind = kind;
  return c;
}

ScreenCommand named(ScreenCommandKind kind, const PlayerName& name) {
  ScreenCommand c = command_of(kind);
  c.name = name;
  return c;
}

}  // namespace

std::optional<ScreenCommand> friends_command(const SessionState& state, const shapes::Rect& p, shapes::Point at) {
  using Kind = ScreenCommandKind;
  if (point_in_rect({p.x + p.w - 44, p.y + 12, 32, 32}, at)) return command_of(Kind::SubmitFriendField);
  const std::optional<FriendRow> row = friend_row_at(p, state.friends, state.friends_scroll, at.x, at.y);
  if (!row) return std::nullopt;
  // std::get throws if the row holds anything but a Friend, so friend_row_at must return friend
  // rows only.
  const Friend& f = std::get<Friend>(row->entry);
  // While this friend's removal waits for an answer, the row reacts to its two buttons alone; a
  // press beside them must not open a message.
  if (state.pending_friend_removal && *state.pending_friend_removal == f.name) {
    const shapes::Rect& r = row->box;
    // Centres the 22 high buttons: in a row 40 high they start 9 below its top.
    const float by = r.y + (r.h - 22) / 2;
    if (point_in_rect({r.x + r.w - 142, by, 66, 22}, at)) return named(Kind::ConfirmRemoveFriend, f.name);
    if (point_in_rect({r.x + r.w - 70, by, 60, 22}, at)) return named(Kind::CancelRemoveFriend, f.name);
    return std::nullopt;
  }
  return named(Kind::MessageFriend, f.name);
}

std::optional<ScreenCommand> skills_command(const SessionState& state, const shapes::Rect& p, shapes::Point at) {
  using Kind = ScreenCommandKind;
  // An open sheet takes the whole tab, so a press that misses its controls ends here and never
  // reaches the tiles.
  if (state.skill_sheet) {
    const SheetTabLayout tabs = layout_skill_rows(p, *state.skill_sheet);
    if (point_in_rect(tabs.back, at)) return command_of(Kind::CloseSkillSheet);
    for (std::size_t i = 0; i < tabs.tabs.size(); ++i)
      if (point_in_rect(tabs.tabs[i], at)) {
        ScreenCommand c = command_of(Kind::ChooseSheetSection);
        c.wide = i;
        return c;
      }
    return std::nullopt;
  }
  for (const SkillTile& tile : skill_row_layout(p.x, p.y))
    if (!tile.name && point_in_rect(tile.rect, at)) {
      ScreenCommand c = command_of(Kind::OpenSkillSheet);
      c.byte = tile.skill;
      return c;
    }
  return std::nullopt;
}

}  // namespace dm::client
