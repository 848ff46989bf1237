/*
 * Turns one frame of pointer input into changes of the session and screen state and a list of
 * messages to send. The wheel comes first, then the right press, the left press, the gestures
 * still under way and finally the release, and each stage sees what the ones before it changed. A
 * left press on a panel gives an outcome, which either finishes at once or records a gesture in
 * ScreenUi; later frames carry that gesture on until the button is let go. Since presses and
 * scrolling can change what is on screen, the layout is made again after them, and the later
 * stages read the newest one.
 */
#include "client/screen/frame/pointer_input.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

#include "base/overloaded.hpp"
#include "client/text/amount.hpp"
#include "client/screen/frame/drop.hpp"
#include "client/session/motion/item_moves.hpp"
#include "client/screen/frame/layout_screen.hpp"
#include "client/screen/frame/panel_table.hpp"
#include "client/screen/frame/behind_panels.hpp"
#include "client/screen/frame/side_fields.hpp"
#include "client/screen/frame/act.hpp"
#include "client/screen/frame/session_orders.hpp"
#include "client/screen/frame/worn_click.hpp"
#include "client/session/asks.hpp"
#include "client/widgets/menu_option.hpp"
#include "client/screen/frame/open_menu.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/screen/frame/drag_targets.hpp"
#include "client/screen/frame/wheel_pass.hpp"
#include "client/screen/frame/side_panel.hpp"
#include "client/text/line_edit.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/caret.hpp"

namespace dm::client {
namespace {

using Messages = std::vector<protocol::ClientMessage>;

// A press has to move farther than this before it becomes a drag, so a slightly unsteady click
// stays a click.
constexpr float DRAG_SLACK = 4.0f;
constexpr float MAP_PAN_MARGIN = 24.0f;  // tiles beyond the level's known bounds
constexpr std::uint64_t AMOUNT_FIELD_LIMIT = 16;

void push_request(Messages& out, std::optional<protocol::ClientMessage> message) {
  if (message) out.push_back(std::move(*message));
}

// ---- the panels ----

// An open modal dialog takes the press wherever it lands, the first in the
// stacking order; else the front panel under the pointer does.
ClickOutcome press_panels(SessionState& state, const ScreenLayout& layout, shapes::Point p, std::uint64_t now,
                          double time) {
  // The open panels are walked twice. The first walk looks only for a modal dialog, so one that
  // lies behind another panel still gets the press; the second goes by position.
  const OpenPanels open = open_panel_frames(layout);
  for (const OpenPanel& panel : open) {
    const PanelRow& row = panel_row(panel.kind);
    if (row.modal) return row.press({state, p, now, time}, layout);
  }
  for (const OpenPanel& panel : open) {
    if (!over_panel(panel.frame, p.x, p.y)) continue;
    // The title bar is tested before the panel's own step, so that step never sees a press which
    // starts a drag. A modal dialog has already returned above and is not dragged from here.
    if (grabs_title_bar(panel.frame, p.x, p.y)) return click_outcome::StartTitleDrag{panel.kind, panel.frame};
    return panel_row(panel.kind).press({state, p, now, time}, layout);
  }
  return click_outcome::NotConsumed{};
}

// ---- the left press ----

// Fields the press does not land on let the keyboard go.
void unfocus_missed_fields(SessionState& state, const ScreenLayout& layout, shapes::Point p) {
  for (const PanelRow& row : panel_rows())
    if (row.let_go != nullptr) row.let_go(state, layout, p);
}

void apply_outcome(SessionState& state, ScreenUi& ui, const ClickOutcome& outcome, const ScreenRegions& regions,
                   std::optional<game::Tile> tile, shapes::Point p, Messages& out) {
  std::visit(
      base::overloaded{
        [&](const click_outcome::Done& o) {
          // Done without a request still uses up the press: nothing is sent, and nothing behind
          // the panel is clicked.
          push_request(out, o.request);
        },
        [&](const click_outcome::NotConsumed&) {
          click_behind_panels(state, ui, regions, tile, p, out);
        },
        [&](const click_outcome::StartTitleDrag& o) {
          // The drag keeps where inside the panel it was grabbed, so the panel does not jump to
          // the pointer. A press at (130, 45) on a panel at (100, 40) stores (30, 5).
          ui.title_drag = TitleDrag{{p.x - o.frame.rect.x, p.y - o.frame.rect.y}, {o.frame.rect.w, o.frame.rect.h}, o.kind};
        },
        [&](const click_outcome::PressPile& o) {
          ui.panel_press = ItemPress{o.item, 0, p, PressState::Pressed, o.panel};
        },
        [&](const click_outcome::StartResize& o) {
          ui.resize = PanelResize{p, o.size, o.kind};
        },
        [&](const click_outcome::StartMapPan& o) {
          ui.map_pan = o.pan;
        },
        [&](const click_outcome::Walk& o) {
          push_request(out, walk_order(state, o.order));
        },
        [&](const click_outcome::Choose& o) {
          push_request(out, act_on_option(state, o.option));
        },
      },
      outcome);
}

void left_press(SessionState& state, ScreenUi& ui, const ScreenRegions& regions, const ScreenLayout& layout,
                std::optional<game::Tile> tile, shapes::Point p, std::uint64_t now, double time, Messages& out) {
  // Letting go comes before focusing, so a side field the press lands on gets the keyboard last.
  // Both run before the menu is looked at, so a press on an open menu moves the focus too.
  unfocus_missed_fields(state, layout, p);
  focus_side_fields(state, regions, p);
  if (ui.context_menu) {
    // The menu is moved out and closed before its option is acted on, so any left press closes it,
    // hit or miss, and a menu opened by the action would not be wiped. The press then goes no
    // further.
    const ContextMenu menu = std::move(*ui.context_menu);
    ui.context_menu.reset();
    push_request(out, act_on_menu_press(state, menu, p));
    return;
  }
  apply_outcome(state, ui, press_panels(state, layout, p, now, time), regions, tile, p, out);
}

// ---- the gestures ----

shapes::Point dragged_position(const TitleDrag& drag, const shapes::Rect& screen, shapes::Point p) {
  // The farthest left and top edges that keep the whole panel on screen. On a screen 800 wide
  // starting at 0, a panel 300 wide stops at 500.
  const float hi_x = screen.x + screen.w - drag.size.w;
  const float hi_y = screen.y + screen.h - drag.size.h;
  // The lower bound is applied last, so a panel larger than the screen keeps its top left corner
  // in view: 900 wide on 800 gives a limit of -100, which becomes 0. std::clamp would not do here,
  // as its bounds may not cross.
  return {std::max(screen.x, std::min(hi_x, p.x - drag.grab.x)), std::max(screen.y, std::min(hi_y, p.y - drag.grab.y))};
}

PanelSize resized(const PanelResize& resize, PanelSize least, const shapes::Rect& screen, shapes::Point p) {
  // The upper limit is never below the smallest size, even on a tiny screen, so the bounds given
  // to std::clamp stay in order.
  const float most_w = std::max(screen.w, least.w);
  const float most_h = std::max(screen.h, least.h);
  return {std::clamp(resize.size.w + (p.x - resize.press.x), least.w, most_w),
          std::clamp(resize.size.h + (p.y - resize.press.y), least.h, most_h)};
}

// Each gesture is applied before the button is checked, so the frame of the release still takes
// the last pointer position and only then ends the gesture.
void carry_gestures(ScreenUi& ui, const shapes::Rect& screen, const PointerInput& pointer) {
  const shapes::Point p{pointer.x, pointer.y};
  if (ui.title_drag.kind) {
    ui.places.positions[static_cast<std::size_t>(*ui.title_drag.kind)] = dragged_position(ui.title_drag, screen, p);
    if (!pointer.left_held) ui.title_drag.kind.reset();
  }
  if (ui.resize.kind) {
    const PanelResizing& resizing = panel_row(*ui.resize.kind).resizing;
    // `size` is a pointer to the member of `places` that holds this panel's size; it is null for a
    // panel that keeps none, and then nothing is written.
    if (resizing.size != nullptr) ui.places.*resizing.size = resized(ui.resize, resizing.smallest, screen, p);
    if (!pointer.left_held) ui.resize.kind.reset();
  }
  if (ui.map_pan.state != MapPanState::None) {
    MapPan& pan = ui.map_pan;
    // The centre moves against the pointer, so the map seems to stick to it: 60 to the right at a
    // scale of 6 moves the centre 10 tiles left. It is worked out from the press and not from the
    // last frame, so rounding does not add up. The scale must not be zero.
    shapes::Point centre{pan.centre.x - (p.x - pan.press.x) / pan.scale, pan.centre.y - (p.y - pan.press.y) / pan.scale};
    if (pan.state == MapPanState::Bounded) {
      centre.x = std::clamp(centre.x, pan.bounds.x - MAP_PAN_MARGIN, pan.bounds.x + pan.bounds.w + MAP_PAN_MARGIN);
      centre.y = std::clamp(centre.y, pan.bounds.y - MAP_PAN_MARGIN, pan.bounds.y + pan.bounds.h + MAP_PAN_MARGIN);
    }
    ui.places.map_centre = centre;
    ui.places.map_scale = pan.scale;
    if (!pointer.left_held) pan.state = MapPanState::None;
  }
  // Only a held button turns a press into a drag, so the frame of the release leaves a click as it
  // was. Once dragging, a press stays so even if the pointer returns to its start.
  if (pointer.left_held) {
    for (ItemPress* press : {&ui.panel_press, &ui.worn_press, &ui.pack_press}) {
      if (press->state != PressState::Pressed) continue;
      const float dx = p.x - press->press.x;
      const float dy = p.y - press->press.y;
      // The distance is measured straight from the press: 3 across and 3 down is about 4.24 and
      // starts a drag, while 4 across alone is exactly the slack and does not.
      if (std::sqrt(dx * dx + dy * dy) > DRAG_SLACK) press->state = PressState::Dragging;
    }
  }
}


// The quest row under the pointer is asked for once, while the list shows
// and nothing covers it.
void ask_for_quest_under_pointer(SessionState& state, const ScreenRegions& regions, const ScreenLayout& layout,
                                 shapes::Point p) {
  // These tests need no layout work, so they come before the open panels are gathered.
  if (regions.side_tab != SideTab::Quests || state.open_quest_sheet || state.quest_search.sort_menu_open) return;
  const OpenPanels open = open_panel_frames(layout);
  if (std::any_of(open.begin(), open.end(), [&](const OpenPanel& o) { return over_panel(o.frame, p.x, p.y); })) return;
  // Header rows stand for no quest and are skipped. This runs on every frame the pointer rests on
  // a row, so holding back repeated requests is left to ask_quest_once.
  if (const std::optional<QuestRowHit> row = quest_row_at(state, regions, p); row && !row->header)
    ask_quest_once(state, row->quest);
}

// ---- the drop ----

DropTarget drop_target(const SessionState& state, const ScreenRegions& regions, const ScreenLayout& layout,
                       shapes::Point p) {
  return drop_target_at(state, side_bar_layout(regions), layout, p.x, p.y);
}

void drop_pressed_items(SessionState& state, ScreenUi& ui, const ScreenRegions& regions, const ScreenLayout& layout,
                        shapes::Point p, Messages& out) {
  const DropTarget target = drop_target(state, regions, layout, p);
  // Without a view the release is still worked out, against an empty pack and no worn items. The
  // copies are taken once, so all actions of one release are judged by the same state.
  const std::optional<InventoryView> view = current_view_copy(state);
  const game::Inventory pack = view ? view->slots : game::Inventory{};
  const game::Equipment worn = view ? view->worn : game::Equipment{};
  for (const DropAction& action : release_drag(ui, target, pack, worn))
    push_request(out, act_on_drop(state, action, worn));
}

}  // namespace

std::vector<protocol::ClientMessage> handle_panel_input(SessionState& state, ScreenUi& ui, const ScreenRegions& regions,
                                                        const shapes::Rect& screen, const ScreenLayout& layout,
                                                        std::optional<game::Tile> tile, std::uint64_t wall_clock,
                                                        const PointerInput& pointer) {
  Messages out;
  const shapes::Point p{pointer.x, pointer.y};
  // `current` gives the newest layout, the caller's until one is made here. Call it afresh at each
  // use: lay_out_again overwrites `relaid`, so a reference kept across it would see other blocks.
  std::optional<ScreenLayout> relaid;
  auto current = [&]() -> const ScreenLayout& { return relaid ? *relaid : layout; };
  auto lay_out_again = [&] { relaid = layout_screen(state, regions, ui.places, screen); };

  // 1. The wheel scrolls what it is over; every frame the open lists'
  // offsets are held within their limits.
  handle_wheel(state, ui, regions, layout, pointer);
  // Scrolling moves what the lists show, so the presses below must be matched against the scrolled
  // layout.
  if (pointer.wheel != 0.0f) lay_out_again();

  // 2. The right press cancels the item presses; outside any gesture it is
  // the context menu's.
  if (pointer.right_pressed) {
    // This is read before the presses are cleared below; afterwards a cancelled drag would look
    // like no gesture and a menu would open on top of it.
    const bool gesture = ui.panel_press.state != PressState::None || ui.worn_press.state != PressState::None ||
                         ui.pack_press.state != PressState::None || ui.title_drag.kind || ui.resize.kind ||
                         ui.map_pan.state != MapPanState::None;
    // Only the item presses are cancelled. A title drag, a resize or a map pan goes on until the
    // left button is let go, and merely keeps the menu from opening.
    ui.panel_press.state = PressState::None;
    ui.worn_press.state = PressState::None;
    ui.pack_press.state = PressState::None;
    if (!gesture) ui.context_menu = open_context_menu(state, regions, current(), screen, tile, p.x, p.y);
    lay_out_again();
  }

  // 3. The left press.
  if (pointer.left_pressed) {
    left_press(state, ui, regions, current(), tile, p, wall_clock, pointer.time, out);
    // The press may have opened, closed or changed panels, so the steps below must not work from
    // the layout it was matched against.
    lay_out_again();
  }

  // 4. The gestures carried over from earlier frames, then the side tab
  // under a dragged item.
  carry_gestures(ui, screen, pointer);
  // The gestures come after the left press, so one begun in this frame is already carried once,
  // and a quick press and release within a single frame still reaches the drop below.
  ask_for_quest_under_pointer(state, regions, current(), p);
  switch_tab_under_drag(state, ui, drop_target(state, regions, current(), p), pointer.time);

  // 5. The release drops what was pressed.
  if (pointer.left_released) drop_pressed_items(state, ui, regions, current(), p, out);
  return out;
}

}  // namespace dm::client
