/*
 * Gives a left press to the first taker in a fixed order of tests, so where two areas overlap the
 * earlier step wins. A step that takes the press returns from click_behind_panels at once, having
 * changed the session, stored a press in the ScreenUi for the release, or put a request in the out
 * list. The worn slot test and the side bar test share one layout from side_bar_layout, so both go
 * by the same regions and the same shown tab.
 */
#include "client/screen/frame/behind_panels.hpp"

#include <algorithm>
#include <utility>

#include "client/session/corner_switch.hpp"
#include "client/screen/frame/act.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/screen/frame/drag_targets.hpp"
#include "client/screen/frame/screen_parts.hpp"
#include "client/screen/world/heads_up.hpp"
#include "client/screen/frame/side_panel.hpp"
#include "client/text/line_edit.hpp"
#include "client/widgets/button.hpp"
#include "client/widgets/caret.hpp"

namespace dm::client {
namespace {

// Carries the hit's tab along in the command's byte, and gives no command when the point met
// nothing that has one.
std::optional<ScreenCommand> side_bar_command(const SideBarLayout& side_bar, shapes::Point p) {
  const SideBarHit hit = hit_side_bar(side_bar, p.x, p.y);
  if (!hit.command) return std::nullopt;
  ScreenCommand command;
  command.kind = *hit.command;
  command.byte = hit.tab;
  return command;
}

// Places the chat line's caret from a press on its text box.
void place_chat_caret(SessionState& state, const ScreenRegions& regions, shapes::Point p) {
  const shapes::Rect& line = regions.chat_line;
  const shapes::Rect box{line.x + 10, line.y, std::max(0.0f, line.w - 20), line.h};
  TextEntry& chat = state.chat_input;
  const std::uint64_t caret = caret_index_at(box, TextStyle{{}, 14, false}, chat.text, chat.caret, p.x);
  // Capped at the number of characters, so the caret cannot stand past the end of the text.
  chat.caret = std::min(caret, character_count(chat.text));
}

}  // namespace

ItemPress press_worn_slot(const SessionState& state, shapes::Point pointer, std::uint8_t slot) {
  const std::optional<InventoryView> view = current_view_copy(state);
  // The slot is checked against the list before it is read. The press keeps the item pointer and
  // not the view, which is a local copy gone on return.
  if (!view || slot >= view->worn.worn.size() || view->worn.worn[slot] == nullptr) return {};
  return ItemPress{view->worn.worn[slot], slot, pointer, PressState::Pressed};
}

SideBarLayout side_bar_layout(const ScreenRegions& regions) {
  SideBarLayout layout;
  layout.panel = regions.side_panel;
  layout.tabs = regions.side_tabs;
  layout.content = {regions.side_panel.x, regions.side_panel.y};
  layout.commands = {regions.run_button, regions.stop_button, regions.chat_scope};
  layout.page = regions.side_tab;
  return layout;
}

void click_behind_panels(SessionState& state, ScreenUi& ui, const ScreenRegions& regions,
                         std::optional<game::Tile> tile, shapes::Point p, std::vector<protocol::ClientMessage>& out) {
  // A step may yield no request; the press counts as taken all the same.
  auto push = [&out](std::optional<protocol::ClientMessage> m) {
    if (m) out.push_back(std::move(*m));
  };
  // 1. The quest dialogue takes every press on its panel.
  if (click_quest_dialogue(state, regions.chat_panel, p)) return;
  // 2. The map switch.
  if (on_corner_switch(corner_switch_centre(state, regions.world_view), p)) {
    toggle_corner_switch(state);
    return;
  }
  const SideBarLayout side_bar = side_bar_layout(regions);
  // 3. The worn slots: the press acts at the release.
  if (side_bar.page == SideTab::Equipment) {
    // A hit on an empty slot also ends here: it overwrites worn_press with an unpressed one, and
    // the steps below don't see the press.
    if (const std::optional<std::uint8_t> slot =
            hit_equipment_slots(layout_equipment(side_bar.panel.x, side_bar.panel.y, side_bar.panel.w), p.x, p.y)) {
      ui.worn_press = press_worn_slot(state, p, *slot);
      return;
    }
  }
  // 4. The side bar and the side panel.
  std::optional<ScreenCommand> command = side_panel_command(side_bar_command(side_bar, p), state, regions, p);
  // The log lines are asked only while no quest dialogue is open, and they get the command found
  // so far to pass on or replace.
  if (!state.open_dialog) command = log_line_command(std::move(command), state, regions, p);
  if (command) {
    push(apply_screen_command(state, *command));
    return;
  }
  // 5. The chat line.
  if (point_in_rect(regions.chat_line, p.x, p.y)) {
    place_chat_caret(state, regions, p);
    return;
  }
  // 6. The world.
  if (tile) {
    push(act_on_click(state, *tile));
    return;
  }
  // 7. The pack: a slot with an item starts a press that acts at the
  // release; any other slot is clicked at once.
  if (const std::optional<PackPress> press = press_pack_slot(state, regions, p.x, p.y)) {
    ui.pack_press = ItemPress{press->item, press->slot, p, PressState::Pressed};
    return;
  }
  std::optional<InventoryView> made;
  const InventoryView* view = current_view(state, made);
  // Without a view the pack counts as having 0 slots.
  const std::uint64_t slots = view ? view->slots.size() : 0;
  if (const std::optional<std::uint64_t> slot = pack_slot_rects(regions, p.x, p.y, slots))
    push(act_on_slot_click(state, *slot));
}

}  // namespace dm::client
