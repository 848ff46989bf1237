#include "client/screen/side/side_clicks.hpp"

#include <variant>

#include "client/session/motion/inventory_view.hpp"
#include "client/screen/log/bars.hpp"
#include "client/screen/quests/quest_list.hpp"
#include "client/screen/quests/quest_sheet.hpp"
#include "client/screen/side/skills_tab.hpp"
#include "client/session/social/friends.hpp"

namespace dm::client {

namespace {

bool inside(const shapes::Rect& r, shapes::Point p) { return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h; }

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

std::optional<ScreenCommand> friends_command(const SessionState& state, const shapes::Rect& p, shapes::Point at) {
  using Kind = ScreenCommandKind;
  if (inside({p.x + p.w - 44, p.y + 12, 32, 32}, at)) return command_of(Kind::SubmitFriendField);
  const std::optional<FriendRow> row = friend_row_at(p, state.friends, state.friends_scroll, at.x, at.y);
  if (!row) return std::nullopt;
  const Friend& f = std::get<Friend>(row->entry);
  if (state.pending_friend_removal && *state.pending_friend_removal == f.name) {
    const shapes::Rect& r = row->box;
    const float by = r.y + (r.h - 22) / 2;
    if (inside({r.x + r.w - 142, by, 66, 22}, at)) return named(Kind::ConfirmRemoveFriend, f.name);
    if (inside({r.x + r.w - 70, by, 60, 22}, at)) return named(Kind::CancelRemoveFriend, f.name);
    return std::nullopt;
  }
  return named(Kind::MessageFriend, f.name);
}

std::optional<ScreenCommand> skills_command(const SessionState& state, const shapes::Rect& p, shapes::Point at) {
  using Kind = ScreenCommandKind;
  if (state.skill_sheet) {
    const SheetTabLayout tabs = layout_skill_rows(p, *state.skill_sheet);
    if (inside(tabs.back, at)) return command_of(Kind::CloseSkillSheet);
    for (std::size_t i = 0; i < tabs.tabs.size(); ++i)
      if (inside(tabs.tabs[i], at)) {
        ScreenCommand c = command_of(Kind::ChooseSheetSection);
        c.wide = i;
        return c;
      }
    return std::nullopt;
  }
  for (const SkillTile& tile : skill_row_layout(p.x, p.y))
    if (!tile.name && inside(tile.rect, at)) {
      ScreenCommand c = command_of(Kind::OpenSkillSheet);
      c.byte = tile.skill;
      return c;
    }
  return std::nullopt;
}

std::optional<ScreenCommand> quests_command(const SessionState& state, const ScreenRegions& regions, shapes::Point at) {
  using Kind = ScreenCommandKind;
  const shapes::Rect& p = regions.side_panel;
  if (state.open_quest_sheet) {
    if (inside(layout_quest_sheet_head(p, 0).back_button, at)) return command_of(Kind::CloseQuestSheet);
    return std::nullopt;
  }
  if (state.quest_search.sort_menu_open != 0) {
    // The rows list the modes in the list's own order; the byte names the
    // mode the row shows.
    for (std::uint8_t row = 0; row < 4; ++row)
      if (inside(quest_mode_option(p, row), at)) {
        ScreenCommand c = command_of(Kind::ChooseSort);
        c.byte = quest_sort_byte(static_cast<QuestListMode>(row));
        return c;
      }
    return command_of(Kind::ToggleSortMenu);
  }
  if (inside(quest_mode_button(p), at)) return command_of(Kind::ToggleSortMenu);
  const std::optional<QuestRowHit> row = quest_row_at(state, regions, at);
  if (!row) return std::nullopt;
  ScreenCommand c = command_of(row->header ? Kind::ToggleQuestGroup : Kind::OpenQuestSheet);
  if (row->header) c.wide = row->group;
  else c.quest = row->quest;
  return c;
}

}  // namespace

std::optional<ScreenCommand> side_panel_command(std::optional<ScreenCommand> earlier, const SessionState& state,
                                                const ScreenRegions& regions, shapes::Point pointer) {
  if (earlier) return earlier;
  const shapes::Rect& p = regions.side_panel;
  switch (regions.side_tab) {
    case 2: return inside(p, pointer) ? skills_command(state, p, pointer) : std::nullopt;
    case 3: return inside(p, pointer) ? quests_command(state, regions, pointer) : std::nullopt;
    case 4: return inside(p, pointer) ? friends_command(state, p, pointer) : std::nullopt;
    default: return std::nullopt;
  }
}

std::optional<ScreenCommand> log_line_command(std::optional<ScreenCommand> earlier, const SessionState& state,
                                              const ScreenRegions& regions, shapes::Point pointer) {
  if (earlier) return earlier;
  const std::optional<std::size_t> at = log_line_at(state, regions, pointer);
  if (!at) return std::nullopt;
  const LogLine& line = state.log.lines[*at];
  if (!line.player) return std::nullopt;
  if (line.kind == 11) return named(ScreenCommandKind::OpenConversationWith, *line.player);
  if (line.kind == 12) return named(ScreenCommandKind::AddFriendByName, *line.player);
  return std::nullopt;
}

ItemPress press_worn_slot(const SessionState& state, shapes::Point pointer, std::uint8_t slot) {
  const std::optional<InventoryView> view = current_view_copy(state);
  if (!view || slot >= view->worn.worn.size() || view->worn.worn[slot] == nullptr) return {};
  return ItemPress{view->worn.worn[slot], slot, pointer, PressState::Pressed};
}

std::optional<QuestRowHit> quest_row_at(const SessionState& state, const ScreenRegions& regions, shapes::Point pointer) {
  if (!state.quest_book) return std::nullopt;
  const QuestBook& book = *state.quest_book;
  const QuestListPlaces places =
      quest_list_places(regions.side_panel, quest_list_settings(state.quest_search), book, player_skill_xp(state));
  // Rows scrolled out of the list's band are clipped away: nothing to hit.
  if (!inside(places.list, pointer)) return std::nullopt;
  for (std::size_t i = 0; i < places.rows.size(); ++i) {
    const QuestListRow& row = places.rows[i];
    if (!inside(places.rects[i], pointer)) continue;
    if (row.header) return QuestRowHit{true, row.group, 0};
    if (row.quest < book.definitions.size()) return QuestRowHit{false, 0, row.quest};
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace dm::client
