/*
 * Routes the side panel's drawing and pointer hits by the shown tab. side_panel_command picks the
 * tab's command, and quest_row_at resolves a point to a quest row from the same settings, book and
 * skill XP that draw_side_panel hands to draw_quest_list. Keep those inputs alike, or presses
 * could land on rows other than those drawn. The session is only read here; commands go back to
 * the caller.
 */
#include "client/screen/frame/side_panel.hpp"

#include <utility>

#include "client/session/motion/inventory_view.hpp"
#include "client/widgets/item_tooltip.hpp"
#include "client/screen/frame/screen_parts.hpp"

namespace dm::client {

namespace {

// Both edges count as inside: with x 10 and w 20, a point at 30 still hits. Where two boxes share
// an edge, the one tested first wins.
bool in_box(const shapes::Rect& r, shapes::Point p) { return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h; }

ScreenCommand tab_command(ScreenCommandKind kind) {
  ScreenCommand c;
  c.kind = kind;
  return c;
}

// Tries what may be showing in order: an open sheet, then the sort menu, then the mode button and
// the rows. The first two return in every case, so a press there cannot also act on the list.
std::optional<ScreenCommand> quests_command(const SessionState& state, const ScreenRegions& regions, shapes::Point at) {
  using Kind = ScreenCommandKind;
  const shapes::Rect& p = regions.side_panel;
  if (state.open_quest_sheet) {
    if (in_box(layout_quest_sheet_head(p, 0).back_button, at)) return tab_command(Kind::CloseQuestSheet);
    return std::nullopt;
  }
  if (state.quest_search.sort_menu_open) {
    // The rows list the modes in the list's own order; the byte carries
    // the session's sort mode of the mode the row shows.
    for (std::uint8_t row = 0; row < 4; ++row)
      if (in_box(quest_mode_option(p, row), at)) {
        ScreenCommand c = tab_command(Kind::ChooseSort);
        c.byte = std::to_underlying(quest_sort_mode(static_cast<QuestListMode>(row)));
        return c;
      }
    // A press on none of the four options still yields a command, the toggle, asked for while the
    // menu is open.
    return tab_command(Kind::ToggleSortMenu);
  }
  if (in_box(quest_mode_button(p), at)) return tab_command(Kind::ToggleSortMenu);
  const std::optional<QuestRowHit> row = quest_row_at(state, regions, at);
  if (!row) return std::nullopt;
  ScreenCommand c = tab_command(row->header ? Kind::ToggleQuestGroup : Kind::OpenQuestSheet);
  // Only the field that fits the row's kind is filled, so the command's kind tells which one to
  // read.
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
    case SideTab::Skills: return in_box(p, pointer) ? skills_command(state, p, pointer) : std::nullopt;
    case SideTab::Quests: return in_box(p, pointer) ? quests_command(state, regions, pointer) : std::nullopt;
    case SideTab::Social: return in_box(p, pointer) ? friends_command(state, p, pointer) : std::nullopt;
    case SideTab::Inventory: case SideTab::Equipment: break;
  }
  return std::nullopt;
}

std::optional<QuestRowHit> quest_row_at(const SessionState& state, const ScreenRegions& regions, shapes::Point pointer) {
  if (!state.quest_book) return std::nullopt;
  const QuestBook& book = *state.quest_book;
  const QuestListPlaces places =
      quest_list_places(regions.side_panel, quest_list_settings(state.quest_search), book, player_skill_xp(state));
  // Rows scrolled out of the list's band are clipped away: nothing to hit.
  if (!in_box(places.list, pointer)) return std::nullopt;
  // rows and rects run in parallel, so one index serves both. The first rectangle holding the
  // pointer decides the answer.
  for (std::size_t i = 0; i < places.rows.size(); ++i) {
    const QuestListRow& row = places.rows[i];
    if (!in_box(places.rects[i], pointer)) continue;
    if (row.header) return QuestRowHit{true, row.group, 0};
    // A row can name a quest the book has no definition for. Such a row gives no hit, so a
    // returned quest is a valid index into definitions.
    if (row.quest < book.definitions.size()) return QuestRowHit{false, 0, row.quest};
    return std::nullopt;
  }
  return std::nullopt;
}

void draw_side_panel(const ScreenRegions& regions, const SessionState& state, const SidePanelLook& look) {
  const shapes::Rect& p = regions.side_panel;
  switch (regions.side_tab) {
    case SideTab::Inventory: draw_inventory_view(p, state, look); break;
    case SideTab::Equipment: draw_equipment_view(p, state, look); break;
    case SideTab::Skills:
      // A missing world or skill sheet is passed on as null instead of skipping the draw.
      draw_skills_sheet(p, state.world ? &*state.world : nullptr, state.skill_sheet ? &*state.skill_sheet : nullptr,
                        look.pointer.x, look.pointer.y, look.tooltips);
      break;
    case SideTab::Quests: {
      const QuestListSettings settings = quest_list_settings(state.quest_search);
      const float sheet_scroll = shown_quest_sheet_scroll(state, p);
      // The open sheet travels as a flag plus an index, because an index of 0 alone could also be
      // a real quest; the 0 means nothing while the flag is false.
      draw_quest_list(p, state.quest_book ? &*state.quest_book : nullptr, player_skill_xp(state), settings,
                      state.open_quest_sheet.has_value(), state.open_quest_sheet.value_or(0), sheet_scroll,
                      look.pointer.x, look.pointer.y);
      break;
    }
    case SideTab::Social: draw_friends_view(p, state, look.pointer.x, look.pointer.y); break;
  }
}

}  // namespace dm::client
