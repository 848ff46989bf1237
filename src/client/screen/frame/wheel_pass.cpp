/*
 * Builds one WheelFrame from the pointer and passes it in turn to the world zoom, the open panels,
 * the chat log and the side panel's list. handle_wheel works out once which panel and menu lie
 * under the pointer, and the later steps are told the answer instead of testing again. Offsets and
 * wheel remainders live in the session, so a scroll carries on from frame to frame. Some steps
 * also change offsets while the wheel is still, so the pass has to run each frame.
 */
#include "client/screen/frame/wheel_pass.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <variant>
#include <vector>

#include "client/screen/frame/panel_table.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/screen/frame/screen_parts.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/wheel.hpp"
#include "game/content/registry.hpp"
#include "shapes/frame.hpp"

namespace dm::client {

namespace {

constexpr float SHEET_STEP = 48;
// Height of the strip above the skill sheet's rows. It is taken off both the visible height and
// the area that answers to the wheel, so the two stay in step.
constexpr float SHEET_HEAD = 28;
constexpr float FRIENDS_STEP = 30;
constexpr float QUEST_LIST_STEP = 36;
constexpr float QUEST_SHEET_STEP = 19;

bool over_context_menu(const ScreenUi& ui, float x, float y) {
  return ui.context_menu && point_in_rect({ui.context_menu->x, ui.context_menu->y, ui.context_menu->width,
                                    ui.context_menu->height},
                                   x, y);
}

// The first match wins, so where panels overlap the order of `open` decides which one gets the
// wheel.
std::optional<PanelKind> front_panel_at(std::span<const OpenPanel> open, float x, float y) {
  for (const OpenPanel& panel : open)
    if (point_in_rect(panel.frame.rect, x, y)) return panel.kind;
  return std::nullopt;
}

// The pointer is over the box of an open modal dialog.
bool over_modal_dialog(const ScreenLayout& layout, float x, float y) {
  // A null frame means this layout holds no place for the panel, so the row is passed over before
  // its rect is read.
  for (const PanelRow& row : panel_rows())
    if (const PanelFrame* frame = row.frame(layout); row.modal && frame != nullptr && point_in_rect(frame->rect, x, y))
      return true;
  return false;
}

// The test for leaving the log comes before the test for a turned wheel, so moving the pointer
// away is enough to reset the offset.
void scroll_log(SessionState& state, const ScreenUi& ui, const ScreenRegions& regions, const WheelFrame& f,
                bool over_panel) {
  ChatLog& log = state.log;
  if (!point_in_rect(regions.chat_panel, f.x, f.y)) {
    // Off the log it returns to its newest line, unless a menu is open.
    if (!ui.context_menu) log.scroll = 0;
    return;
  }
  // An open dialogue holds the log still, as does a panel in front of it. The offset is kept, not
  // reset, in both cases.
  const bool dialogue = state.open_dialog && state.open_dialog->mode != DialogueMode::Closed;
  if (!f.turned || over_panel || dialogue) return;
  const std::uint64_t total = log_line_count({regions.chat_panel.y, regions.chat_panel.w, regions.chat_line.y}, log);
  scroll_log_lines(f.wheel, log.wheel_remainder, log.scroll, total);
}

// The offset is fitted before the wheel is applied, so a sheet whose rows or height changed starts
// from a fitted place. A skill index past the XP table counts as level 1.
void scroll_skill_sheet(SkillSheet& sheet, const shapes::Rect& side, const SkillXp& xp, const WheelFrame& f) {
  const float rows_height = std::max(0.0f, side.h - SHEET_HEAD);
  const std::uint8_t level = sheet.skill < xp.size() ? game::skill_level_for_xp(xp[sheet.skill]) : std::uint8_t{1};
  fit_skill_sheet_scroll(sheet, rows_height, level);
  if (f.turned && point_in_rect({side.x, side.y + SHEET_HEAD, side.w, rows_height}, f.x, f.y))
    scroll_down_list(f, sheet.wheel_remainder, sheet.scroll, skill_sheet_scroll_limit(sheet, rows_height), SHEET_STEP);
}

// The quest tab shows either the list or one open sheet, and each has its own offset and
// remainder.
void scroll_quests(SessionState& state, const shapes::Rect& side, const WheelFrame& f) {
  if (!f.turned || !point_in_rect(side, f.x, f.y) || !state.quest_book) return;
  const QuestBook& book = *state.quest_book;
  if (!state.open_quest_sheet) {
    QuestSearch& search = state.quest_search;
    // The list is laid out here with the present search settings, so the limit follows the
    // filtered content: 500 of content in a list 300 high leaves 200 to scroll.
    const QuestListPlaces places = quest_list_places(side, quest_list_settings(search), book, player_skill_xp(state));
    scroll_down_list(f, search.wheel_remainder, search.scroll, places.content_height - places.list.h,
                     QUEST_LIST_STEP);
    return;
  }
  const std::uint16_t quest = *state.open_quest_sheet;
  const float limit = quest_sheet_scroll_limit(side, book, quest);
  // A sheet the wheel has not moved yet starts where it was first shown.
  std::pair<float, float> scroll{std::clamp(quest_sheet_start_scroll(side, book, quest), 0.0f, limit), 0.0f};
  // The pair holds the offset first and the wheel remainder second. Writing it back below marks
  // the sheet as moved, so the start position is not used again while the pair is kept.
  if (state.quest_sheet_scroll) scroll = *state.quest_sheet_scroll;
  scroll_down_list(f, scroll.second, scroll.first, limit, QUEST_SHEET_STEP);
  state.quest_sheet_scroll = scroll;
}

// A NaN offset stands for a list not placed yet and becomes the limit, its far end. The explicit
// test is needed because std::min with NaN as its first argument would return the NaN.
void scroll_friends(SessionState& state, const shapes::Rect& side, const WheelFrame& f) {
  const float limit = friends_scroll_limit(state.friends, side.h);
  state.friends_scroll = std::isnan(state.friends_scroll) ? limit : std::min(state.friends_scroll, limit);
  // The part that scrolls starts 78 below the panel's top and ends 12 above its bottom: a side
  // panel 400 high gives a view 310 high.
  const shapes::Rect view{side.x, side.y + 78, side.w, std::max(0.0f, side.h - 90)};
  if (f.turned && point_in_rect(view, f.x, f.y))
    scroll_down_list(f, state.friends_wheel_remainder, state.friends_scroll, limit, FRIENDS_STEP);
}

}  // namespace

void handle_wheel(SessionState& state, ScreenUi& ui, const ScreenRegions& regions, const ScreenLayout& layout,
                  const PointerInput& pointer) {
  WheelFrame f;
  f.x = pointer.x;
  f.y = pointer.y;
  // An infinite or NaN wheel counts as no turn, which keeps it out of the stored zoom and offsets.
  f.wheel = std::isfinite(pointer.wheel) ? pointer.wheel : 0.0f;
  f.turned = f.wheel != 0;
  f.covered = over_modal_dialog(layout, f.x, f.y);
  const OpenPanels open = open_panel_frames(layout);
  const std::optional<PanelKind> front = front_panel_at(open, f.x, f.y);
  const bool over_menu = over_context_menu(ui, f.x, f.y);

  // 1. The world's tile size.
  if (f.turned && point_in_rect(regions.world_view, f.x, f.y) && !over_menu && !front) {
    // The world zooms only where neither the context menu nor a panel covers it. A view scale that
    // is not positive is passed on as no scale.
    const float scale = shapes::current_view().scale;
    state.zoom = world_zoom(state.zoom, f.wheel, scale > 0 ? std::optional<float>(scale) : std::nullopt,
                            regions.world_view.w, regions.world_view.h);
  }

  // 2. The open panels: the map's zoom about the pointer, the windows'
  // lists kept within their content every frame, the open conversation's
  // messages. Each moves only its own panel's offsets and none reads the
  // log's or the side panel's, so they go together, front first.
  for (const PanelKind kind : STACKING_ORDER) {
    const PanelRow& row = panel_row(kind);
    // Every open panel with a wheel step is called, not just the one under the pointer. The last
    // WheelFrame argument is true for the front panel alone, and for none while the menu is under
    // the pointer.
    if (row.wheel != nullptr && row.frame(layout) != nullptr)
      row.wheel({state, ui.places, f, !over_menu && front == kind}, layout);
  }

  // 3. The log: whole lines back from the newest.
  scroll_log(state, ui, regions, f, front.has_value());

  // 4. The side panel's lists.
  const shapes::Rect& side = regions.side_panel;
  // Only the tab on show is handled, so the offsets of the others stay as they were. The inventory
  // and equipment tabs have nothing to scroll here.
  switch (regions.side_tab) {
    case SideTab::Skills:
      if (state.skill_sheet) scroll_skill_sheet(*state.skill_sheet, side, player_skill_xp(state), f);
      break;
    case SideTab::Quests: scroll_quests(state, side, f); break;
    case SideTab::Social: scroll_friends(state, side, f); break;
    case SideTab::Inventory: case SideTab::Equipment: break;
  }
}

}  // namespace dm::client
