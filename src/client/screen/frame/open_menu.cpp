/*
 * Gathers the options for what lies under the pointer and turns them into a placed menu box.
 * open_context_menu asks the panels first, then the world tile, then the log line and the side
 * panel, and place_context_menu sizes and clamps the result. The slot and friend functions build
 * option lists from plain values, and a filled list ends with Cancel. usable_option_under_pointer
 * reads the same tile options to choose the pointer's look. Nothing here changes the session.
 */
#include "client/screen/frame/open_menu.hpp"

#include <algorithm>
#include <cmath>

#include "client/art/text.hpp"
#include "client/screen/frame/panel_table.hpp"
#include "client/screen/frame/screen_layout.hpp"
#include "client/screen/menu/option_label.hpp"
#include "client/screen/menu/draw_menu.hpp"
#include "client/screen/menu/options.hpp"
#include "client/session/motion/inventory_view.hpp"
#include "client/screen/frame/screen_parts.hpp"
#include "client/screen/frame/drag_targets.hpp"
#include "client/session/social/friends.hpp"
#include "game/content/registry.hpp"

namespace dm::client {
namespace {

namespace mo = menu_option;

const game::ItemDef* stack_item(std::span<const std::optional<game::ItemStack>> slots, std::uint64_t slot) {
  if (slot >= slots.size() || !slots[slot]) return nullptr;
  return slots[slot]->item;
}

// An empty slot and a slot past the end both count as 0.
std::uint64_t stack_count(std::span<const std::optional<game::ItemStack>> slots, std::uint64_t slot) {
  return slot < slots.size() && slots[slot] ? slots[slot]->count : 0;
}

// The options of the front panel that offers any at the point; none to
// look further.
std::vector<MenuOption> panel_options(const SessionState& state, const ScreenLayout& layout, float x, float y) {
  // A panel without a menu, or with no options at this point, is passed over, so one further back
  // can still answer.
  for (const OpenPanel& panel : open_panel_frames(layout)) {
    const PanelRow& row = panel_row(panel.kind);
    if (row.menu == nullptr) continue;
    if (std::vector<MenuOption> options = row.menu({state, {x, y}}, layout); !options.empty()) return options;
  }
  return {};
}

// Tries the friends tab, then the worn slots, then the pack; the first that holds the point
// decides. An empty list means that nothing here offers an option.
std::vector<MenuOption> side_options(const SessionState& state, const ScreenRegions& regions, float x, float y) {
  if (regions.side_tab == SideTab::Social) {
    const std::optional<FriendRow> row = friend_row_at(regions.side_panel, state.friends, state.friends_scroll, x, y);
    // The row must hold a Friend, since std::get throws on any other alternative.
    if (row) return friend_row_options(std::get<Friend>(row->entry));
  }
  if (const std::optional<std::uint8_t> part = worn_slot_at(regions, x, y))
    return worn_slot_options(current_worn_items(state), *part, state.bank_panel.has_value());
  const std::optional<InventoryView> view = current_view_copy(state);
  if (!view) return {};
  const std::optional<std::uint64_t> slot = pack_slot_rects(regions, x, y, view->slots.size());
  if (!slot) return {};
  // A panel row may replace the plain pack options, and its answer counts even when the list is
  // empty: only a missing answer leads on to pack_slot_options.
  if (std::optional<std::vector<MenuOption>> options = pack_menu_answer(panel_rows(), {state, view->slots, *slot}))
    return std::move(*options);
  return pack_slot_options(view->slots, *slot, state.selected_pack_slot);
}

float row_width(const OptionLabel& label) {
  float w = 0;
  // Each piece is rounded up by itself, so the sum is never less than the text's measured width.
  for (const TextPiece& piece : menu_entry_pieces(label)) w += std::ceil(text_width(piece.text, 14, false));
  return w;
}

// Inside [lo, hi], or at lo when the range is empty: a menu larger than
// its area keeps its left or top edge in view.
float clamp_low_first(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

bool modal_dialog_has_pointer(const ScreenLayout& layout, float x, float y) {
  // Rows that are not modal never count here, even with the point on their frame;
  // open_context_menu deals with those later.
  for (const PanelRow& row : panel_rows())
    if (const PanelFrame* frame = row.frame(layout); row.modal && frame != nullptr && over_panel(*frame, x, y))
      return true;
  return false;
}

std::vector<MenuOption> pack_slot_options(std::span<const std::optional<game::ItemStack>> slots, std::uint64_t slot,
                                          const std::optional<std::pair<std::uint64_t, const game::ItemDef*>>& held) {
  const game::ItemDef* item = stack_item(slots, slot);
  if (item == nullptr) return {};
  // While an item is held for use, the slot offers only that use. Pressing the held item's own
  // slot leaves just Cancel, so an item cannot be used on itself. A held pair with a null item
  // counts as nothing held.
  if (held && held->second != nullptr) {
    if (held->first == slot) return {mo::Cancel{}};
    return {mo::UseOn{mo::UseTarget::PackItem, slot, item, held->second, held->first}, mo::Cancel{}};
  }
  // This item has a fixed list of its own and returns early, so it never offers UseItem, Drop or
  // Wear.
  if (item->key == "landlords_commission")
    return {mo::Read{item, slot}, mo::Destroy{item, slot}, mo::Examine{item_examine(item, stack_count(slots, slot))},
            mo::Cancel{}};
  // The order of the pushes is the order of the rows: the options special to the item come before
  // UseItem, Drop and Examine.
  std::vector<MenuOption> options;
  if (item->food) options.push_back(mo::Eat{item, slot});
  if (item->key == "return_scroll") options.push_back(mo::Break{item, slot});
  if (item->equip != nullptr) options.push_back(mo::Wear{item, slot});
  options.push_back(mo::UseItem{item, slot});
  options.push_back(mo::Drop{item, slot});
  options.push_back(mo::Examine{item_examine(item, stack_count(slots, slot))});
  options.push_back(mo::Cancel{});
  return options;
}

std::vector<MenuOption> worn_slot_options(const WornItemList& worn, std::uint8_t part, bool bank_open) {
  // The part is checked against the array's size before it is used as an index; an empty part
  // offers nothing, not even Cancel.
  if (part >= worn.size() || worn[part] == nullptr) return {};
  const game::ItemDef* item = worn[part];
  std::vector<MenuOption> options;
  if (bank_open) options.push_back(mo::Deposit{item, part});
  options.push_back(mo::RemoveWorn{item, part});
  options.push_back(mo::Examine{item_examine(item, 1)});
  options.push_back(mo::Cancel{});
  return options;
}

std::vector<MenuOption> friend_row_options(const Friend& entry) {
  std::vector<MenuOption> options;
  if (entry.state != FriendState::Pending) options.push_back(mo::Message{entry.name});
  options.push_back(mo::RemoveFriend{entry.name});
  options.push_back(mo::Cancel{});
  return options;
}

WornItemList current_worn_items(const SessionState& state) {
  if (const std::optional<InventoryView> view = current_view_copy(state)) return view->worn.worn;
  return {};
}

std::optional<std::uint8_t> worn_slot_at(const ScreenRegions& regions, float x, float y) {
  if (regions.side_tab != SideTab::Equipment) return std::nullopt;
  const shapes::Rect& side = regions.side_panel;
  return hit_equipment_slots(layout_equipment(side.x, side.y, side.w), x, y);
}

std::optional<ContextMenu> place_context_menu(std::vector<MenuEntry> rows, const shapes::Rect& area, float x, float y) {
  if (rows.empty()) return std::nullopt;
  float widest = 0;
  for (const MenuEntry& row : rows) widest = std::max(widest, row_width(row.label));
  ContextMenu menu;
  // A widest row of 100 gives 120 and is raised to 140; one of 150 gives 170.
  menu.width = std::max(140.0f, 20.0f + widest);
  menu.height = menu_box_height(rows.size());
  // In an area from 0 to 800, a 140-wide menu pressed at x 790 would start at 720 and is moved
  // back to 660, so its right edge ends at 800.
  menu.x = std::round(clamp_low_first(x - menu.width / 2, area.x, area.x + area.w - menu.width));
  menu.y = std::round(clamp_low_first(y - 8, area.y, area.y + area.h - menu.height));
  // The rows are moved out only now, because the width and height above are measured from them.
  menu.rows = std::move(rows);
  return menu;
}

// The first source with options wins. A modal dialog under the pointer stops the search before any
// panel is asked.
std::optional<ContextMenu> open_context_menu(const SessionState& state, const ScreenRegions& regions,
                                             const ScreenLayout& layout, const shapes::Rect& area,
                                             std::optional<game::Tile> tile, float x, float y) {
  if (!state.world || !is_playing_in_world(state)) return std::nullopt;
  if (modal_dialog_has_pointer(layout, x, y)) return std::nullopt;
  const WorldMirror& mirror = *state.world;

  std::vector<MenuOption> options = panel_options(state, layout, x, y);
  if (options.empty()) {
    // A panel that holds the point but offers nothing still blocks it, so no menu opens for the
    // tile or the side panel beneath.
    for (const OpenPanel& panel : open_panel_frames(layout))
      if (over_panel(panel.frame, x, y)) return std::nullopt;
    if (tile) {
      options = menu_options_at(state, *tile);
    } else {
      // A log line naming a player has rows of its own; other lines let the
      // side panel answer.
      const bool dialogue_open = state.open_dialog && state.open_dialog->mode != DialogueMode::Closed;
      // The log is not searched while a dialogue is open; the side panel is asked directly
      // instead.
      if (const std::optional<std::size_t> line = dialogue_open ? std::nullopt : log_line_at(state, regions, {x, y})) {
        std::vector<MenuEntry> rows = player_menu_rows(state.log.lines[*line], state.friends, mirror.header.own_name);
        // These are finished menu entries, so they skip options_to_rows and are placed at once. A
        // line that gives no rows falls through to the side panel.
        if (!rows.empty()) return place_context_menu(std::move(rows), area, x, y);
      }
      options = side_options(state, regions, x, y);
    }
  }
  return place_context_menu(options_to_rows(mirror, options), area, x, y);
}

// Walks the tile's options in order until one decides. Skipped options cannot show the hand by
// themselves, UseOn always does, and Gather answers by the node's state.
bool usable_option_under_pointer(const SessionState& state, game::Tile tile) {
  const std::vector<MenuOption> options = menu_options_at(state, tile);
  for (const MenuOption& option : options) {
    namespace mo = menu_option;
    if (std::holds_alternative<mo::TradeWith>(option) || std::holds_alternative<mo::Follow>(option) ||
        std::holds_alternative<mo::Challenge>(option) || std::holds_alternative<mo::AddFriend>(option) ||
        std::holds_alternative<mo::RemoveFriend>(option) || std::holds_alternative<mo::Message>(option) ||
        std::holds_alternative<mo::Mute>(option) || std::holds_alternative<mo::Unmute>(option) ||
        std::holds_alternative<mo::Survey>(option) || std::holds_alternative<mo::Examine>(option) ||
        std::holds_alternative<mo::Cancel>(option))
      continue;
    if (std::holds_alternative<mo::UseOn>(option)) return true;
    if (const auto* gather = std::get_if<mo::Gather>(&option)) {
      if (!std::holds_alternative<session_phase::Playing>(state.phase) || !state.world) return false;
      // Only a listed node whose state word is 0 can be worked now.
      for (const NodeState& n : state.world->node_states)
        if (n.reference == gather->node) return n.leading[0] == 0;
      // A node that the mirror does not list counts as not workable, and later options are not
      // tried.
      return false;
    }
    // Walking ends the search without an answer, which leaves the choice to the TradeWith test
    // below.
    if (std::holds_alternative<mo::WalkHere>(option)) break;
    return true;
  }
  // Reached at WalkHere or at the end of the list. The whole list is searched again, because the
  // loop skipped any TradeWith it met.
  return std::any_of(options.begin(), options.end(),
                     [](const MenuOption& o) { return std::holds_alternative<menu_option::TradeWith>(o); });
}

}  // namespace dm::client
